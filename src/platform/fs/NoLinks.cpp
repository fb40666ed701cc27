// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/NoLinks.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ruzadi {

bool MayEnterFolder(const struct stat &st, uid_t uid)
{
    if (!S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == uid) return true;
    if (st.st_uid != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

namespace {

// Opens `parts` one after another from "/", checking each folder; -1 with errno on failure.
int openSteps(const QList<QByteArray> &parts, qsizetype count, uid_t uid, struct stat *stOut)
{
    int cur = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cur < 0) return -1;
    struct stat st;
    if (::fstat(cur, &st) != 0) {
        const int err = errno;
        ::close(cur);
        errno = err;
        return -1;
    }
    if (!MayEnterFolder(st, uid)) {
        ::close(cur);
        errno = EPERM;
        return -1;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray &p = parts[i];
        if (p.isEmpty() || p == ".") continue;
        const int next = ::openat(cur, p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        int err = errno;
        ::close(cur);
        if (next < 0) {
            errno = err; // a link gives ELOOP or ENOTDIR: the caller tells them apart
            return -1;
        }
        cur = next;
        if (::fstat(cur, &st) != 0) {
            err = errno;
            ::close(cur);
            errno = err;
            return -1;
        }
        if (!MayEnterFolder(st, uid)) {
            ::close(cur);
            errno = EPERM;
            return -1;
        }
    }
    if (stOut) *stOut = st;
    return cur;
}

bool splitAbsolute(const QByteArray &path, QList<QByteArray> *parts)
{
    if (!path.startsWith('/')) return false;
    *parts = path.mid(1).split('/');
    for (const QByteArray &p : *parts)
        if (p == "..") return false;
    return true;
}

// Why a component could not be opened: a link is ELOOP whatever openat said.
int reasonAt(const QList<QByteArray> &parts, qsizetype count, int err)
{
    if (err != ENOTDIR && err != ELOOP) return err;
    // Walk again without the check to find the component that failed; lstat it.
    QByteArray sofar;
    for (qsizetype i = 0; i < count; ++i) {
        if (parts[i].isEmpty() || parts[i] == ".") continue;
        sofar += '/' + parts[i];
        struct stat st;
        if (::lstat(sofar.constData(), &st) != 0) return ENOENT;
        if (S_ISLNK(st.st_mode)) return ELOOP;
        if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    }
    return err;
}

} // namespace

int OpenFolderNoLinks(const QByteArray &path, uid_t uid, struct stat *st)
{
    QList<QByteArray> parts;
    if (!splitAbsolute(path, &parts)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = openSteps(parts, parts.size(), uid, st);
    if (fd < 0) errno = reasonAt(parts, parts.size(), errno);
    return fd;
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
    const int fd = openSteps(parts, parts.size() - 1, uid, st);
    if (fd < 0) {
        errno = reasonAt(parts, parts.size() - 1, errno);
        return -1;
    }
    *name = parts.last();
    return fd;
}

} // namespace ruzadi
