// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/NoLinks.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ruzadi {

// Walks an absolute path down from "/", holding a descriptor for the folder reached so far, so
// that the folder checked is the very one the next name is looked up in. Both openers split the
// path before anything is opened and then hand the parts to openSteps, which passes each
// descriptor through mayEnter and its ownership rule. A failure closes what was open and leaves
// its reason in errno.
bool MayEnterFolder(const struct stat &st, uid_t uid)
{
    if (!S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == uid) return true;
    if (st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

namespace {

// Keeps `fd` (and its stat in `st`) when it is a folder the user may enter; closes it otherwise.
bool mayEnter(int fd, uid_t uid, struct stat &st)
{
    int err = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    else if (!MayEnterFolder(st, uid)) err = EPERM;
    if (!err) return true;
    ::close(fd);
    // Put back after close, which may itself change errno.
    errno = err;
    return false;
}

// Opens `parts` one after another from "/", checking each folder; -1 with errno on failure
// (ELOOP where a link stands, whatever openat said of it).
int openSteps(const QList<QByteArray> &parts, qsizetype count, uid_t uid, struct stat *stOut)
{
    int cur = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (cur < 0 || !mayEnter(cur, uid, st)) return -1;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray &p = parts[i];
        if (p.isEmpty() || p == ".") continue;
        const int next = ::openat(cur, p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        int err = errno;
        struct stat at;
        // A plain file keeps its ENOTDIR; only a link becomes ELOOP. This needs `cur`, so it runs
        // before the close.
        if (next < 0 && (err == ENOTDIR || err == ELOOP) && ::fstatat(cur, p.constData(), &at, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(at.st_mode))
            err = ELOOP;
        ::close(cur);
        if (next < 0) {
            errno = err;
            return -1;
        }
        cur = next;
        // mayEnter has already closed `cur` when it refuses.
        if (!mayEnter(cur, uid, st)) return -1;
    }
    if (stOut) *stOut = st;
    return cur;
}

bool splitAbsolute(const QByteArray &path, QList<QByteArray> *parts)
{
    if (!path.startsWith('/')) return false;
    *parts = path.mid(1).split('/');
    // "/" splits into one empty part, which openSteps skips, so the root itself is opened.
    for (const QByteArray &p : *parts)
        if (p == "..") return false;
    return true;
}

} // namespace

int OpenFolderNoLinks(const QByteArray &path, uid_t uid, struct stat *st)
{
    QList<QByteArray> parts;
    if (!splitAbsolute(path, &parts)) {
        errno = EINVAL;
        return -1;
    }
    return openSteps(parts, parts.size(), uid, st);
}

int OpenParentNoLinks(const QByteArray &pathIn, uid_t uid, QByteArray *name, struct stat *st)
{
    QByteArray path = pathIn;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    QList<QByteArray> parts;
    if (path == "/" || !splitAbsolute(path, &parts) || parts.last().isEmpty() || parts.last() == ".") {
        errno = EINVAL;
        return -1;
    }
    // The last part is left out: "/a/b/" opens "/a" and names "b", which is neither opened nor
    // checked.
    const int fd = openSteps(parts, parts.size() - 1, uid, st);
    if (fd < 0) return -1;
    *name = parts.last();
    return fd;
}

} // namespace ruzadi
