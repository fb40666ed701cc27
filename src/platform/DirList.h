// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that reads folders. A folder is read once; every entry comes back as plain
// data with its exact name bytes. Links are never followed.
#include <QByteArray>
#include <QtGlobal>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ruzadi {

enum class EntryKind { File, Directory, Link, Other };

struct DirEntry {
    QByteArray name;        // exact bytes, never "." or ".."
    EntryKind kind = EntryKind::Other;
    quint64 size = 0;       // bytes (0 when not stat'ed)
    quint64 device = 0;     // st_dev (0 when not stat'ed)
    quint64 inode = 0;      // st_ino
    qint64 mtimeSecs = 0;   // modification time, seconds since the epoch
};

enum class StatMode {
    Full,       // every entry is lstat'ed: size, device, inode and time are filled
    KindOnly    // the kind from the directory entry itself (lstat only when it does not say)
};

// Reads the folder `dir` (a path, bytes as the kernel knows them) into `out` in the order the
// file system returns its entries. "." and ".." are left out. Returns false (and leaves `out`
// empty) when the folder cannot be opened; `errnoOut`, when given, then holds errno.
// `dirDevice`, when given, receives the device of the folder itself.
bool ListDirectory(const QByteArray &dir, std::vector<DirEntry> &out,
                   StatMode mode = StatMode::Full, int *errnoOut = nullptr, quint64 *dirDevice = nullptr);

// A folder read into one buffer: the hot path of a search (no allocation per entry).
struct FlatListing {
    struct Entry {
        quint32 offset = 0;
        quint32 length = 0;
        EntryKind kind = EntryKind::Other;
    };
    std::string names;          // every name, back to back
    std::vector<Entry> entries; // in listing order, without "." and ".."
    quint64 device = 0;         // the folder's own device
    quint32 mode = 0;           // the folder's own mode (S_ISVTX: a shared, sticky folder)
    quint32 uid = 0;            // the folder's owner
    QByteArray name(size_t i) const { return QByteArray(names.data() + entries[i].offset, entries[i].length); }
    const char *data(size_t i) const { return names.data() + entries[i].offset; }
};

// Reads `dir` into `out` (kinds from the directory entries, lstat only where they say
// nothing). False when the folder cannot be opened.
bool ListDirectoryFlat(const QByteArray &dir, FlatListing &out);

// The same for the folder `name` inside the open folder `parentFd` (or the path `name` when
// parentFd is AT_FDCWD); the folder is opened without following a link. On success the
// folder's descriptor is left in `fdOut` (the caller closes it) for listing what is below.
// With `refuseMountRoot`, a folder where a file system is mounted (another device or a bind
// mount of a folder) is not read: false, errno EXDEV. With `enterAs` a user, a folder that
// user may not enter (MayEnterFolder: judged by the folder opened, never by a name looked up
// before) is not read either: false, errno EACCES. On any failure errno says why (the open's,
// the folder's stat's or the reading's: EACCES, EMFILE, EIO...) and nothing is left open.
bool ListDirectoryFlatAt(int parentFd, const char *name, FlatListing &out, int &fdOut, bool refuseMountRoot = false,
                         uid_t enterAs = uid_t(-1));

// The entry `name` of the open folder `dirfd` as it stands, without following a link
// (fstatat with AT_SYMLINK_NOFOLLOW). False when nothing is there or it cannot be examined
// (errno says why).
bool StatAt(int dirfd, const char *name, struct stat &out);

// Closes a folder descriptor this layer handed out (ListDirectoryFlatAt, DuplicateFolder).
void CloseFolder(int fd);

// A second descriptor (close-on-exec) of the open folder `fd`, or -1.
int DuplicateFolder(int fd);

// The user the process runs as (its effective id): the owner whose things a run may take.
quint32 RunningUser();

// lstat of one path. Returns false when nothing is there (or it cannot be examined).
bool StatPath(const QByteArray &path, DirEntry &out, int *errnoOut = nullptr);

// Joins a folder and a name with exactly one "/" between them.
QByteArray JoinPath(const QByteArray &folder, const QByteArray &name);

// The name bytes shown to the user: UTF-8, invalid bytes as replacement characters.
QString DisplayName(const QByteArray &bytes);

} // namespace ruzadi
