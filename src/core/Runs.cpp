#include "core/Runs.h"

#include "engine/FileError.h"
#include "engine/FileOperation.h"
#include "platform/DirList.h"
#include "startup/GeneralUse.h"
#include "platform/PackageFiles.h"
#include "platform/SpecialPaths.h"
#include "platform/Trash.h"
#include "platform/fs/NoLinks.h"
#include "resources/Strings.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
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
    DeletionScope(RunHost &h, const FileOpEnv &env, int flags) : host(h)
    {
        host.deletionEnv = &env;
        host.deletionFlags = flags;
    }
    ~DeletionScope() { host.deletionEnv = nullptr; }
};

} // namespace

bool RunHost::DeleteFile(const QByteArray &path, const FileId &id)
{
    if (!deletionEnv) return false;
    return ShellFileOperation(FO_DELETE, path, QByteArray(), deletionFlags, *deletionEnv, &id);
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
    RunTotals totals{ctx.ByteCount, 0};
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

namespace {

bool namesNoFile(const ListedFile &f) { return f.path.isEmpty() || f.path.endsWith('/'); }

// The rows' look-ups and checks for a deletion for good, made on a thread of their own and
// handed on in order, a batch at a time, while the deleting thread deletes the rows before.
// At most kMaxBatches batches (and the leases they hold) wait; once the deleting side stops,
// the checking side gives up at its next row.
class CheckedQueue {
public:
    using Batch = std::vector<FileDeleter::Checked>;
    static constexpr size_t kBatch = 64, kMaxBatches = 4;

    // Checking side; false once the deleting side has stopped.
    bool publish(Batch &batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_ready.size() < kMaxBatches || m_stopped; });
        if (m_stopped) return false;
        m_ready.push_back(std::move(batch));
        batch = Batch();
        batch.reserve(kBatch);
        m_cv.notify_all();
        return true;
    }
    void finish()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_cv.notify_all();
    }
    bool stopped() const { return m_stoppedSeen.load(std::memory_order_relaxed); }
    // Checking side: the rows the deleting side is done with.
    size_t finishedRows() const { return m_finished.load(); }
    // Checking side: waits until the deleting side is done with `rows` rows; false when it stopped.
    bool waitFinished(size_t rows)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_checkerWaits = true;
        m_cv.wait(lock, [&] { return m_finished.load() >= rows || m_stopped; });
        m_checkerWaits = false;
        return !m_stopped;
    }
    // Deleting side: done with `rows` rows.
    void finished(size_t rows)
    {
        m_finished.store(rows);
        if (m_checkerWaits.load()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cv.notify_all();
        }
    }
    // Deleting side: the next batch; false when there is none left.
    bool take(Batch &out)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return !m_ready.empty() || m_done; });
        if (m_ready.empty()) return false;
        out = std::move(m_ready.front());
        m_ready.pop_front();
        m_cv.notify_all();
        return true;
    }
    void stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_stoppedSeen.store(true, std::memory_order_relaxed);
        m_ready.clear(); // what was checked and leased is let go, not deleted
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Batch> m_ready;
    bool m_done = false, m_stopped = false;
    std::atomic<bool> m_stoppedSeen{false};
    std::atomic<size_t> m_finished{0};
    std::atomic<bool> m_checkerWaits{false};
};

} // namespace

DeletionReport DeleteListedFiles(const std::vector<ListedFile> &files, int flags, const RunSystem &system,
                                 const std::function<bool(int done, int row)> &progress)
{
    DeletionReport report;
    report.failure.assign(files.size(), 0);
    report.gone.assign(files.size(), 0);
    const FilesInUse inUse = FilesInUse::gather();
    const PackageFiles packages = PackageFiles::load(system.packageDatabase);
    const FileOpEnv env{system.trash, &inUse, &packages, &report.partlyTrashed};
    const TrashBatch trashBatch(system.trash);
    FileDeleter deleter(flags, env);
    const auto check = [&](FileDeleter &by, const ListedFile &f, const std::function<bool(const FileId &)> *leasedAhead) {
        if (namesNoFile(f)) return FileDeleter::Checked();
        const bool known = f.id.first != 0 || f.id.second != 0;
        return by.check(f.path, known ? &f.id : nullptr, leasedAhead);
    };
    // Deletes row r as checked, records the outcome; true when the progress asks to stop.
    const auto finish = [&](size_t r, FileDeleter::Checked &row) {
        const ListedFile &f = files[r];
        if (namesNoFile(f)) {
            report.failure[r] = EINVAL; // names no file: neither deleted nor gone
        } else {
            switch (deleter.complete(row)) {
            case FileDeleter::Result::Deleted:
                ++report.deleted;
                report.gone[r] = 1;
                break;
            case FileDeleter::Result::Missing:
                report.gone[r] = 1;
                break;
            case FileDeleter::Result::Refused: {
                const int err = errno ? errno : EIO;
                // A folder on the way that is gone is a missing file too; any other reason the
                // path cannot be looked up (no permission, an I/O error) is a failure.
                DirEntry e;
                int lookup = 0;
                if (!StatPath(f.path, e, &lookup) && (lookup == ENOENT || lookup == ENOTDIR)) report.gone[r] = 1;
                else report.failure[r] = err;
                break;
            }
            }
        }
        if (progress && progress(report.deleted, int(r))) {
            report.stopped = true;
            return true;
        }
        return false;
    };

    // For good, the next rows are looked up and checked on a second thread while this one
    // deletes: each row's checks still come before its deletion, and the lease taken in them
    // is held until it is done. A row whose checks the rows before could change (a folder,
    // a file leased for one of them: the same file listed twice, another link to it) is
    // checked again here at its turn, after them; at a folder the checking waits for it.
    // Into the trash (or without a thread) one row after another.
    if (!(flags & FOF_ALLOWUNDO) && files.size() > CheckedQueue::kBatch) {
        CheckedQueue queue;
        // A break of a lease taken ahead, and a name given in a folder checked ahead, is
        // signalled to this thread and counted; at a row's turn the kernel is asked about its
        // lease, and its name looked up again, only when something was counted since it was
        // checked, or when the count no longer holds here (the signal blocked or its handler
        // replaced meanwhile: looked at again for every batch).
        const pid_t breaksTo = LeaseBreaksCountedOnThisThread();
        // What the folders' paths name is counted too, the folders on their ways armed; a mount
        // is not signalled: the mount table is looked at for every batch, and a change counted.
        MountTableWatch mounts;
        deleter.countChangesOn(breaksTo, mounts.valid());
        std::thread checker;
        try {
            checker = std::thread([&] {
                std::deque<std::pair<size_t, FileId>> leased; // rows checked ahead holding (or to take) a lease
                const std::function<bool(const FileId &)> leasedAhead = [&](const FileId &id) {
                    const size_t done = queue.finishedRows();
                    while (!leased.empty() && leased.front().first < done) leased.pop_front();
                    for (const auto &l : leased)
                        if (l.second == id) return true;
                    return false;
                };
                CheckedQueue::Batch batch;
                batch.reserve(CheckedQueue::kBatch);
                for (size_t r = 0; r < files.size(); ++r) {
                    if (queue.stopped()) break;
                    FileDeleter::Checked row = check(deleter, files[r], &leasedAhead);
                    if (row.lease >= 0 || (row.deferred && !row.isFolder)) leased.emplace_back(r, row.id);
                    // At a folder, or where no descriptor was left, the checking waits for the
                    // row's turn (the rows before give theirs back as they go).
                    const bool wait = row.deferred && (row.isFolder || row.wantedDescriptors);
                    batch.push_back(std::move(row));
                    if ((batch.size() == CheckedQueue::kBatch || wait) && !queue.publish(batch)) break;
                    if (wait && !queue.waitFinished(r + 1)) break;
                }
                if (!batch.empty()) queue.publish(batch);
                queue.finish();
            });
        } catch (const std::system_error &) {
        }
        if (checker.joinable()) {
            FileDeleter again(flags, env); // rows checked ahead and deferred, checked at their turn
            size_t r = 0;
            CheckedQueue::Batch batch;
            while (!report.stopped && queue.take(batch)) {
                if (breaksTo > 0 && LeaseBreaksCountedOnThisThread() != breaksTo)
                    for (FileDeleter::Checked &row : batch) row.breaksCounted = row.namesCounted = row.pathCounted = false;
                if (mounts.valid() && mounts.changed()) CountChangeSeen();
                for (FileDeleter::Checked &row : batch) {
                    // Deferred, or changed since it was checked (its folder or its name): checked
                    // again now, as a row taken one at a time.
                    if (row.deferred || !deleter.confirm(row)) row = check(again, files[r], nullptr);
                    const bool stop = finish(r, row);
                    queue.finished(++r);
                    if (stop) {
                        queue.stop();
                        break;
                    }
                }
                batch.clear();
            }
            checker.join();
            return report;
        }
    }
    for (size_t r = 0; r < files.size(); ++r) {
        FileDeleter::Checked row = check(deleter, files[r], nullptr);
        if (finish(r, row)) break;
    }
    return report;
}

void DeleteSubfoldersOf(const QString &folderRow, int flags, const RunSystem &system,
                        std::vector<PartlyTrashed> &partlyTrashed, const std::function<bool()> &stop)
{
    const QByteArray walked = FolderToWalk(folderRow, system.folderChecks);
    if (walked.isEmpty()) return;
    const QByteArray base = walked.endsWith('/') ? walked : walked + '/';
    std::vector<DirEntry> entries;
    if (!ListDirectory(base, entries, StatMode::KindOnly)) return;
    const FilesInUse inUse = FilesInUse::gather();
    const PackageFiles packages = PackageFiles::load(system.packageDatabase);
    const FileOpEnv env{system.trash, &inUse, &packages, &partlyTrashed};
    const TrashBatch trashBatch(system.trash);
    FileDeleter deleter(flags, env); // the folder row stays open for all its sub-folders
    for (const DirEntry &e : entries) {
        if (stop && stop()) return;
        if (e.kind == EntryKind::Directory) deleter.remove(base + e.name);
    }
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
