// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Runs.h"

#include "engine/FileError.h"
#include "engine/deletion/ListedDeletion.h"
#include "platform/DirList.h"
#include "common/GeneralUse.h"
#include "platform/PackageFiles.h"
#include "platform/SpecialPaths.h"
#include "engine/deletion/Trash.h"
#include "platform/fs/NoLinks.h"
#include "resources/Strings.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unordered_set>
#include <unistd.h>

namespace ruzadi {

namespace {

std::set<QByteArray> mountPointsOf(const std::vector<MountEntry> &mounts)
{
    std::set<QByteArray> out;
    for (const MountEntry &m : mounts) out.insert(QFile::encodeName(m.mountPoint));
    return out;
}

SearchContext contextFor(const SearchOptions &o, const RunSystem &system)
{
    SearchContext ctx;
    ctx.FixedProtectedNames = o.fixedProtectedNames;
    ctx.UserProtectedNames = o.userProtectedNames;
    ctx.UseProtected = !o.userProtectedNames.isEmpty();
    ctx.DeleteInTemp = o.deleteInTemp;
    ctx.DeleteNow = o.deleteNow;
    ctx.TempDir = o.tempDir;
    ctx.HomeTrash = system.dataHome.isEmpty() ? QByteArray() : system.dataHome + "/Trash";
    return ctx;
}

// Sets the host's deletion rules for the time of a walk.
struct DeletionScope {
    RunHost &host;
    Deleter deleter;
    DeletionScope(RunHost &h, const FileOpEnv &env, int flags) : host(h), deleter(flags, env)
    {
        host.deleter = &deleter;
    }
    ~DeletionScope() { host.deleter = nullptr; }
};

} // namespace

bool RunHost::DeleteFile(const QByteArray &path, const FileId &id)
{
    return deleter && deleter->remove(path, &id) == Outcome::Deleted;
}

int CheckDriveSearch(int driveCount, const QStringList &tickedDrives, int tickedPatterns, RunHost &host)
{
    if (driveCount == 0) return 227;
    for (const QString &d : tickedDrives) {
        while (true) {
            std::vector<DirEntry> entries;
            if (ListDirectory(QFile::encodeName(d.trimmed()), entries, StatMode::KindOnly)) break;
            if (host.AskFileError(71) != IDRETRY) return -1;
        }
    }
    if (tickedDrives.isEmpty()) return 228;
    if (tickedPatterns == 0) return 229;
    return 0;
}

int CheckFolderSearch(const QStringList &tickedRows) { return tickedRows.isEmpty() ? 237 : 0; }

namespace {
// What every walk of one run shares: the open files and package files read once (the package
// files on a thread of their own while the first walk starts), the run's deletion rules on the
// host, the mount points that no walk enters.
class RunWalks {
public:
    RunWalks(SearchContext &ctx, const SearchOptions &options, const RunSystem &system, RunHost &host)
        : m_ctx(ctx), m_host(host), m_inUse(ctx.DeleteNow ? FilesInUse::gather() : FilesInUse()),
          m_packages(PackageFiles::loadInBackground(system.packageDatabase)), m_env{system.trash, &m_inUse, &m_packages},
          m_scope(host, m_env, options.deleteFlags), m_mounts(mountPointsOf(system.mounts))
    {
        ctx.Packages = &m_packages;
    }
    // Walks `start` (a drive or a folder, as the row `row` names it) and everything below it
    // on its own file system. A start that cannot be opened from "/" without a link is told
    // to the host and counted, unless it is simply not there.
    void walk(const QByteArray &start, const QString &row)
    {
        m_ctx.MountPoints = m_mounts;
        m_ctx.MountPoints.erase(start);
        m_ctx.Root = m_ctx.Folder = start;
        SearchFolderTree(m_ctx, m_host);
        const int err = m_ctx.StartError;
        if (err == 0 || err == ENOENT || err == ENOTDIR) return;
        m_host.RowRefused(row, Str(startErrorTextId(err)));
        ++m_refused;
    }
    // What the walks could not do, added to `totals`.
    void report(RunTotals &totals) const
    {
        totals.refusedRows += m_refused;
        totals.unreadableFolders = m_ctx.UnreadableFolders;
        totals.firstUnreadable = m_ctx.FirstUnreadable;
    }
    // The text of a start folder that could not be opened: a link on its path is a path
    // error (912), a path that is not absolute names no folder (913).
    static int startErrorTextId(int err)
    {
        if (err == ELOOP) return FileErrorTextId(75);
        if (err == EINVAL) return FileErrorTextId(76);
        return FileErrorTextId(FileErrorFromErrno(err, true));
    }

private:
    SearchContext &m_ctx;
    RunHost &m_host;
    const FilesInUse m_inUse;
    const PackageFiles m_packages;
    const FileOpEnv m_env;
    DeletionScope m_scope;
    const std::set<QByteArray> m_mounts;
    int m_refused = 0;
};
} // namespace

RunTotals RunDriveSearch(const QStringList &patterns, const QStringList &drives, const SearchOptions &options,
                         const RunSystem &system, RunHost &host, const std::vector<quint32> &patternReasons)
{
    SearchContext ctx = contextFor(options, system);
    ctx.Patterns = patterns;
    ctx.PatternReasons = patternReasons;
    RunWalks walks(ctx, options, system, host);
    for (const QString &d : drives) {
        if (host.StopRequested()) break;
        host.RunStatus(Str(205) + d);
        walks.walk(QFile::encodeName(d), d);
    }
    RunTotals totals;
    totals.bytes = ctx.ByteCount;
    walks.report(totals);
    return totals;
}

RunTotals RunFolderSearch(const QStringList &folderRows, const SearchOptions &options, const RunSystem &system,
                          RunHost &host, ListReasons *reasons)
{
    SearchContext ctx = contextFor(options, system);
    ctx.Patterns = {QStringLiteral("*.*")};
    ctx.UseProtected = false;
    ctx.DeleteInTemp = false;
    RunTotals totals;
    // Every row, whichever list it comes from, goes through the folder dialog's refusals before
    // anything is listed.
    std::vector<char> refused(size_t(folderRows.size()), 0);
    for (qsizetype i = 0; i < folderRows.size(); ++i) {
        const QString text = FolderRowRefusal(folderRows[i], system.folderChecks);
        if (text.isEmpty()) continue;
        refused[size_t(i)] = 1;
        ++totals.refusedRows;
        host.RowRefused(folderRows[i], text);
    }
    RunWalks walks(ctx, options, system, host);
    for (qsizetype i = 0; i < folderRows.size(); ++i) {
        const QString &folder = folderRows[i];
        if (host.StopRequested()) break;
        if (refused[size_t(i)] || folder.isEmpty()) continue; // never walk an empty path
        host.RunStatus(Str(238) + u' ' + folder);
        ctx.PatternReasons = {reasons ? reasons->add(ListReason::folderRow(folder)) : 0u};
        walks.walk(QFile::encodeName(folder), folder); // the row as written: a link is never resolved
    }
    totals.bytes = ctx.ByteCount;
    totals.subfolders = ctx.FolderCount;
    walks.report(totals);
    return totals;
}

QString FolderRowRefusal(const QString &row, const FolderCheckEnv &envIn)
{
    if (row.isEmpty()) return QString(); // nothing to walk, nothing to refuse
    FolderCheckEnv env = envIn;
    env.rows.clear(); // being listed already is no reason to refuse a run
    FolderAttributes plain;
    plain.exists = plain.isFolder = true; // nor are the folder's attributes
    const FolderCheckResult r = CheckFolderRules(row, env, plain);
    return r.verdict == FolderCheckResult::Refuse ? r.message : QString();
}

QByteArray FolderToWalk(const QString &row, const FolderCheckEnv &env)
{
    if (row.isEmpty() || !FolderRowRefusal(row, env).isEmpty()) return QByteArray();
    const QByteArray path = QFile::encodeName(row);
    const int fd = OpenFolderNoLinks(path, ::geteuid());
    if (fd >= 0) {
        ::close(fd);
        return path;
    }
    // Gone (or not a folder): the walk finds nothing to list. Anything else stands in the way.
    return errno == ENOENT || errno == ENOTDIR ? path : QByteArray();
}

DeletionReport DeleteListedFiles(const std::vector<ListedFile> &files, int flags, const RunSystem &system,
                                 const std::function<bool(int done, int row)> &progress)
{
    return DeleteListedFiles(files, flags, DeletionSystem{system.trash, system.packageDatabase}, progress);
}

int DeleteSubfoldersOf(const QString &folderRow, int flags, const RunSystem &system,
                       std::vector<PartlyTrashed> &partlyTrashed, const std::function<bool()> &stop)
{
    const QByteArray walked = FolderToWalk(folderRow, system.folderChecks);
    if (walked.isEmpty()) return 0;
    return DeleteSubfoldersAt(walked, flags, DeletionSystem{system.trash, system.packageDatabase}, partlyTrashed,
                              stop);
}

QString PartlyTrashedText(const std::vector<PartlyTrashed> &partlyTrashed)
{
    if (partlyTrashed.empty()) return QString();
    QString text = Str(917);
    for (const PartlyTrashed &p : partlyTrashed)
        text += u'\n' + QFile::decodeName(p.original) + u'\n' + Str(918) + QFile::decodeName(p.copy);
    return text;
}

std::vector<size_t> OrderByText(const std::vector<QString> &keys, bool ascending)
{
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b], Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

int CompareNamesAsShown(const char *a, size_t na, const char *b, size_t nb)
{
    // An ASCII byte is its text's character, compared folded to lower case as the text's
    // compare folds it. From the first byte that is not ASCII on either side, the rest of both
    // is compared as text: a UTF-8 sequence starts after an ASCII byte, so the text of the
    // rest is the rest of the text.
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        const uchar x = uchar(a[i]), y = uchar(b[i]);
        if ((x | y) & 0x80) {
            const QString ra = DisplayName(QByteArray::fromRawData(a + i, qsizetype(na - i)));
            const QString rb = DisplayName(QByteArray::fromRawData(b + i, qsizetype(nb - i)));
            return ra.compare(rb, Qt::CaseInsensitive);
        }
        const int d = int(x >= 'A' && x <= 'Z' ? x + 32 : x) - int(y >= 'A' && y <= 'Z' ? y + 32 : y);
        if (d != 0) return d;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

std::vector<char> DuplicateRows(const std::vector<QByteArray> &paths)
{
    std::unordered_set<std::string> seen;
    std::vector<char> later(paths.size(), 0);
    for (size_t i = 0; i < paths.size(); ++i)
        later[i] = !seen.insert(std::string(paths[i].constData(), size_t(paths[i].size()))).second;
    return later;
}

int DeletionFailureTextId(int err)
{
    if (err == 0 || err == EBUSY || err == ETXTBSY) return 277;
    return FileErrorTextId(FileErrorFromErrno(err));
}

} // namespace ruzadi
