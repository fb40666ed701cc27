// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file is in use: held open or mapped by a process. Two sources answer: the
// processes' own tables in /proc (read once per run) and, file by file, the kernel's write
// lease, which is granted only when nobody else has the file open or mapped.
#include "platform/fs/FileId.h"

#include <QByteArray>
#include <set>

namespace ruzadi {

// The files that processes (this one included) hold open or have mapped: the targets of
// /proc/*/fd and the files in /proc/*/maps (a running program's executable and libraries),
// gathered once per run or deletion, not per file. Processes of other users cannot be read by
// an ordinary user: the lease answers for those, file by file.
class FilesInUse {
public:
    static FilesInUse gather();
    bool contains(quint64 dev, quint64 ino) const { return m_ids.count({dev, ino}) != 0; }
    bool contains(const FileId &id) const { return m_ids.count(id) != 0; }
    void add(quint64 dev, quint64 ino) { m_ids.insert({dev, ino}); }
    size_t size() const { return m_ids.size(); }

private:
    std::set<FileId> m_ids;
};

// Opens the regular file `name` in `dirfd` for reading, never following a link, taking a
// terminal or waiting: a file under another's lease answers EWOULDBLOCK at once. -1 on failure.
int OpenForLease(int dirfd, const QByteArray &name);

enum class LeaseAnswer {
    Granted, // nobody else holds the file open or mapped; the lease is held on `fd`
    InUse,   // someone does (or holds a lease on it)
    Unknown, // the kernel cannot say (a file system without leases, a file not ours as non-root)
};
// Takes a write lease on `fd` (a regular file opened by OpenForLease). Once granted, another
// process's open of the file waits until the lease is given up (closing `fd` gives it up); the
// kernel signals the break with SIGIO, which this program takes with a handler that does
// nothing (installed here, once, unless the program already handles SIGIO).
LeaseAnswer TakeDeletionLease(int fd);

// Whether any process (of any user) has the regular file `name` in `dirfd` open or mapped,
// asked with a lease taken and given up at once. Where the kernel cannot answer: false, and
// FilesInUse alone decides.
bool HeldOpenElsewhere(int dirfd, const QByteArray &name);

} // namespace ruzadi
