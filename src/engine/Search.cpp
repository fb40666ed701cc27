#include "engine/Search.h"

#include "platform/DirList.h"
#include "resources/Strings.h"

#include <QFile>

namespace ruzadi {

namespace {

struct CompiledPattern {
    WildcardPattern pattern;
    bool starDotStar = false; // exactly "*.*": no protection rule applies
    bool tildeStar = false;   // "~*.*" in any case: the TMP rule applies
};

struct Compiled {
    std::vector<CompiledPattern> patterns;
    std::vector<FoldedName> fixedNames;
    std::vector<FoldedName> userNames;
    quint64 startDevice = 0;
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
                       const std::vector<DirEntry> &entries, bool &stopped)
{
    host.ProcessEvents();
    host.SetStatus(Str(380) + QFile::decodeName(folder));

    // Fold each file name once; every pattern is matched in memory.
    std::vector<const DirEntry *> files;
    std::vector<FoldedName> folded;
    for (const DirEntry &e : entries) {
        if (e.kind != EntryKind::File) continue;
        files.push_back(&e);
        folded.push_back(FoldName(e.name));
    }
    if (files.empty()) return;
    const bool inTemp = !ctx.TempDir.isEmpty() && folder == ctx.TempDir;
    for (const CompiledPattern &p : c.patterns) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (!p.pattern.matches(folded[i])) continue;
            if (host.StopRequested()) {
                stopped = true;
                return;
            }
            const FoldedName &name = folded[i];
            if (inList(name, c.fixedNames)) continue;
            bool protectionApplies = true;
            if (p.starDotStar) {
                protectionApplies = false;
            } else if (p.tildeStar && endsWithTmp(name)) {
                continue;
            }
            if (protectionApplies && ctx.UseProtected && inList(name, c.userNames)
                && !(ctx.DeleteInTemp && inTemp))
                continue;
            // Size and time of the file as it is now; one that vanished is passed over.
            DirEntry st;
            const QByteArray path = folder + files[i]->name;
            if (!StatPath(path, st) || st.kind != EntryKind::File) continue;
            FoundFile f{folder, files[i]->name, st.size, st.mtimeSecs, {st.device, st.inode}};
            if (ctx.DeleteNow) {
                if (host.DeleteFile(path, f.id)) continue;
            }
            ctx.ByteCount += double(st.size);
            host.AddFoundFile(f);
        }
    }
}

void walk(SearchContext &ctx, SearchHost &host, Compiled &c, bool &stopped)
{
    const QByteArray base = ctx.Folder.endsWith('/') ? ctx.Folder : ctx.Folder + '/';
    std::vector<DirEntry> entries;
    quint64 device = 0;
    if (!ListDirectory(base, entries, StatMode::KindOnly, nullptr, &device)) return;
    if (c.startDevice == 0) c.startDevice = device; // the start folder's file system
    else if (device != c.startDevice) return;       // another file system
    searchFolderFiles(ctx, host, c, base, entries, stopped);
    if (stopped) return;
    for (const DirEntry &e : entries) {
        if (host.StopRequested()) {
            stopped = true;
            return;
        }
        if (e.kind != EntryKind::Directory) continue;
        const QByteArray sub = base + e.name;
        if (IsTrashFolderName(e.name) || sub == ctx.HomeTrash) continue;
        if (ctx.MountPoints.count(sub)) continue;
        ctx.Folder = sub;
        walk(ctx, host, c, stopped);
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
    for (const QString &p : ctx.Patterns) {
        CompiledPattern cp;
        cp.pattern = WildcardPattern(p);
        cp.starDotStar = p == QLatin1String("*.*");
        cp.tildeStar = p.compare(QLatin1String("~*.*"), Qt::CaseInsensitive) == 0;
        c.patterns.push_back(cp);
    }
    for (const QString &n : ctx.FixedProtectedNames) c.fixedNames.push_back(FoldText(n));
    for (const QString &n : ctx.UserProtectedNames) c.userNames.push_back(FoldText(n));
    bool stopped = false;
    walk(ctx, host, c, stopped);
}

} // namespace ruzadi
