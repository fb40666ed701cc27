// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mounts for tests of file-system boundaries (root only), and a canary tree whose every byte
// and mode can be compared before and after a run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi::test {

// A tmpfs or a bind mount at `at`, undone when it goes out of scope. ok() is false when this
// process may not mount (not root, or no mount namespace rights): the test then skips.
class ScopedMount {
public:
    static ScopedMount tmpfs(const QByteArray &at) { return ScopedMount(at, "tmpfs", "tmpfs", 0); }
    static ScopedMount bind(const QByteArray &source, const QByteArray &at) { return ScopedMount(at, source, nullptr, MS_BIND); }
    // `at` bound onto itself and made read-only: its files stay, nothing can be written there.
    static ScopedMount readOnly(const QByteArray &at)
    {
        ScopedMount m = bind(at, at);
        if (m.m_ok && ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(at.constData(), MNT_DETACH);
            m.m_ok = false;
        }
        return m;
    }
    ScopedMount(ScopedMount &&o) noexcept : m_at(o.m_at), m_ok(o.m_ok) { o.m_ok = false; }
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;
    ~ScopedMount()
    {
        if (m_ok) ::umount2(m_at.constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }

private:
    ScopedMount(const QByteArray &at, const QByteArray &source, const char *type, unsigned long flags) : m_at(at)
    {
        m_ok = ::geteuid() == 0 && ::mount(source.constData(), at.constData(), type, flags, type ? "size=4m" : nullptr) == 0;
    }
    QByteArray m_at;
    bool m_ok = false;
};

// A small ext4 volume in a file, mounted through a loop device (root only).
class LoopExt4 {
public:
    explicit LoopExt4(const QByteArray &at) : m_at(at)
    {
        if (::geteuid() != 0) return;
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"),
                                                            QStringList{"/usr/sbin", "/sbin", "/usr/bin"});
        if (mkfs.isEmpty() || !m_image.open()) return;
        m_image.resize(8 << 20);
        m_image.close();
        if (QProcess::execute(mkfs, {"-q", "-F", m_image.fileName()}) != 0) return;
        m_ok = QProcess::execute(QStringLiteral("mount"), {"-o", "loop", m_image.fileName(), QFile::decodeName(at)}) == 0;
    }
    ~LoopExt4()
    {
        if (m_ok) QProcess::execute(QStringLiteral("umount"), {"-d", QFile::decodeName(m_at)});
    }
    bool ok() const { return m_ok; }

private:
    QByteArray m_at;
    QTemporaryFile m_image;
    bool m_ok = false;
};

// Every entry below `root` (relative path -> mode, target or content), links not followed.
inline QMap<QByteArray, QByteArray> Snapshot(const QByteArray &root, const QByteArray &rel = {})
{
    QMap<QByteArray, QByteArray> out;
    const QByteArray here = rel.isEmpty() ? root : root + '/' + rel;
    DIR *d = ::opendir(here.constData());
    if (!d) return out;
    while (struct dirent *e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n == "." || n == "..") continue;
        const QByteArray r = rel.isEmpty() ? n : rel + '/' + n;
        const QByteArray p = root + '/' + r;
        struct stat st;
        if (::lstat(p.constData(), &st) != 0) continue;
        QByteArray v = QByteArray::number(st.st_mode, 8) + ':';
        if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            const ssize_t k = ::readlink(p.constData(), buf, sizeof buf);
            v += QByteArray(buf, int(qMax<ssize_t>(k, 0)));
        } else if (S_ISREG(st.st_mode)) {
            QFile f(QFile::decodeName(p));
            if (f.open(QIODevice::ReadOnly)) v += f.readAll();
        }
        out.insert(r, v);
        if (S_ISDIR(st.st_mode)) out.insert(Snapshot(root, r));
    }
    ::closedir(d);
    return out;
}

// Makes a canary tree at `root`: files, a sub-folder, a read-only file.
inline bool MakeCanary(const QByteArray &root)
{
    if (::mkdir(root.constData(), 0755) != 0 && errno != EEXIST) return false;
    if (::mkdir((root + "/sub").constData(), 0750) != 0 && errno != EEXIST) return false;
    for (const char *n : {"/precious.tmp", "/sub/keep.bak", "/sub/ro.txt"}) {
        QFile f(QFile::decodeName(root + n));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(QByteArray("canary ") + n);
    }
    return ::chmod((root + "/sub/ro.txt").constData(), 0444) == 0;
}

} // namespace ruzadi::test
