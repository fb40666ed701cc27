/*
 * Moves files into trash folders of the freedesktop.org layout, counts what they hold and empties
 * them. An item on the same device as the data home is renamed into the home trash; one from
 * another volume goes to a trash at that volume's top, or is copied home when that is not
 * possible. Either way the info file is written before the item moves and is taken back when the
 * move fails. Counting and emptying look up the trash folders afresh on each call.
 */
#include "platform/Trash.h"

#include "platform/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <dirent.h>
#include <vector>

namespace ruzadi {

namespace {

// lstat does not follow links, so a link to a folder is refused. `out` is filled only on success.
bool isRealDir(const QByteArray &path, struct stat *out = nullptr)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (out) *out = st;
    return true;
}

// mkdir -p with mode 0700 for what it creates.
bool makePath(const QByteArray &path)
{
    if (isRealDir(path)) return true;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !makePath(path.left(slash))) return false;
    // Another process may make the folder between the check and mkdir; EEXIST is accepted as long
    // as a real folder stands there.
    return ::mkdir(path.constData(), 0700) == 0 || (errno == EEXIST && isRealDir(path));
}

// A trash folder usable by us: a real folder (no link) owned by us with files/ and info/.
bool prepareTrashDir(const QByteArray &dir, bool create)
{
    if (create && !isRealDir(dir) && ::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // EEXIST above does not say what exists, so a link, a plain file or another user's folder is
    // turned away here.
    if (!isRealDir(dir, &st) || st.st_uid != ::getuid()) return false;
    for (const char *sub : {"/files", "/info"}) {
        const QByteArray p = dir + sub;
        if (!isRealDir(p) && (!create || (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST))) return false;
        if (!isRealDir(p)) return false;
    }
    return true;
}

// A folder that cannot be opened gives an empty list, which the callers cannot tell from an empty
// folder.
std::vector<QByteArray> listNames(const QByteArray &dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    std::vector<QByteArray> out = NamesIn(fd);
    ::close(fd);
    return out;
}

// Emptying a folder needs write and search permission on it, so the owner's bits are added from
// the top down, each folder before its children are reached. Plain files are left alone, since
// removing one depends on its folder.
void makeWritable(int dirfd, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return;
    ::fchmodat(dirfd, name.constData(), (st.st_mode & 07777) | S_IRWXU, 0);
    const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (const QByteArray &n : NamesIn(fd)) makeWritable(fd, n);
    ::close(fd);
}

bool removeEntry(const QByteArray &folder, const QByteArray &name)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    makeWritable(fd, name);
    struct stat st;
    const bool exists = ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // An item that is already gone counts as removed, so emptyAll() can still drop its leftover
    // info file.
    const bool ok = !exists || RemoveTreeAt(fd, name);
    ::close(fd);
    return ok;
}

// These filesystems live in memory and lose their contents at unmount, so their items are copied
// to the home trash instead. A volume that statfs cannot query is treated the same way.
bool volumeCannotHost(const QByteArray &topdir)
{
    struct statfs s;
    if (::statfs(topdir.constData(), &s) != 0) return true;
    constexpr long TMPFS = 0x01021994, RAMFS = 0x858458f6;
    return long(s.f_type) == TMPFS || long(s.f_type) == RAMFS;
}

} // namespace

FreedesktopTrash::FreedesktopTrash(const QByteArray &dataHome, std::function<QList<QByteArray>()> topdirs)
    : m_dataHome(dataHome), m_topdirs(std::move(topdirs))
{
    while (m_dataHome.size() > 1 && m_dataHome.endsWith('/')) m_dataHome.chop(1);
}

QByteArray FreedesktopTrash::EncodePath(const QByteArray &path)
{
    return QUrl::toPercentEncoding(QString::fromLatin1(path), "/");
}

QByteArray FreedesktopTrash::volumeTrash(const QByteArray &topdir, bool create) const
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray top = topdir.endsWith('/') ? topdir.chopped(1) : topdir;
    // $topdir/.Trash: an administrator-made folder with the sticky bit, not a link.
    struct stat st;
    if (::lstat((top + "/.Trash").constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray dir = top + "/.Trash/" + uid;
        if (prepareTrashDir(dir, create)) return dir;
    }
    // The second choice when the shared folder is absent or unusable: for "/mnt/usb" and uid 1000
    // it is "/mnt/usb/.Trash-1000".
    const QByteArray dir = top + "/.Trash-" + uid;
    if (prepareTrashDir(dir, create)) return dir;
    return QByteArray();
}

bool FreedesktopTrash::moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath)
{
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // The data home may not exist yet, and its device number is needed next. The result is not
    // checked because the stat below decides.
    makePath(m_dataHome);
    struct stat home;
    const bool homeKnown = ::stat(m_dataHome.constData(), &home) == 0;
    // A rename works only within one filesystem, so the device numbers choose the way.
    if (homeKnown && home.st_dev == st.st_dev)
        return prepareTrashDir(homeTrash(), true) && moveInto(homeTrash(), dirfd, name, fullPath, false);

    // Another volume: its own trash at its top folder, when it can host one.
    QByteArray topdir;
    for (const QByteArray &t : m_topdirs ? m_topdirs() : QList<QByteArray>()) {
        struct stat ts;
        if (::stat(t.constData(), &ts) != 0 || ts.st_dev != st.st_dev) continue;
        // The deepest matching top folder wins. The added "/" keeps "/mnt/usb" from claiming
        // "/mnt/usb2/a".
        if (fullPath.startsWith(t.endsWith('/') ? t : t + '/') && t.size() > topdir.size()) topdir = t;
    }
    if (!topdir.isEmpty() && !volumeCannotHost(topdir)) {
        const QByteArray dir = volumeTrash(topdir, true);
        if (!dir.isEmpty()) {
            const QByteArray top = topdir.endsWith('/') ? topdir : topdir + '/';
            // A volume's trash records paths relative to its top, so they still hold when it is
            // mounted elsewhere: "/mnt/usb/docs/a" becomes "docs/a". A failure here falls through
            // to the copy.
            if (moveInto(dir, dirfd, name, fullPath.mid(top.size()), false)) return true;
        }
    }
    // Copy into the home trash, then delete the original.
    return prepareTrashDir(homeTrash(), true) && moveInto(homeTrash(), dirfd, name, fullPath, true);
}

bool FreedesktopTrash::moveInto(const QByteArray &trashDir, int dirfd, const QByteArray &name,
                                const QByteArray &pathForInfo, bool copyAcross)
{
    const QByteArray infoDir = trashDir + "/info", filesDir = trashDir + "/files";
    const int filesFd = ::open(filesDir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (filesFd < 0) return false;
    // Taken before the move, because afterwards the name is gone from its old folder.
    struct stat st;
    ::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW);

    // The info file first, created exclusively under a name that is free in both folders.
    QByteArray trashName;
    QByteArray infoPath;
    int infoFd = -1;
    // Tries "a.txt", "a.txt.2", "a.txt.3" and so on. O_EXCL makes the info file the claim on a
    // name, so two programs trashing at once cannot both get it. An error other than EEXIST ends
    // the search, as another name would not help.
    for (int n = 1; n < 10000 && infoFd < 0; ++n) {
        trashName = n == 1 ? name : name + '.' + QByteArray::number(n);
        struct stat probe;
        if (::fstatat(filesFd, trashName.constData(), &probe, AT_SYMLINK_NOFOLLOW) == 0) continue;
        infoPath = infoDir + '/' + trashName + ".trashinfo";
        infoFd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (infoFd < 0 && errno != EEXIST) break;
    }
    if (infoFd < 0) {
        ::close(filesFd);
        return false;
    }
    const QByteArray info = "[Trash Info]\nPath=" + EncodePath(pathForInfo) + "\nDeletionDate="
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                            + "\n";
    const bool written = ::write(infoFd, info.constData(), size_t(info.size())) == info.size();
    const bool closed = ::close(infoFd) == 0;
    bool moved = false;
    if (written && closed) {
        if (!copyAcross) {
            moved = ::renameat(dirfd, name.constData(), filesFd, trashName.constData()) == 0;
        } else if (CopyTreeAt(dirfd, name, filesFd, trashName)) {
            moved = true;
            if (!RemoveTreeAt(dirfd, name)) {
                // The copy is whole and stays in the trash; the original could not all go.
                ::close(filesFd);
                return false;
            }
        } else {
            RemoveTreeAt(filesFd, trashName); // a partial copy
        }
    }
    // An info file left without its item would be a false entry and would keep the name taken.
    if (!moved) {
        ::unlink(infoPath.constData());
        ::close(filesFd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // directorysizes: "size mtime name" per trashed folder, replaced atomically.
        struct stat infoSt;
        ::stat(infoPath.constData(), &infoSt);
        const quint64 size = TreeSizeAt(filesFd, trashName);
        QFile old(QFile::decodeName(trashDir + "/directorysizes"));
        QByteArray content;
        if (old.open(QIODevice::ReadOnly)) content = old.readAll();
        if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
        content += QByteArray::number(size) + ' ' + QByteArray::number(qint64(infoSt.st_mtime)) + ' '
                   + QUrl::toPercentEncoding(QString::fromLatin1(trashName)) + '\n';
        QByteArray tmp = trashDir + "/directorysizes.XXXXXX";
        // mkstemp writes the chosen name into `tmp`, which the rename below uses. Failures in this
        // part do not change the result, since the item is already in the trash.
        const int t = ::mkstemp(tmp.data());
        if (t >= 0) {
            const bool ok = ::write(t, content.constData(), size_t(content.size())) == content.size();
            ::close(t);
            if (!ok || ::rename(tmp.constData(), (trashDir + "/directorysizes").constData()) != 0)
                ::unlink(tmp.constData());
        }
    }
    ::close(filesFd);
    return true;
}

QList<QByteArray> FreedesktopTrash::trashFolders() const
{
    QList<QByteArray> out;
    if (isRealDir(homeTrash())) out << homeTrash();
    const QByteArray uid = QByteArray::number(::getuid());
    for (const QByteArray &t : m_topdirs ? m_topdirs() : QList<QByteArray>()) {
        const QByteArray top = t.endsWith('/') ? t.chopped(1) : t;
        // Both forms are looked up, whichever one moveToTrash() would choose now. The contains()
        // check keeps a top folder reported twice from being counted twice.
        for (const QByteArray &d : {top + "/.Trash/" + uid, top + "/.Trash-" + uid})
            if (isRealDir(d) && !out.contains(d)) out << d;
    }
    return out;
}

qint64 FreedesktopTrash::count()
{
    qint64 n = 0;
    // Only the top level is listed, so a trashed folder counts as one item.
    for (const QByteArray &t : trashFolders()) n += qint64(listNames(t + "/files").size());
    return n;
}

void FreedesktopTrash::emptyAll()
{
    for (const QByteArray &t : trashFolders()) {
        const QByteArray files = t + "/files", info = t + "/info";
        for (const QByteArray &i : listNames(info)) {
            if (!i.endsWith(".trashinfo")) continue;
            // sizeof includes the closing NUL, hence the - 1: "a.txt.trashinfo" loses 10
            // characters and gives "a.txt".
            const QByteArray item = i.chopped(int(sizeof(".trashinfo") - 1));
            // The info file goes only after its item, so an item that cannot be deleted keeps the
            // record of where it came from.
            if (removeEntry(files, item)) ::unlink((info + '/' + i).constData());
        }
        // The second pass takes items that have no info file, which the first pass cannot find.
        for (const QByteArray &orphan : listNames(files)) {
            struct stat st;
            if (::lstat((info + '/' + orphan + ".trashinfo").constData(), &st) == 0) continue; // kept: it resisted
            removeEntry(files, orphan);
        }
        ::unlink((t + "/directorysizes").constData());
    }
}

} // namespace ruzadi
