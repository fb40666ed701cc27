// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deletion/Trees.h"

#include "platform/fs/FileCalls.h"
#include "platform/fs/Folders.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <vector>

namespace ruzadi {

namespace {

// Folders held open at once by one walk: deeper ones are closed and reached again from below.
constexpr size_t kHeldFolders = 32;

// One folder being walked. Frames lie in a stack from the starting item's folder down to the
// deepest one, which is always held open; shallower ones may have given up their descriptor.
struct Frame {
    // -1 once the descriptor was let go; it is then got back through ".." of the folder below.
    int fd = -1;
    // As seen when the folder was entered; its device and inode prove that a ".." opened later is
    // the same folder.
    struct stat st {};
    QByteArray name;               // its name in the folder above
    std::vector<QByteArray> names; // what it holds, read once
    size_t next = 0;
    // False as soon as anything below failed; it reaches the visitor as the `inside` of leave().
    bool ok = true;
};

void closeAll(std::vector<Frame> &frames)
{
    for (Frame &f : frames)
        if (f.fd >= 0) kernel::CloseFd(f.fd);
    frames.clear();
}

} // namespace

// Walks depth first without recursion: entry() is called for an item before its contents, leave()
// for a folder after them. A failure marks the folders above it but the siblings are still
// visited; only Visit::Stop or a folder moved away ends the walk early, and then leave() is not
// called for the folders still entered. A starting item that does not exist counts as success.
bool WalkTree(int dirfd, const QByteArray &name, TreeVisitor &visitor, int *firstError)
{
    int first = 0;
    const auto failed = [&first](int err) {
        // Only the first failure is kept, and one without an errno becomes EIO, so a failure never
        // reports 0.
        if (!first) first = err ? err : EIO;
    };
    std::vector<Frame> frames;
    size_t held = 0;
    bool topOk = true;

    // Looks at `n` in `parent` (depth `depth`); pushes a frame when it is a folder to enter.
    // Returns false when the walk must stop.
    const auto visit = [&](int parent, const QByteArray &n, size_t depth, bool &ok) {
        struct stat st;
        if (kernel::StatAt(parent, n, st) != 0) {
            if (errno == ENOENT) return true; // gone meanwhile: nothing to do
            failed(errno);
            ok = false;
            return true;
        }
        const bool mount = S_ISDIR(st.st_mode) && IsMountPointAt(parent, n);
        const TreeEntry e{parent, n, st, mount, depth};
        // Cleared so that a visitor that fails without setting errno does not report a value left
        // by an earlier call.
        errno = 0;
        switch (visitor.entry(e)) {
        case Visit::Pass:
            return true;
        case Visit::Fail:
            failed(errno);
            ok = false;
            return true;
        case Visit::Stop:
            failed(errno);
            ok = false;
            return false;
        case Visit::Enter:
            break;
        }
        Frame f;
        f.st = st;
        f.name = n;
        if (!S_ISDIR(st.st_mode) || mount) {
            failed(mount ? EBUSY : ENOTDIR); // never entered
            // leave() is called to pair with the Enter already answered, as a visitor may have set
            // something up in entry(); whatever it returns, the result is false.
            ok = visitor.leave(e, false) && false;
            return true;
        }
        // With 32 folders held, entering another closes the first in the stack with a descriptor.
        // That is never `parent`, which belongs to the deepest frame or to the caller.
        if (held >= kHeldFolders) { // the shallowest folder still held lets go of its descriptor
            for (Frame &g : frames)
                if (g.fd >= 0) {
                    kernel::CloseFd(g.fd);
                    g.fd = -1;
                    --held;
                    break;
                }
        }
        f.fd = OpenSeenFolderAt(parent, n, st);
        if (f.fd < 0 || !NamesIn(f.fd, f.names)) {
            // Recorded before CloseFd, which may change errno.
            failed(errno);
            if (f.fd >= 0) kernel::CloseFd(f.fd);
            ok = visitor.leave(e, false) && false;
            return true;
        }
        ++held;
        // This may move the frames in memory, so `ok`, which can refer into one of them, must not
        // be touched afterwards; the main loop takes frames.back() afresh each round.
        frames.push_back(std::move(f));
        return true;
    };

    if (!visit(dirfd, name, 0, topOk)) {
        closeAll(frames);
        if (firstError) *firstError = first;
        return false;
    }
    while (!frames.empty()) {
        Frame &top = frames.back();
        if (top.next < top.names.size()) {
            const QByteArray n = top.names[top.next++];
            // The starting item has depth 0, so with one frame on the stack its contents get depth
            // 1.
            if (!visit(top.fd, n, frames.size(), top.ok)) {
                closeAll(frames);
                if (firstError) *firstError = first;
                return false;
            }
            continue;
        }
        // Done with the folder on top: leave it in the folder above, held or reached again.
        const size_t depth = frames.size() - 1;
        int parent = dirfd;
        if (depth > 0) {
            Frame &above = frames[depth - 1];
            if (above.fd < 0) {
                // Needs top.fd, so the folder above must be reached before the folder on top is
                // closed.
                const int up = kernel::OpenFolderAt(top.fd, "..");
                struct stat st;
                if (up < 0 || kernel::StatOpen(up, st) != 0 || st.st_dev != above.st.st_dev || st.st_ino != above.st.st_ino) {
                    // The folder was moved away from the one above it: stop rather than guess.
                    if (up >= 0) kernel::CloseFd(up);
                    failed(ENOENT);
                    closeAll(frames);
                    if (firstError) *firstError = first;
                    return false;
                }
                above.fd = up;
                ++held;
            }
            parent = above.fd;
        }
        Frame done = std::move(top);
        frames.pop_back();
        // Closed before leave(), which gets only the folder's name and its parent's descriptor; a
        // visitor that needs the folder itself opens it again.
        kernel::CloseFd(done.fd);
        --held;
        const TreeEntry e{parent, done.name, done.st, false, depth};
        errno = 0;
        const bool passed = visitor.leave(e, done.ok);
        if (!passed) failed(errno);
        // Taken after the pop, so this is the folder above. If a/b/x fails, b becomes false, then
        // a, while the other items in a are still visited.
        bool &ok = depth > 0 ? frames.back().ok : topOk;
        ok = ok && passed;
    }
    if (firstError) *firstError = first;
    return topOk;
}

namespace {

// A trial run that deletes nothing: it stops at the first item that may not go, and with
// `writable` also asks of each folder whether its names can be changed.
class RemovalCheck : public TreeVisitor {
public:
    RemovalCheck(uid_t uid, const FilesInUse *inUse, bool writable) : m_uid(uid), m_inUse(inUse), m_writable(writable) {}
    // Stays 0 when the walk fails for a reason of its own, such as a folder that cannot be listed;
    // TreeRemovalBlocker then uses WalkTree's error.
    int blocker = 0;
    Visit entry(const TreeEntry &e) override
    {
        if (e.st.st_uid != m_uid) return stop(EPERM);
        if (S_ISSOCK(e.st.st_mode)) return stop(EBUSY);
        if (m_inUse && m_inUse->contains(IdOf(e.st))) return stop(EBUSY);
        // Without a list of files in use, a regular file passes and is not tested for being open
        // elsewhere.
        if (S_ISREG(e.st.st_mode)) return m_inUse && HeldOpenElsewhere(e.dirfd, e.name) ? stop(EBUSY) : Visit::Pass;
        if (!S_ISDIR(e.st.st_mode)) return Visit::Pass;
        // WalkTree would refuse a mount point too, but would go on with the rest; stopping here
        // ends the check at once.
        if (e.mountPoint) return stop(EBUSY);
        return Visit::Enter;
    }
    bool leave(const TreeEntry &e, bool inside) override
    {
        if (!inside || !m_writable) return inside;
        // The folder opened anew to ask: every folder to be emptied can be written and searched.
        const int fd = OpenSeenFolderAt(e.dirfd, e.name, e.st);
        if (fd < 0) return false;
        const bool may = kernel::MayChangeNamesIn(fd) == 0;
        // Saved because CloseFd may overwrite it.
        const int err = errno;
        kernel::CloseFd(fd);
        if (!may) {
            blocker = err;
            errno = err;
        }
        return may;
    }

private:
    Visit stop(int err)
    {
        blocker = err;
        // WalkTree reads errno right after entry() returns, so it must carry the reason.
        errno = err;
        return Visit::Stop;
    }
    uid_t m_uid;
    const FilesInUse *m_inUse;
    bool m_writable;
};

// Deletes during the walk: other items in entry(), folders in leave(), when their contents are
// gone. What fails stays, along with the folders above it, and the rest is still removed.
class Removal : public TreeVisitor {
public:
    Removal(uid_t uid, RemovalReport &report) : m_uid(uid), m_report(report) {}
    Visit entry(const TreeEntry &e) override
    {
        if (e.st.st_uid != m_uid) return fail(EPERM); // not ours: it stays
        if (S_ISDIR(e.st.st_mode)) return e.mountPoint ? fail(EBUSY) : Visit::Enter;
        if (kernel::UnlinkFileAt(e.dirfd, e.name) != 0) return fail(errno);
        ++m_report.removed;
        return Visit::Pass;
    }
    bool leave(const TreeEntry &e, bool inside) override
    {
        // Something is left inside, so removing the folder could not succeed; the error behind it
        // is already recorded.
        if (!inside) return false;
        if (kernel::RemoveEmptyFolderAt(e.dirfd, e.name) != 0) {
            fail(errno);
            return false;
        }
        ++m_report.removed;
        return true;
    }

private:
    Visit fail(int err)
    {
        // The report keeps the first error, while errno carries the current one to WalkTree.
        if (!m_report.firstError) m_report.firstError = err;
        errno = err;
        return Visit::Fail;
    }
    uid_t m_uid;
    RemovalReport &m_report;
};

// Gives the user full rights on their own folders. It works from the top down because WalkTree
// opens and lists a folder only after entry(), when the mode has already been changed.
class Writable : public TreeVisitor {
public:
    explicit Writable(uid_t uid) : m_uid(uid) {}
    Visit entry(const TreeEntry &e) override
    {
        if (!S_ISDIR(e.st.st_mode) || e.mountPoint || e.st.st_uid != m_uid) return Visit::Pass;
        if ((e.st.st_mode & S_IRWXU) != S_IRWXU) {
            // The very folder looked at, by a descriptor that needs no right on it.
            const int pathFd = kernel::OpenFolderPlaceAt(e.dirfd, e.name);
            struct stat st;
            if (pathFd < 0) return Visit::Pass;
            // The name may lead to another folder by now; only the one that was looked at is
            // changed.
            if (kernel::StatOpen(pathFd, st) == 0 && st.st_dev == e.st.st_dev && st.st_ino == e.st.st_ino) {
                const QByteArray self = "/proc/self/fd/" + QByteArray::number(pathFd);
                // Adds the owner's rights and keeps the other bits: 0555 becomes 0755. A failure
                // is passed over, and the walk then tries the folder as it is.
                kernel::ChangeModeFollowing(self, (st.st_mode & 07777) | S_IRWXU);
            }
            kernel::CloseFd(pathFd);
        }
        return Visit::Enter;
    }

private:
    uid_t m_uid;
};

// Adds up file lengths, not disk blocks, so a file with two hard links in the tree counts twice.
class Size : public TreeVisitor {
public:
    quint64 sum = 0;
    Visit entry(const TreeEntry &e) override
    {
        if (S_ISREG(e.st.st_mode)) sum += quint64(e.st.st_size);
        return S_ISDIR(e.st.st_mode) && !e.mountPoint ? Visit::Enter : Visit::Pass;
    }
};

// Copies the contents, mode bits and times of one regular file into a new file. On failure, a
// destination already created is left there, incomplete.
bool copyFile(int srcDir, const QByteArray &name, const struct stat &st, int dstDir, const QByteArray &dstName)
{
    const int in = kernel::OpenToReadAt(srcDir, name);
    if (in < 0) return false;
    struct stat now;
    // Makes sure that the file opened is the one the visitor was shown, not another put under its
    // name since.
    if (kernel::StatOpen(in, now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        kernel::CloseFd(in);
        return false;
    }
    const int out = kernel::CreateNewFileAt(dstDir, dstName, st.st_mode & 07777);
    if (out < 0) {
        kernel::CloseFd(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 16);
    while (ok) {
        const ssize_t r = kernel::ReadFd(in, buf.data(), buf.size());
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        // A write may take less than asked: of 65536 bytes, 40000 may go first, then the remaining
        // 25536 from offset 40000.
        for (ssize_t off = 0; off < r;) {
            const ssize_t w = kernel::WriteFd(out, buf.data() + off, size_t(r - off));
            if (w < 0 && errno == EINTR) continue;
            // Zero counts as failure too, else the loop could go round without progress.
            if (w <= 0) {
                ok = false;
                break;
            }
            off += w;
        }
    }
    // Set after the last write, which would otherwise renew the modification time.
    struct timespec ts[2] = {st.st_atim, st.st_mtim};
    kernel::SetTimesOpen(out, ts);
    // Closing can report a late write error, so it counts; it stands first so that the file is
    // closed even when `ok` is already false.
    ok = (kernel::CloseFd(out) == 0) && ok;
    kernel::CloseFd(in);
    return ok;
}

// Rebuilds the tree elsewhere. `m_dst` holds the open destination folders, one for each source
// folder entered and not yet left; its last one receives the current items.
class Copy : public TreeVisitor {
public:
    Copy(int dstDir, const QByteArray &dstName) : m_dstDir(dstDir), m_dstName(dstName) {}
    ~Copy() override
    {
        // Folders remain here only when the walk ended early, without their leave().
        for (int fd : m_dst) kernel::CloseFd(fd);
    }
    Visit entry(const TreeEntry &e) override
    {
        const int into = e.depth == 0 ? m_dstDir : m_dst.back();
        // Only the starting item is renamed: with "a" copied as "a.2", the file a/b becomes a.2/b.
        const QByteArray &as = e.depth == 0 ? m_dstName : e.name;
        if (S_ISLNK(e.st.st_mode)) {
            QByteArray target(4096, '\0');
            const ssize_t n = kernel::ReadLinkAt(e.dirfd, e.name, target.data(), size_t(target.size()));
            if (n < 0) return Visit::Fail;
            // readlink adds no terminating zero, so its count alone tells where the target ends.
            target.truncate(n);
            return kernel::MakeLinkAt(target, into, as) == 0 ? Visit::Pass : Visit::Fail;
        }
        if (S_ISDIR(e.st.st_mode)) {
            if (e.mountPoint) {
                errno = EBUSY; // another file system is not ours to move
                return Visit::Fail;
            }
            // Made with full owner rights so that it can be filled even if the source is 0555;
            // leave() sets the real mode at the end.
            if (kernel::MakeFolderAt(into, as, 0700) != 0) return Visit::Fail;
            const int fd = kernel::OpenFolderAt(into, as);
            if (fd < 0) return Visit::Fail;
            // Pushed only when Enter is certain to follow, since each leave() pops one.
            m_dst.push_back(fd);
            return Visit::Enter;
        }
        if (!S_ISREG(e.st.st_mode)) { // sockets, FIFOs and devices are not copied
            errno = EINVAL;
            return Visit::Fail;
        }
        return copyFile(e.dirfd, e.name, e.st, into, as) ? Visit::Pass : Visit::Fail;
    }
    bool leave(const TreeEntry &e, bool inside) override
    {
        const int fd = m_dst.back();
        m_dst.pop_back();
        kernel::ChangeModeOpen(fd, e.st.st_mode & 07777);
        kernel::CloseFd(fd);
        return inside;
    }

private:
    int m_dstDir;
    QByteArray m_dstName;
    std::vector<int> m_dst;
};

} // namespace

// Returns 0 when nothing stands in the way, else an errno value. With `writable`, the containing
// folder is asked first, because removing `name` changes that folder.
int TreeRemovalBlocker(int dirfd, const QByteArray &name, uid_t uid, const FilesInUse *inUse, bool writable)
{
    if (writable) {
        struct statvfs vs;
        if (kernel::FileSystemOfOpen(dirfd, vs) == 0 && (vs.f_flag & ST_RDONLY)) return EROFS;
        if (kernel::MayChangeNamesIn(dirfd) != 0) return errno;
    }
    RemovalCheck check(uid, inUse, writable);
    int err = 0;
    if (WalkTree(dirfd, name, check, &err)) return 0;
    return check.blocker ? check.blocker : (err ? err : EIO);
}

// The caller's report is added to, not reset. On failure errno is set to the report's first error.
bool RemoveTreeAt(int dirfd, const QByteArray &name, uid_t uid, RemovalReport *report)
{
    RemovalReport local;
    RemovalReport &r = report ? *report : local;
    Removal removal(uid, r);
    int err = 0;
    if (WalkTree(dirfd, name, removal, &err)) return true;
    // Covers failures met by WalkTree itself, such as a folder that could not be opened, which the
    // visitor never saw.
    if (!r.firstError) r.firstError = err ? err : EIO;
    errno = r.firstError;
    return false;
}

void MakeTreeWritable(int dirfd, const QByteArray &name, uid_t uid)
{
    Writable w(uid);
    // The result is dropped: folders that could not be changed stay as they are.
    WalkTree(dirfd, name, w);
}

quint64 TreeSizeAt(int dirfd, const QByteArray &name)
{
    Size s;
    // Anything that could not be read is missing from the sum, without notice to the caller.
    WalkTree(dirfd, name, s);
    return s.sum;
}

// False when any item could not be copied; what was copied until then stays for the caller to deal
// with.
bool CopyTreeAt(int srcDir, const QByteArray &name, int dstDir, const QByteArray &dstName)
{
    Copy c(dstDir, dstName);
    return WalkTree(srcDir, name, c);
}

} // namespace ruzadi
