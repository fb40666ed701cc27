#include "engine/Search.h"

#include "platform/DirList.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {

struct CompiledPattern {
    WildcardPattern pattern;
    bool starDotStar = false; // exactly "*.*": no protection rule applies
    bool tildeStar = false;   // "~*.*" in any case: the TMP rule applies
    quint32 reason = 0;       // handed on with every file it takes
};

struct Compiled {
    std::vector<CompiledPattern> patterns;
    std::vector<FoldedName> fixedNames;
    std::vector<FoldedName> userNames;
    quint64 startDevice = 0;
    quint32 user = quint32(::geteuid());
};

bool inList(const FoldedName &name, const std::vector<FoldedName> &list)
{
    for (const FoldedName &n : list)
        if (n == name) return true;
    return false;
}

bool endsWithTmp(const FoldedName &folded)
{
    const size_t n = folded.size();
    return n >= 3 && folded[n - 3] == U't' && folded[n - 2] == U'm' && folded[n - 1] == U'p';
}

void searchFolderFiles(SearchContext &ctx, SearchHost &host, const Compiled &c, const QByteArray &folder,
                       const FlatListing &listing, int dirfd, bool &stopped)
{
    host.ProcessEvents();
    host.SetStatusFolder(folder);

    // Fold each file name once, into one buffer; every pattern is matched in memory.
    thread_local FoldedName folded;
    thread_local std::vector<std::pair<size_t, size_t>> spans; // (start, length) in `folded`
    thread_local std::vector<size_t> files;                    // entry index of each span
    folded.clear();
    spans.clear();
    files.clear();
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        const FlatListing::Entry &e = listing.entries[i];
        if (e.kind != EntryKind::File) continue;
        const size_t start = folded.size();
        FoldNameAppend(listing.data(i), e.length, folded);
        spans.emplace_back(start, folded.size() - start);
        files.push_back(i);
    }
    if (files.empty()) return;
    const bool inTemp = !ctx.TempDir.isEmpty() && folder == ctx.TempDir;
    const bool shared = (listing.mode & S_ISVTX) != 0; // another user's files here are theirs
    for (const CompiledPattern &p : c.patterns) {
        for (size_t f = 0; f < files.size(); ++f) {
            const char32_t *name = folded.data() + spans[f].first;
            const size_t len = spans[f].second;
            if (!p.pattern.matches(name, len)) continue;
            if (host.StopRequested()) {
                stopped = true;
                return;
            }
            const FoldedName n(name, len);
            if (inList(n, c.fixedNames)) continue;
            bool protectionApplies = true;
            if (p.starDotStar) {
                protectionApplies = false;
            } else if (p.tildeStar && endsWithTmp(n)) {
                continue;
            }
            if (protectionApplies && ctx.UseProtected && inList(n, c.userNames) && !(ctx.DeleteInTemp && inTemp))
                continue;
            // Size and time of the file as it is now; one that vanished is passed over.
            const QByteArray entryName = listing.name(files[f]);
            struct stat st;
            if (::fstatat(dirfd, entryName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            if (shared && st.st_uid != c.user) continue;
            const QByteArray path = folder + entryName;
            if (ctx.Packages && ctx.Packages->contains(path)) continue;
            FoundFile found{folder, entryName, quint64(st.st_size), qint64(st.st_mtim.tv_sec),
                            {quint64(st.st_dev), quint64(st.st_ino)}, p.reason};
            if (ctx.DeleteNow && host.DeleteFile(path, found.id)) continue;
            ctx.ByteCount += double(found.size);
            host.AddFoundFile(found);
        }
    }
}

// Walks ctx.Folder, opened as `name` inside `parentFd` (AT_FDCWD: by its path). Folder
// descriptors stay open down the tree, so each sub-folder is opened relative to its parent;
// past a great depth the walk opens by path instead, to stay within the descriptor limit.
void walk(SearchContext &ctx, SearchHost &host, Compiled &c, bool &stopped, int parentFd, const QByteArray &name,
          int depth)
{
    const QByteArray base = ctx.Folder.endsWith('/') ? ctx.Folder : ctx.Folder + '/';
    FlatListing listing;
    int fd = -1;
    // Below the start folder, a mount (a bind mount of the same device included) is not entered.
    if (!ListDirectoryFlatAt(parentFd, parentFd == AT_FDCWD ? base.constData() : name.constData(), listing, fd,
                             depth > 0))
        return;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (c.startDevice == 0) c.startDevice = listing.device; // the start folder's file system
    else if (listing.device != c.startDevice) return;       // another file system
    searchFolderFiles(ctx, host, c, base, listing, fd, stopped);
    if (stopped) return;
    const bool shared = (listing.mode & S_ISVTX) != 0;
    // Trash folders live at the top of a volume; the walk reaches no other volume's top.
    int atVolumeTop = -1; // unknown until a trash name is met

    constexpr int kMaxOpenDepth = 256;
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        if (host.StopRequested()) {
            stopped = true;
            return;
        }
        if (listing.entries[i].kind != EntryKind::Directory) continue;
        const QByteArray sub = listing.name(i);
        const QByteArray path = base + sub;
        if (path == ctx.HomeTrash) continue;
        if (IsTrashFolderName(sub)) {
            if (atVolumeTop < 0) atVolumeTop = depth == 0 && IsMountPointAt(fd, QByteArray()) ? 1 : 0;
            if (atVolumeTop) continue;
        }
        if (ctx.MountPoints.count(path)) continue;
        if (shared) {
            struct stat st;
            if (::fstatat(fd, sub.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != c.user) continue;
        }
        ctx.Folder = path;
        walk(ctx, host, c, stopped, depth < kMaxOpenDepth ? fd : AT_FDCWD, sub, depth + 1);
        ++ctx.FolderCount;
        if (stopped) return;
    }
}

} // namespace

bool IsTrashFolderName(const QByteArray &name)
{
    return name == ".Trash" || name.startsWith(".Trash-");
}

void SearchFolderTree(SearchContext &ctx, SearchHost &host)
{
    if (ctx.Folder.isEmpty()) return; // never walk an empty path (it would mean the root)
    Compiled c;
    for (int i = 0; i < ctx.Patterns.size(); ++i) {
        const QString &p = ctx.Patterns[i];
        CompiledPattern cp;
        cp.reason = size_t(i) < ctx.PatternReasons.size() ? ctx.PatternReasons[size_t(i)] : 0;
        cp.pattern = WildcardPattern(p);
        cp.starDotStar = p == QLatin1String("*.*");
        cp.tildeStar = p.compare(QLatin1String("~*.*"), Qt::CaseInsensitive) == 0;
        c.patterns.push_back(cp);
    }
    for (const QString &n : ctx.FixedProtectedNames) c.fixedNames.push_back(FoldText(n));
    for (const QString &n : ctx.UserProtectedNames) c.userNames.push_back(FoldText(n));
    bool stopped = false;
    walk(ctx, host, c, stopped, AT_FDCWD, ctx.Folder, 0);
}

} // namespace ruzadi
