// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One main window with fake services over a temporary tree: tmp/ is the Temp folder,
// recent/ the Recent folder, prog/ the program's folder that holds KVConfig.ini, data/ the
// XDG data folder (its Trash is the home trash).
#include "mainwindow/frmMain.h"
#include "platform/BrowserStores.h"
#include "engine/deletion/Trash.h"
#include "support/Fakes.h"
#include "support/TestDir.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace ruzadi::test {

inline const QByteArray kMounts = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                  "2 1 8:33 / /media/usb rw - vfat /dev/sdc1 rw\n"
                                  "3 1 0:40 / /run rw - tmpfs tmpfs rw\n";

struct Harness {
    TestDir dir;
    AppValues values;
    FakeMessages messages;
    FakeFolderDialog folderDialog;
    FakeMounts mounts{kMounts};
    FakeShell shell;
    std::unique_ptr<FreedesktopTrash> trash;
    TrashService *trashInstead = nullptr; // a fake trash for the window, when set
    std::unique_ptr<BrowserStores> browsers;
    std::unique_ptr<frmMain> w;

    Harness()
    {
        dir.add("tmp/");
        dir.add("recent/");
        dir.add("prog/");
        dir.add("data/");
        values.AppVersion = "1.0.0";
        values.AppPath = dir.filePath("prog") + "/";
        values.ConfigFile = dir.filePath("prog/KVConfig.ini");
        values.folders.TempDir = dir.filePath("tmp") + "/";
        values.folders.RecentDir = dir.filePath("recent");
        mounts.blockDevices.removable << "8:33";
        mounts.blockDevices.labels["8:1"] = "SYSTEM";
        mounts.space["/"] = DiskSpace{1024 * 1024, 10 * 1024 * 1024, 2 * 1024 * 1024};
        trash = std::make_unique<FreedesktopTrash>(dir.filePathBytes("data"), [] { return QList<QByteArray>{}; });
    }
    frmMain &start()
    {
        MainServices s;
        s.messages = &messages;
        s.folderDialog = &folderDialog;
        s.mounts = &mounts;
        s.shell = &shell;
        s.trash = trashInstead ? trashInstead : trash.get();
        s.dataHome = dir.filePathBytes("data");
        // Browser profiles below home/, config/ and cache/ of the tree.
        browsers = std::make_unique<BrowserStores>(dir.filePath("home"), dir.filePath("config"), dir.filePath("cache"));
        s.browsers = browsers.get();
        s.wait = [](double) {};
        w = std::make_unique<frmMain>(values, s);
        if (!w->Load()) qFatal("Load failed");
        return *w;
    }
    void restart()
    {
        w->close();
        w.reset();
        start();
    }
    QByteArray ini() const
    {
        QFile f(values.ConfigFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeIni(const QByteArray &b)
    {
        QFile f(values.ConfigFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QString tmp() const { return dir.filePath("tmp"); }
};

} // namespace ruzadi::test
