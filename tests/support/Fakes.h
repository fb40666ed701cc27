// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes of the platform services that tests control.
#include "platform/BrowserStores.h"
#include "platform/Dialogs.h"
#include "platform/Mounts.h"
#include "platform/widgets/Shell.h"

#include <QFile>
#include <QMap>

#include <QList>
#include <QString>
#include <functional>

namespace ruzadi::test {

struct ShownMessage {
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    QString title;
};

// Records every message box and answers from a script (IDOK when the script is empty, or
// the first button's answer for boxes without OK).
class FakeMessages : public MessageService {
public:
    int show(QWidget *owner, const QString &text, MsgIcon icon, MsgButtons buttons,
             const QString &title) override;
    QList<ShownMessage> shown;
    QList<int> answers;
};

class FakeFolderDialog : public FolderDialogService {
public:
    QString chooseFolder(QWidget *, const QString &title) override
    {
        titles << title;
        return next.isEmpty() ? QString() : next.takeFirst();
    }
    QString chooseSaveFile(QWidget *, const QString &title, const QString &suggested, const QString &filter) override
    {
        titles << title;
        suggestions << suggested;
        filters << filter;
        return nextSave.isEmpty() ? QString() : nextSave.takeFirst();
    }
    QStringList next, nextSave; // the answers of the folder and the save dialog, in turn
    QStringList titles, suggestions, filters;
};

// Block devices described by a table: "major:minor" -> removable, label.
class FakeBlockDevices : public BlockDevices {
public:
    bool isRemovable(unsigned major, unsigned minor) const override
    {
        return removable.contains(key(major, minor));
    }
    QString label(unsigned major, unsigned minor) const override { return labels.value(key(major, minor)); }
    static QString key(unsigned major, unsigned minor) { return QStringLiteral("%1:%2").arg(major).arg(minor); }
    QStringList removable;
    QMap<QString, QString> labels;
};

// A mount table from mountinfo text, with disk space figures per mount point.
class FakeMounts : public MountService {
public:
    explicit FakeMounts(const QByteArray &mountinfo = {}) : text(mountinfo) {}
    std::vector<MountEntry> mounts() const override { return ParseMountInfo(text); }
    const BlockDevices &devices() const override { return blockDevices; }
    bool diskSpace(const QString &mountPoint, DiskSpace &out) const override
    {
        spaceAsked << mountPoint;
        out = space.value(mountPoint);
        return space.contains(mountPoint);
    }
    QByteArray text;
    FakeBlockDevices blockDevices;
    QMap<QString, DiskSpace> space;
    mutable QStringList spaceAsked;
};

class FakeShell : public ShellService {
public:
    bool openPath(const QByteArray &path) override
    {
        opened << QFile::decodeName(path);
        openedBytes << path;
        return openResult;
    }
    bool openUrl(const QString &url) override
    {
        opened << url;
        return openResult;
    }
    void showProperties(const QByteArray &path, QWidget *) override { properties << path; }
    void showTrash() override { ++trashShown; }
    QStringList opened;
    QList<QByteArray> openedBytes, properties; // exact bytes
    int trashShown = 0;
    bool openResult = true;
};

// A browser store of `count` cache entries "https://fake.example/N" that are made only as
// they are read, one per step; `made` counts those made so far. Nothing can be deleted.
class FakeBrowserStore : public BrowserStore {
public:
    explicit FakeBrowserStore(int count) : m_count(count) {}
    QString name() const override { return QStringLiteral("Fake"); }
    QString cacheFolder() const override { return QString(); }
    std::unique_ptr<StoreReader> read() const override
    {
        struct Reader : StoreReader {
            const FakeBrowserStore *store;
            int next_ = 0;
            explicit Reader(const FakeBrowserStore *s) : store(s) {}
            ReadStep next(BrowserEntry &out) override
            {
                if (next_ >= store->m_count) return ReadStep::End;
                out = BrowserEntry{QStringLiteral("https://fake.example/%1").arg(next_++), 1, false, -1, {}, -1, {0, 0}, {}};
                ++store->made;
                if (store->onMade) store->onMade(store->made);
                return ReadStep::Entry;
            }
            bool complete() const override { return true; }
        };
        return std::make_unique<Reader>(this);
    }
    bool remove(const BrowserEntry &, const CacheFileRemover &) override { return false; }
    bool isRunning() const override { return false; }
    mutable int made = 0;
    // Called (on the thread that reads) with `made` after each entry is made.
    std::function<void(int made)> onMade;

private:
    int m_count;
};

} // namespace ruzadi::test
