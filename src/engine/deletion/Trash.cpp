// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deletion/Trash.h"

#include "engine/deletion/Trees.h"
#include "platform/fs/FileCalls.h"
#include "platform/fs/Folders.h"
#include "platform/PathEncoding.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace ruzadi {

namespace {

constexpr int kInfoSuffix = int(sizeof(".trashinfo") - 1);
constexpr int kNameMax = 255;

// Keeps errno across clean-up calls.
struct SavedErrno {
    int err = errno;
    ~SavedErrno() { errno = err; }
};

bool isRealDir(const QByteArray &path)
{
    struct stat st;
    return kernel::StatPathNoFollow(path, st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with mode 0700 for what it creates.
bool makePath(const QByteArray &path)
{
    if (isRealDir(path)) return true;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !makePath(path.left(slash))) return false;
    return kernel::MakeFolder(path, 0700) == 0 || (errno == EEXIST && isRealDir(path));
}

// Opens the folder `name` in `parent` (creating it with mode 0700 when asked): a real folder,
// never through a link, owned by the user and, when `ownFileSystem`, no mount point. -1 with
// errno set otherwise.
int openOwnedDir(int parent, const QByteArray &name, bool create, bool ownFileSystem)
{
    if (create && kernel::MakeFolderAt(parent, name, 0700) != 0 && errno != EEXIST) return -1;
    const int fd = kernel::OpenFolderAt(parent, name);
    if (fd < 0) return -1;
    struct stat st;
    int err = 0;
    if (kernel::StatOpen(fd, st) != 0) err = errno;
    else if (st.st_uid != kernel::RealUser()) err = EPERM;
    else if (ownFileSystem && IsMountPointAt(fd, QByteArray())) err = EXDEV;
    if (err) {
        kernel::CloseFd(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Removes an entry of a trash's files/ for good, under the rules of every deletion: only when
// all of it is the user's and nothing in it is in use (`inUse`, and the kernel's lease).
bool removeTrashed(int filesFd, const QByteArray &name, const FilesInUse *inUse)
{
    struct stat st;
    if (kernel::StatAt(filesFd, name, st) != 0) return errno == ENOENT;
    // A trashed folder made read-only is the user's to empty all the same.
    MakeTreeWritable(filesFd, name, kernel::EffectiveUser());
    if (inUse && TreeRemovalBlocker(filesFd, name, kernel::EffectiveUser(), inUse, false) != 0) return false;
    return RemoveTreeAt(filesFd, name, kernel::EffectiveUser());
}

bool volumeCannotHost(const QByteArray &topdir)
{
    struct statfs s;
    if (kernel::FileSystemOfPath(topdir, s) != 0) return true;
    constexpr long TMPFS = 0x01021994, RAMFS = 0x858458f6;
    return long(s.f_type) == TMPFS || long(s.f_type) == RAMFS;
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype off = 0;
    while (off < data.size()) {
        const ssize_t w = kernel::WriteFd(fd, data.constData() + off, size_t(data.size() - off));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        off += w;
    }
    return true;
}

QByteArray readSmallFileAt(int dirfd, const char *name)
{
    const int fd = kernel::OpenToReadAt(dirfd, name);
    if (fd < 0) return {};
    QByteArray out;
    char buf[65536];
    ssize_t r;
    while ((r = kernel::ReadFd(fd, buf, sizeof buf)) > 0 && out.size() < (16 << 20)) out.append(buf, int(r));
    kernel::CloseFd(fd);
    return out;
}

} // namespace

// A trash opened for use: the trash folder, its files/ and its info/.
struct FreedesktopTrash::Opened {
    int dir = -1, files = -1, info = -1;
    QByteArray path;
    QByteArray topdir; // a volume trash's drive top folder (its Path= values are relative to it)
    Opened() = default;
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
    ~Opened() { reset(); }
    void reset()
    {
        for (int *fd : {&dir, &files, &info}) {
            if (*fd >= 0) kernel::CloseFd(*fd);
            *fd = -1;
        }
    }
    // Opens `name` in `parent` with its files/ and info/.
    bool open(int parent, const QByteArray &name, bool create, bool ownFileSystem)
    {
        dir = openOwnedDir(parent, name, create, ownFileSystem);
        if (dir < 0) return false;
        files = openOwnedDir(dir, "files", create, true);
        if (files < 0) return false;
        info = openOwnedDir(dir, "info", create, true);
        return info >= 0;
    }
};

// What a batch of moves keeps: the trashes opened and checked, and what moveToTrash asks of
// the system before it picks one.
struct FreedesktopTrash::Batch {
    bool homeMade = false;   // $XDG_DATA_HOME made (or found) once
    bool homeKnown = false;  // its device, asked once
    dev_t homeDev = 0;
    bool topsKnown = false;
    std::vector<std::pair<QByteArray, dev_t>> tops; // the drives' top folders that exist, with their devices
    std::unique_ptr<Opened> home;
    std::map<QByteArray, std::unique_ptr<Opened>> volumes;
};

FreedesktopTrash::FreedesktopTrash(const QByteArray &dataHome, std::function<QList<QByteArray>()> topdirs)
    : m_dataHome(dataHome), m_topdirs(std::move(topdirs))
{
    while (m_dataHome.size() > 1 && m_dataHome.endsWith('/')) m_dataHome.chop(1);
}

FreedesktopTrash::~FreedesktopTrash() = default;

void FreedesktopTrash::beginBatch() { m_batch = std::make_unique<Batch>(); }

void FreedesktopTrash::endBatch() { m_batch.reset(); }

FreedesktopTrash::Opened *FreedesktopTrash::homeForMove(Opened &own)
{
    if (!m_batch) return openHome(own, true) ? &own : nullptr;
    if (!m_batch->home) {
        auto t = std::make_unique<Opened>();
        if (!openHome(*t, true)) return nullptr; // asked again at the next move
        m_batch->home = std::move(t);
    }
    return m_batch->home.get();
}

FreedesktopTrash::Opened *FreedesktopTrash::volumeForMove(const QByteArray &topdir, Opened &own)
{
    if (!m_batch) return openVolume(topdir, own, true) ? &own : nullptr;
    auto it = m_batch->volumes.find(topdir);
    if (it == m_batch->volumes.end()) {
        auto t = std::make_unique<Opened>();
        if (!openVolume(topdir, *t, true)) return nullptr;
        it = m_batch->volumes.emplace(topdir, std::move(t)).first;
    }
    return it->second.get();
}

const QByteArray &FreedesktopTrash::deletionDate()
{
    const time_t now = ::time(nullptr);
    if (now != m_dateSecond) {
        struct tm local;
        char text[32];
        ::localtime_r(&now, &local);
        const size_t n = ::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
        m_dateText = QByteArray(text, int(n));
        m_dateSecond = now;
    }
    return m_dateText;
}

QByteArray FreedesktopTrash::EncodePath(const QByteArray &path) { return PercentEncodePath(path); }

QByteArray FreedesktopTrash::DecodePath(const QByteArray &encoded)
{
    return QByteArray::fromPercentEncoding(encoded);
}

QByteArray FreedesktopTrash::TrashNameFor(const QByteArray &name, int attempt)
{
    const QByteArray plain = attempt <= 1 ? name : name + '.' + QByteArray::number(attempt);
    if (plain.size() + kInfoSuffix <= kNameMax) return plain;
    // Too long for its info file: a shorter name, unique by its number, with the extension.
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray ext = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QByteArray();
    const QByteArray tag = '~' + QByteArray::number(attempt);
    QByteArray stem = name.left(name.size() - ext.size());
    stem.truncate(kNameMax - kInfoSuffix - ext.size() - tag.size());
    // Never end inside a UTF-8 character.
    qsizetype lead = stem.size() - 1;
    while (lead >= 0 && (static_cast<unsigned char>(stem[lead]) & 0xC0) == 0x80) --lead;
    if (lead >= 0) {
        const auto c = static_cast<unsigned char>(stem[lead]);
        const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (stem.size() - lead < need) stem.truncate(lead);
    }
    return stem + tag + ext;
}

bool FreedesktopTrash::openHome(Opened &t, bool create) const
{
    if (create) makePath(m_dataHome);
    const int data = kernel::OpenFolderFollowing(m_dataHome);
    if (data < 0) return false;
    const bool ok = t.open(data, "Trash", create, false);
    SavedErrno keep;
    kernel::CloseFd(data);
    t.path = homeTrash();
    return ok;
}

bool FreedesktopTrash::openVolume(const QByteArray &topdir, Opened &t, bool create) const
{
    const QByteArray uid = QByteArray::number(kernel::RealUser());
    const QByteArray top = topdir.endsWith('/') && topdir.size() > 1 ? topdir.chopped(1) : topdir;
    const int topFd = kernel::OpenFolderFollowing(top);
    if (topFd < 0) return false;
    // $topdir/.Trash: an administrator-made folder with the sticky bit, not a link.
    const int shared = kernel::OpenFolderAt(topFd, ".Trash");
    if (shared >= 0) {
        struct stat st;
        if (kernel::StatOpen(shared, st) == 0 && (st.st_mode & S_ISVTX) && !IsMountPointAt(shared, QByteArray())
            && t.open(shared, uid, create, true)) {
            t.path = top + "/.Trash/" + uid;
            t.topdir = top;
            kernel::CloseFd(shared);
            kernel::CloseFd(topFd);
            return true;
        }
        kernel::CloseFd(shared);
        t.reset();
    }
    const bool ok = t.open(topFd, ".Trash-" + uid, create, true);
    SavedErrno keep;
    kernel::CloseFd(topFd);
    t.path = top + "/.Trash-" + uid;
    t.topdir = top;
    return ok;
}

void FreedesktopTrash::forEachTrash(const std::function<void(Opened &)> &fn) const
{
    std::set<std::pair<dev_t, ino_t>> seen;
    const auto visit = [&](Opened &t) {
        struct stat st;
        if (kernel::StatOpen(t.dir, st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) return;
        fn(t);
    };
    {
        Opened home;
        if (openHome(home, false)) visit(home);
    }
    for (const QByteArray &topdir : m_topdirs ? m_topdirs() : QList<QByteArray>()) {
        Opened t;
        if (openVolume(topdir, t, false)) visit(t);
    }
}

bool FreedesktopTrash::moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath,
                                   TrashOutcome *outcome)
{
    if (outcome) *outcome = TrashOutcome{};
    struct stat st;
    if (kernel::StatAt(dirfd, name, st) != 0) return false;
    // Where the home trash lives and which drives there are: once per batch, else per move.
    Batch local;
    Batch &b = m_batch ? *m_batch : local;
    if (!b.homeMade) {
        makePath(m_dataHome);
        b.homeMade = true;
        struct stat home;
        b.homeKnown = kernel::StatPathFollowing(m_dataHome, home) == 0;
        b.homeDev = home.st_dev;
    }
    if (b.homeKnown && b.homeDev == st.st_dev) {
        Opened own;
        Opened *t = homeForMove(own);
        return t && moveInto(*t, dirfd, name, st, fullPath, false, outcome);
    }

    // Another volume: its own trash at its top folder, when it can host one.
    if (!b.topsKnown) {
        b.topsKnown = true;
        for (const QByteArray &td : m_topdirs ? m_topdirs() : QList<QByteArray>()) {
            struct stat ts;
            if (kernel::StatPathFollowing(td, ts) == 0) b.tops.push_back({td, ts.st_dev});
        }
    }
    QByteArray topdir;
    for (const auto &[td, dev] : b.tops) {
        if (dev != st.st_dev) continue;
        if (fullPath.startsWith(td.endsWith('/') ? td : td + '/') && td.size() > topdir.size()) topdir = td;
    }
    if (!topdir.isEmpty() && !volumeCannotHost(topdir)) {
        Opened own;
        if (Opened *t = volumeForMove(topdir, own)) {
            const QByteArray top = topdir.endsWith('/') ? topdir : topdir + '/';
            if (moveInto(*t, dirfd, name, st, fullPath.mid(top.size()), false, outcome)) return true;
        }
    }
    // Copy into the home trash, then delete the original.
    Opened own;
    Opened *t = homeForMove(own);
    return t && moveInto(*t, dirfd, name, st, fullPath, true, outcome);
}

bool FreedesktopTrash::moveInto(Opened &t, int dirfd, const QByteArray &name, const struct stat &st,
                                const QByteArray &pathForInfo, bool copyAcross, TrashOutcome *outcome)
{
    // A copy is made only of what can then be deleted whole: otherwise every try would leave
    // one more copy while the original stays.
    if (copyAcross) {
        if (const int blocker = TreeRemovalBlocker(dirfd, name, kernel::EffectiveUser(), nullptr, true)) {
            errno = blocker;
            return false;
        }
    }

    // The info file first, created exclusively under a name that is free in both folders.
    QByteArray trashName, infoName;
    int infoFd = -1;
    for (int n = 1; n < 10000 && infoFd < 0; ++n) {
        trashName = TrashNameFor(name, n);
        struct stat probe;
        if (kernel::StatAt(t.files, trashName, probe) == 0) continue;
        infoName = trashName + ".trashinfo";
        infoFd = kernel::CreateNewFileAt(t.info, infoName, 0600);
        if (infoFd < 0 && errno != EEXIST) return false;
    }
    if (infoFd < 0) return false;
    const QByteArray info = "[Trash Info]\nPath=" + EncodePath(pathForInfo) + "\nDeletionDate=" + deletionDate() + "\n";
    const bool written = writeAll(infoFd, info);
    struct stat infoSt;
    const bool infoStat = S_ISDIR(st.st_mode) && kernel::StatOpen(infoFd, infoSt) == 0; // for directorysizes
    const bool closed = kernel::CloseFd(infoFd) == 0;
    const auto dropInfo = [&] {
        SavedErrno keep;
        kernel::UnlinkFileAt(t.info, infoName);
    };
    if (!written || !closed) {
        dropInfo();
        return false;
    }
    bool partly = false;
    int partlyError = 0;
    if (!copyAcross) {
        if (kernel::RenameAt(dirfd, name, t.files, trashName) != 0) {
            dropInfo();
            return false;
        }
    } else {
        if (!CopyTreeAt(dirfd, name, t.files, trashName)) {
            SavedErrno keep;
            MakeTreeWritable(t.files, trashName, kernel::EffectiveUser());
            RemoveTreeAt(t.files, trashName, kernel::EffectiveUser()); // a partial copy
            dropInfo();
            return false;
        }
        RemovalReport report;
        if (!RemoveTreeAt(dirfd, name, kernel::EffectiveUser(), &report)) {
            partlyError = errno;
            if (report.removed == 0) {
                // Nothing of the original went: the copy goes, and everything is as it was.
                SavedErrno keep;
                MakeTreeWritable(t.files, trashName, kernel::EffectiveUser());
                RemoveTreeAt(t.files, trashName, kernel::EffectiveUser());
                dropInfo();
                return false;
            }
            // Some of it went: the whole copy stays in the trash, the rest where it was.
            partly = true;
            if (outcome) {
                outcome->partly = true;
                outcome->copyPath = t.path + "/files/" + trashName;
            }
        }
    }
    if (S_ISDIR(st.st_mode)) {
        // directorysizes: "size mtime name" per trashed folder, replaced atomically.
        const quint64 size = TreeSizeAt(t.files, trashName);
        QByteArray content = readSmallFileAt(t.dir, "directorysizes");
        if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
        content += QByteArray::number(size) + ' ' + QByteArray::number(infoStat ? qint64(infoSt.st_mtime) : 0) + ' '
                   + EncodePath(trashName) + '\n';
        const QByteArray tmp = "directorysizes." + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = kernel::CreateNewFileAt(t.dir, tmp, 0600);
        if (fd >= 0) {
            const bool ok = writeAll(fd, content);
            if (kernel::CloseFd(fd) != 0 || !ok || kernel::RenameAt(t.dir, tmp, t.dir, "directorysizes") != 0)
                kernel::UnlinkFileAt(t.dir, tmp);
        }
    }
    if (partly) {
        errno = partlyError;
        return false;
    }
    return true;
}

qint64 FreedesktopTrash::count()
{
    qint64 n = 0;
    forEachTrash([&n](Opened &t) { n += qint64(NamesIn(t.files).size()); });
    return n;
}

std::vector<TrashedItem> FreedesktopTrash::items()
{
    std::vector<TrashedItem> out;
    forEachTrash([&out](Opened &t) {
        for (const QByteArray &name : NamesIn(t.files)) {
            TrashedItem item;
            item.trashed = t.path + "/files/" + name;
            item.size = TreeSizeAt(t.files, name);
            const QByteArray info = readSmallFileAt(t.info, (name + ".trashinfo").constData());
            bool inSection = false;
            for (const QByteArray &raw : info.split('\n')) {
                const QByteArray line = raw.trimmed();
                if (line.startsWith('[')) {
                    inSection = line == "[Trash Info]";
                    continue;
                }
                if (!inSection) continue;
                if (line.startsWith("Path=") && item.original.isEmpty()) {
                    const QByteArray path = DecodePath(line.mid(5));
                    if (path.isEmpty()) continue;
                    item.original = path.startsWith('/') || t.topdir.isEmpty() ? path
                                    : (t.topdir == "/" ? t.topdir : t.topdir + '/') + path;
                } else if (line.startsWith("DeletionDate=") && item.deletionDate.isEmpty()) {
                    item.deletionDate = line.mid(13);
                }
            }
            out.push_back(std::move(item));
        }
    });
    return out;
}

void FreedesktopTrash::emptyAll()
{
    const FilesInUse inUse = FilesInUse::gather();
    forEachTrash([&inUse](Opened &t) {
        for (const QByteArray &i : NamesIn(t.info)) {
            if (!i.endsWith(".trashinfo")) continue;
            const QByteArray item = i.chopped(kInfoSuffix);
            // "...trashinfo" or ".trashinfo" would name the trash's own folders: never an item.
            if (item.isEmpty() || item == "." || item == "..") {
                kernel::UnlinkFileAt(t.info, i);
                continue;
            }
            if (removeTrashed(t.files, item, &inUse)) kernel::UnlinkFileAt(t.info, i);
        }
        for (const QByteArray &orphan : NamesIn(t.files)) {
            struct stat st;
            const QByteArray info = orphan + ".trashinfo";
            if (kernel::StatAt(t.info, info, st) == 0) continue; // kept: it resisted
            removeTrashed(t.files, orphan, &inUse);
        }
        kernel::UnlinkFileAt(t.dir, "directorysizes");
    });
}

} // namespace ruzadi
