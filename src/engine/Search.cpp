#include "engine/Search.h"

#include "platform/DirList.h"

#include <QFile>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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
    // Which patterns a name can match by its last character alone: a pattern that ends in a
    // plain character (not "*", "?" nor the ".*" ending) takes only names ending in it. Bit k
    // stands for pattern k; with more than 64 patterns every name is tried against every one.
    bool useMasks = false;
    quint64 anyEnding = 0;            // patterns that take names of any ending
    quint64 byAsciiEnding[128] = {};  // ... and those that need this (folded) ending
    std::vector<std::pair<char32_t, int>> otherEndings; // (folded ending, pattern) beyond ASCII
    quint64 maskFor(char32_t last) const
    {
        quint64 m = anyEnding;
        if (last < 128) return m | byAsciiEnding[last];
        for (const auto &e : otherEndings)
            if (e.first == last) m |= quint64(1) << e.second;
        return m;
    }
    std::vector<FoldedName> fixedNames;
    std::vector<FoldedName> userNames;
    quint64 startDevice = 0;
    quint32 user = quint32(::geteuid());
    // Files found while the package database is still being read, in the order found; they
    // are handed on, in that order, once it is read.
    std::vector<FoundFile> held;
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

// Hands one found file on, unless the package manager owns it.
void deliver(SearchContext &ctx, SearchHost &host, const FoundFile &found)
{
    const QByteArray path = found.folder + found.name;
    if (ctx.Packages && ctx.Packages->contains(path)) return;
    if (ctx.DeleteNow && host.DeleteFile(path, found.id)) return;
    ctx.ByteCount += double(found.size);
    host.AddFoundFile(found);
}

// Hands on the files held back for the package database (waiting for it when `wait`).
void deliverHeld(SearchContext &ctx, SearchHost &host, Compiled &c, bool wait)
{
    if (c.held.empty() || (!wait && !ctx.Packages->ready())) return;
    for (const FoundFile &f : c.held) deliver(ctx, host, f);
    c.held.clear();
    c.held.shrink_to_fit();
}

void searchFolderFiles(SearchContext &ctx, SearchHost &host, Compiled &c, const QByteArray &folder,
                       const FlatListing &listing, int dirfd, bool &stopped)
{
    deliverHeld(ctx, host, c, false);
    host.ProcessEvents();
    host.SetStatusFolder(folder);

    // Fold each file name once, into one buffer; every pattern is matched in memory.
    quint64 inFolder = 0; // the patterns some name here may match
    thread_local FoldedName folded;
    thread_local std::vector<std::pair<size_t, size_t>> spans; // (start, length) in `folded`
    thread_local std::vector<size_t> files;                    // entry index of each span
    thread_local std::vector<quint64> masks;                   // the patterns each name may match
    folded.clear();
    spans.clear();
    files.clear();
    masks.clear();
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        const FlatListing::Entry &e = listing.entries[i];
        if (e.kind != EntryKind::File) continue;
        const size_t start = folded.size();
        FoldNameAppend(listing.data(i), e.length, folded);
        spans.emplace_back(start, folded.size() - start);
        files.push_back(i);
        if (c.useMasks) {
            const quint64 m = folded.size() > start ? c.maskFor(folded.back()) : c.anyEnding;
            masks.push_back(m);
            inFolder |= m;
        }
    }
    if (files.empty()) return;
    const bool inTemp = !ctx.TempDir.isEmpty() && folder == ctx.TempDir;
    const bool shared = (listing.mode & S_ISVTX) != 0; // another user's files here are theirs
    for (size_t k = 0; k < c.patterns.size(); ++k) {
        const CompiledPattern &p = c.patterns[k];
        const quint64 bit = quint64(1) << (k & 63);
        if (c.useMasks && !(inFolder & bit)) continue; // no name here ends as it needs
        for (size_t f = 0; f < files.size(); ++f) {
            if (c.useMasks && !(masks[f] & bit)) continue;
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
            FoundFile found{folder, entryName, quint64(st.st_size), qint64(st.st_mtim.tv_sec),
                            {quint64(st.st_dev), quint64(st.st_ino)}, p.reason};
            // While the package database is being read, a listing walk goes on and holds its
            // finds back; a deleting walk waits for it (in deliver).
            if (ctx.Packages && !ctx.DeleteNow && (!c.held.empty() || !ctx.Packages->ready())) {
                c.held.push_back(std::move(found));
                continue;
            }
            deliver(ctx, host, found);
        }
    }
}

// What the reading of the tree hands to the matching, in the walk's order: a folder listed
// (its descriptor stays open for examining its files until the walk leaves it), a sub-folder
// about to be entered, and the walk leaving the folder last entered.
class WalkSink {
public:
    virtual ~WalkSink() = default;
    // `base` ends in "/"; `fd` is the folder's own descriptor, closed at its leave().
    // False: the walk is over (stopped).
    virtual bool folder(const QByteArray &base, FlatListing &listing, int fd) = 0;
    virtual bool enter(const QByteArray &path) = 0;
    virtual void leave() = 0;
};

// Reads the tree depth first: each folder once, its sub-folders in listing order, every rule
// about which folders are entered applied here (the start folder's file system only, no mount
// point, no trash folder, in a shared folder only the user's own). It knows nothing of names
// and patterns, so that it can run ahead of the matching on a thread of its own. Folder
// descriptors stay open down the tree, so each sub-folder is opened relative to its parent;
// past a great depth it opens by path instead, to stay within the descriptor limit.
class TreeReader {
public:
    TreeReader(const SearchContext &ctx, quint32 user) : m_homeTrash(ctx.HomeTrash), m_mountPoints(ctx.MountPoints), m_user(user) {}
    void read(const QByteArray &start, WalkSink &sink)
    {
        const QByteArray base = start.endsWith('/') ? start : start + '/';
        readFolder(AT_FDCWD, base, base, 0, sink);
    }

private:
    // False when the sink ended the walk.
    bool readFolder(int parentFd, const QByteArray &name, const QByteArray &base, int depth, WalkSink &sink)
    {
        FlatListing listing;
        int fd = -1;
        // Below the start folder, a mount (a bind mount of the same device included) is not entered.
        if (!ListDirectoryFlatAt(parentFd, parentFd == AT_FDCWD ? base.constData() : name.constData(), listing, fd,
                                 depth > 0))
            return true;
        if (m_startDevice == 0) {
            m_startDevice = listing.device; // the start folder's file system
        } else if (listing.device != m_startDevice) {
            ::close(fd); // another file system
            return true;
        }
        const bool shared = (listing.mode & S_ISVTX) != 0;
        // The sub-folders first, the listing then goes to the sink (which may keep it).
        std::vector<size_t> subs;
        for (size_t i = 0; i < listing.entries.size(); ++i)
            if (listing.entries[i].kind == EntryKind::Directory) subs.push_back(i);
        std::vector<QByteArray> subNames;
        subNames.reserve(subs.size());
        for (size_t i : subs) subNames.push_back(listing.name(i));
        if (!sink.folder(base, listing, fd)) return false;
        // Trash folders live at the top of a volume; the walk reaches no other volume's top.
        int atVolumeTop = -1; // unknown until a trash name is met
        constexpr int kMaxOpenDepth = 256;
        for (const QByteArray &sub : subNames) {
            const QByteArray path = base + sub;
            if (path == m_homeTrash) continue;
            if (IsTrashFolderName(sub)) {
                if (atVolumeTop < 0) atVolumeTop = depth == 0 && IsMountPointAt(fd, QByteArray()) ? 1 : 0;
                if (atVolumeTop) continue;
            }
            if (m_mountPoints.count(path)) continue;
            if (shared) {
                struct stat st;
                if (::fstatat(fd, sub.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != m_user) continue;
            }
            if (!sink.enter(path)) return false;
            const bool goOn = readFolder(depth < kMaxOpenDepth ? fd : AT_FDCWD, sub, path + '/', depth + 1, sink);
            sink.leave();
            if (!goOn) return false;
        }
        return true;
    }

    const QByteArray m_homeTrash;
    const std::set<QByteArray> m_mountPoints;
    const quint32 m_user;
    quint64 m_startDevice = 0;
};

// Matches each folder as it is read, on the same thread.
class MatchingSink : public WalkSink {
public:
    MatchingSink(SearchContext &ctx, SearchHost &host, Compiled &c) : m_ctx(ctx), m_host(host), m_c(c) {}
    ~MatchingSink() override
    {
        for (int fd : m_fds)
            if (fd >= 0) ::close(fd);
    }
    bool folder(const QByteArray &base, FlatListing &listing, int fd) override
    {
        m_fds.back() = fd;
        bool stopped = false;
        searchFolderFiles(m_ctx, m_host, m_c, base, listing, fd, stopped);
        return !stopped;
    }
    bool enter(const QByteArray &path) override
    {
        if (m_host.StopRequested()) return false;
        m_ctx.Folder = path;
        m_fds.push_back(-1);
        return true;
    }
    void leave() override
    {
        if (m_fds.back() >= 0) ::close(m_fds.back());
        m_fds.pop_back();
        ++m_ctx.FolderCount;
    }
    // Leaves every folder still entered, as the walk does when it stops.
    void unwind()
    {
        while (m_fds.size() > 1) leave();
    }

private:
    SearchContext &m_ctx;
    SearchHost &m_host;
    Compiled &m_c;
    std::vector<int> m_fds{-1}; // the descriptor of each folder entered and not left (-1: none)
};

// Hands what the reader thread reads to the matching thread, in order, a batch at a time. The
// reader runs at most kAhead steps ahead (each listed folder holds a descriptor until it is
// left); once the matching stops, the reader is told to give up.
class ReadAheadQueue : public WalkSink {
public:
    struct Step {
        enum Kind : quint8 { Folder, Enter, Leave } kind = Folder;
        int fd = -1;
        QByteArray path; // Folder: its base; Enter: the sub-folder
        FlatListing listing;
    };
    // Reader side.
    bool folder(const QByteArray &base, FlatListing &listing, int fd) override
    {
        Step s;
        s.kind = Step::Folder;
        s.fd = fd;
        s.path = base;
        s.listing = std::move(listing);
        return push(std::move(s));
    }
    bool enter(const QByteArray &path) override
    {
        Step s;
        s.kind = Step::Enter;
        s.path = path;
        return push(std::move(s));
    }
    void leave() override
    {
        Step s;
        s.kind = Step::Leave;
        push(std::move(s));
    }
    void finish()
    {
        publish();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_cv.notify_all();
    }
    // Matching side: the next batch (empty when the reading is over).
    void take(std::vector<Step> &out)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // What was matched goes back to the reader to be freed there: memory is given back
        // in the thread that took it, so the two threads never wait on each other's heap.
        if (m_spent.empty()) m_spent.swap(out);
        else {
            for (Step &x : out) m_spent.push_back(std::move(x));
            out.clear();
        }
        ++m_takerWaiting;
        m_cv.wait(lock, [&] { return !m_shared.empty() || m_done; });
        --m_takerWaiting;
        out.swap(m_shared);
        if (m_readerWaiting) m_cv.notify_all(); // room for the reader
    }
    // Matching side: the walk is over; the reader gives up at its next step.
    void abandon()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        m_cv.notify_all();
    }
    bool abandoned() const { return m_abandonedSeen; }

private:
    // Published 32 folders at a time, so that the matching, which is quicker, wakes once per
    // batch rather than once per folder; at most about 128 folders (open descriptors) wait.
    static constexpr size_t kBatchFolders = 32;
    static constexpr size_t kAhead = 384; // steps: a folder is about three (listed, entered, left)
    bool push(Step &&s)
    {
        m_localFolders += s.kind == Step::Folder;
        m_local.push_back(std::move(s));
        if (m_localFolders >= kBatchFolders) publish();
        return !m_abandonedSeen;
    }
    void publish()
    {
        if (m_local.empty()) return;
        m_localFolders = 0;
        std::vector<Step> spent; // freed here, after the lock is given up
        std::unique_lock<std::mutex> lock(m_mutex);
        spent.swap(m_spent);
        ++m_readerWaiting;
        m_cv.wait(lock, [&] { return m_shared.size() < kAhead || m_abandoned; });
        --m_readerWaiting;
        m_abandonedSeen = m_abandoned;
        if (m_shared.empty()) m_shared.swap(m_local);
        else {
            for (Step &x : m_local) m_shared.push_back(std::move(x));
            m_local.clear();
        }
        if (m_takerWaiting) m_cv.notify_all();
        lock.unlock();
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Step> m_shared; // published, not yet taken
    bool m_done = false, m_abandoned = false;
    int m_takerWaiting = 0, m_readerWaiting = 0; // who sleeps on m_cv: only they are woken
    std::vector<Step> m_local;   // the reader's own, not yet published
    std::vector<Step> m_spent;   // matched, to be freed by the reader
    size_t m_localFolders = 0;   // listed folders among them
    bool m_abandonedSeen = false; // the reader's copy of m_abandoned
};

// Reads ahead on a second thread while this one matches, in the same order. False, before
// anything is read, when no thread can be started.
bool walkReadingAhead(SearchContext &ctx, SearchHost &host, Compiled &c, const QByteArray &start)
{
    ReadAheadQueue queue;
    TreeReader reader(ctx, c.user);
    std::thread thread;
    try {
        thread = std::thread([&] {
            reader.read(start, queue);
            queue.finish();
        });
    } catch (const std::system_error &) {
        return false;
    }
    MatchingSink match(ctx, host, c);
    std::vector<ReadAheadQueue::Step> batch;
    bool over = false;
    std::vector<int> leftOpen; // descriptors of folders read but not matched (after a stop)
    while (true) {
        queue.take(batch);
        if (batch.empty()) break;
        for (ReadAheadQueue::Step &s : batch) {
            if (over) {
                if (s.kind == ReadAheadQueue::Step::Folder && s.fd >= 0) leftOpen.push_back(s.fd);
                continue;
            }
            switch (s.kind) {
            case ReadAheadQueue::Step::Folder:
                over = !match.folder(s.path, s.listing, s.fd);
                break;
            case ReadAheadQueue::Step::Enter:
                over = !match.enter(s.path);
                break;
            case ReadAheadQueue::Step::Leave:
                match.leave();
                break;
            }
            if (over) {
                queue.abandon();
                match.unwind();
            }
        }
    }
    thread.join();
    for (int fd : leftOpen) ::close(fd);
    return true;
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
    c.useMasks = c.patterns.size() <= 64;
    for (size_t k = 0; c.useMasks && k < c.patterns.size(); ++k) {
        const FoldedName f = FoldText(ctx.Patterns[int(k)]);
        const size_t n = f.size();
        const bool dotStarEnd = n >= 2 && f[n - 2] == U'.' && f[n - 1] == U'*';
        const quint64 bit = quint64(1) << k;
        if (n == 0 || f.back() == U'*' || f.back() == U'?' || dotStarEnd) c.anyEnding |= bit;
        else if (f.back() < 128) c.byAsciiEnding[f.back()] |= bit;
        else c.otherEndings.emplace_back(f.back(), int(k));
    }
    for (const QString &n : ctx.FixedProtectedNames) c.fixedNames.push_back(FoldText(n));
    for (const QString &n : ctx.UserProtectedNames) c.userNames.push_back(FoldText(n));
    const QByteArray start = ctx.Folder;
    // Without a second thread to be had, the walk reads and matches in turn.
    if (!ctx.ReadAhead || !walkReadingAhead(ctx, host, c, start)) {
        TreeReader reader(ctx, c.user);
        MatchingSink match(ctx, host, c);
        reader.read(start, match);
    }
    deliverHeld(ctx, host, c, true); // a stopped walk keeps what it found, too
}

} // namespace ruzadi
