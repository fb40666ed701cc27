// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestDir.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi::test {

// Builds files, folders and links with plain POSIX calls on byte paths, so names that are not
// valid UTF-8 survive. add() and symlink() make the missing parent folders first, and the tree
// goes when m_dir is destroyed.
TestDir::TestDir() { m_dir.setAutoRemove(true); }

TestDir::TestDir(const QList<TestFile> &files) : TestDir()
{
    for (const TestFile &f : files) add(f);
}

QByteArray TestDir::pathBytes() const { return QFile::encodeName(m_dir.path()); }

QByteArray TestDir::filePathBytes(const QByteArray &rel) const { return pathBytes() + '/' + rel; }

static bool makeDirs(const QByteArray &path)
{
    // mkdir -p on bytes
    for (qsizetype i = 1; i <= path.size(); ++i) {
        // For "/t/a" this makes "/t" at i = 2 and "/t/a" at i = 4; starting at 1 skips the root
        // slash.
        if (i == path.size() || path.at(i) == '/') {
            const QByteArray part = path.left(i);
            if (::mkdir(part.constData(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool TestDir::add(const TestFile &f)
{
    const QByteArray full = filePathBytes(f.path);
    // Content and mtime are ignored for a folder.
    if (f.path.endsWith('/')) return makeDirs(full.chopped(1));
    const qsizetype slash = full.lastIndexOf('/');
    if (!makeDirs(full.left(slash))) return false;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, f.content.constData(), size_t(f.content.size())) == f.content.size();
    ::close(fd);
    // Set after the write, which would itself change the time; fractions of a second are dropped.
    if (ok && f.mtime.isValid()) {
        struct timespec ts[2];
        ts[0].tv_sec = ts[1].tv_sec = f.mtime.toSecsSinceEpoch();
        ts[0].tv_nsec = ts[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, full.constData(), ts, AT_SYMLINK_NOFOLLOW);
    }
    return ok;
}

bool TestDir::symlink(const QByteArray &target, const QByteArray &rel)
{
    // The target is stored as given, so a link may dangle.
    const QByteArray full = filePathBytes(rel);
    makeDirs(full.left(full.lastIndexOf('/')));
    return ::symlink(target.constData(), full.constData()) == 0;
}

} // namespace ruzadi::test
