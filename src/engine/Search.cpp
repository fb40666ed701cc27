// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Search.h"

#include "platform/DirList.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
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
            if (st.st_uid != c.user) continue; // another's file is theirs, wherever it is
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
    // The folder entered last (`path`, without a trailing "/") could not be read (`err`).
    virtual bool unreadable(const QByteArray &path, int err) = 0;
    // Waits until everything handed on so far has been matched (the descriptors of the folders
    // read ahead and left are closed by then).
    virtual void drain() = 0;
};

// Folders are listed ahead only down to this depth: each level of the walk can hold a
// descriptor or two for it, and the walk's own stay well within the process's limit.
constexpr int kMaxAheadDepth = 64;

// The rules about which sub-folders the walk enters, apart from the file system found there:
// never the home trash, no trash folder at the top of a volume, no mount point, and only a
// folder the user may enter (MayEnterFolder: the user's own, or root's that no one else can
// change). The folder is looked at again once it is open (the listing's owner and mode).
struct EntryRules {
    QByteArray homeTrash;
    std::set<QByteArray> mountPoints;
    quint32 user = 0;
    // `sub` of the folder open as `fd` (at `depth`), whose path is `path`. `atVolumeTop` is -1
    // until a trash name needs it, then whether that folder is the top of a volume.
    bool mayEnter(int fd, const QByteArray &path, const QByteArray &sub, int depth, int &atVolumeTop) const
    {
        if (path == homeTrash) return false;
        if (IsTrashFolderName(sub)) {
            // Trash folders live at the top of a volume; the walk reaches no other volume's top.
            if (atVolumeTop < 0) atVolumeTop = depth == 0 && IsMountPointAt(fd, QByteArray()) ? 1 : 0;
            if (atVolumeTop) return false;
        }
        if (mountPoints.count(path)) return false;
        struct stat st;
        return ::fstatat(fd, sub.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && MayEnterFolder(st, uid_t(user));
    }
    // Whether the folder a listing was read from is one the walk may be in.
    bool mayBeIn(const FlatListing &listing) const
    {
        struct stat st {};
        st.st_mode = mode_t(listing.mode);
        st.st_uid = uid_t(listing.uid);
        return MayEnterFolder(st, uid_t(user));
    }
    // Whether the failure `err` to read `name` in the folder open as `parentFd` is told: not
    // for a folder gone, a link in its place, another file system, nor for no permission on a
    // folder that is not the user's (theirs, passed over as their files are).
    bool counts(int parentFd, const char *name, int err) const
    {
        switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case EXDEV: return false;
        case EACCES: {
            struct stat st;
            return ::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user;
        }
        default: return true;
        }
    }
};

// Whether folder reads wait on the disk. Each slow read counts up, each quick one down: a
// lone slow read (the thread was preempted, a huge folder) does not say so, a few close
// together do, and a run of quick ones says the folders come from memory again. Told by
// both threads that read folders.
class ReadPace {
public:
    void note(std::chrono::steady_clock::duration took, size_t entries)
    {
        const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
        // From memory a folder lists in a few microseconds plus a little per entry; from the
        // disk every read waits for at least one block.
        if (micros > kSlowMicros + (long long)(entries / 8)) {
            if (m_score.load(std::memory_order_relaxed) < kMaxScore) m_score.fetch_add(kSlowWeight, std::memory_order_relaxed);
        } else if (m_score.load(std::memory_order_relaxed) > 0) {
            m_score.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    bool slow() const { return m_score.load(std::memory_order_relaxed) >= 2 * kSlowWeight; }

private:
    static constexpr long long kSlowMicros = 150;
    static constexpr int kSlowWeight = 8, kMaxScore = 64;
    std::atomic<int> m_score{0};
};

// Where a folder stands in the walk: the listing index of each sub-folder taken from the start
// folder down to it. Keys sort in the order the walk visits folders (depth first).
using FolderKey = std::vector<quint32>;

struct ListedFolder {
    bool ok = false;
    int err = 0;        // errno when not ok
    bool retry = false; // not listed for want of descriptors or memory: the walk tries itself
    FlatListing listing;
    int fd = -1; // the folder's descriptor when ok, owned by whoever takes it
};

// Lists, on threads of its own, the folders the walk asked for, soonest needed first, so that
// more reads wait on the disk beside the walk's own. Each listing is taken by the walk when
// it gets to that folder (or read by the walk itself when nobody has started it). The
// sub-folders of a folder listed here are asked for here too, under the same rules, while
// reads are slow. At most kMaxListed listings (and their descriptors) wait to be taken.
class FolderPrefetch {
public:
    FolderPrefetch(const EntryRules &rules, ReadPace &pace, bool always) : m_rules(rules), m_pace(pace), m_always(always) {}
    ~FolderPrefetch() { stop(); }
    FolderPrefetch(const FolderPrefetch &) = delete;
    FolderPrefetch &operator=(const FolderPrefetch &) = delete;

    // Whether sub-folders are to be asked for now.
    bool wanted() const { return !m_broken && (m_always || m_pace.slow()); }

    // Walk side: the sub-folders `subs` (listing index, name) of the folder `key`, open as `fd`
    // at `base` (ends in "/") and `depth`, on the device `device`.
    void request(const FolderKey &key, int fd, const QByteArray &base, int depth, quint64 device,
                 const std::vector<std::pair<quint32, QByteArray>> &subs)
    {
        if (subs.empty() || !start()) return;
        auto parent = std::make_shared<const SharedFd>(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
        if (parent->fd < 0) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_device = device;
        addJobs(key, parent, base, depth, subs);
        m_cv.notify_all();
    }

    // Walk side: the folder `key`, listed here (waiting while it is being listed): true. False
    // when it was not asked for or not started: the walk lists it itself.
    bool take(const FolderKey &key, ListedFolder &out)
    {
        if (!m_started) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        auto it = m_jobs.find(key);
        if (it == m_jobs.end()) return false;
        if (it->second.state == Job::Waiting) {
            m_jobs.erase(it);
            return false;
        }
        m_cv.wait(lock, [&] { return it->second.state == Job::Listed; });
        out = std::move(it->second.result);
        m_jobs.erase(it);
        --m_listed;
        m_cv.notify_all(); // room for another listing
        return !out.retry;
    }

    // Walk side: the folder `key` is not entered; neither is anything below it.
    void drop(const FolderKey &key)
    {
        if (!m_started) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_jobs.lower_bound(key);
        while (it != m_jobs.end() && it->first.size() >= key.size()
               && std::equal(key.begin(), key.end(), it->first.begin())) {
            if (it->second.state == Job::Reading) { // closed by the reading thread when done
                it->second.dropped = true;
                ++it;
                continue;
            }
            if (it->second.state == Job::Listed) {
                if (it->second.result.fd >= 0) ::close(it->second.result.fd);
                --m_listed;
            }
            it = m_jobs.erase(it);
        }
        m_cv.notify_all();
    }

    // Walk side: ends the threads and closes every listing not taken; nothing more is listed
    // here for this walk (the walk lists every folder itself).
    void giveUp()
    {
        stop();
        m_started = false;
        m_broken = true;
    }

    // Ends the thread; every listing not taken is closed.
    void stop()
    {
        if (!m_threads.empty()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
                m_cv.notify_all();
            }
            for (std::thread &t : m_threads) t.join();
            m_threads.clear();
        }
        for (auto &j : m_jobs)
            if (j.second.state == Job::Listed && j.second.result.fd >= 0) ::close(j.second.result.fd);
        m_jobs.clear();
        m_listed = 0;
    }

private:
    struct Job {
        std::shared_ptr<const SharedFd> parent; // the folder it is listed in (a descriptor of its own)
        QByteArray name;
        QByteArray base; // its own path, ending in "/"
        int depth = 0;
        enum State : quint8 { Waiting, Reading, Listed } state = Waiting;
        bool dropped = false;
        ListedFolder result;
    };
    static constexpr size_t kMaxListed = 64;
    // Two threads here and the walk's own: three reads wait on the disk at once (measured on a
    // cold tree: one thread here 0.92 of the walk alone, two 0.76, three 0.69).
    static constexpr int kThreads = 2;

    bool start()
    {
        if (m_started) return true;
        if (m_broken) return false;
        for (int i = 0; i < kThreads; ++i) {
            try {
                m_threads.emplace_back([this] { run(); });
            } catch (const std::system_error &) {
                break;
            }
        }
        m_broken = m_threads.empty();
        m_started = !m_broken;
        return m_started;
    }

    // Under the lock.
    void addJobs(const FolderKey &key, const std::shared_ptr<const SharedFd> &parent, const QByteArray &base, int depth,
                 const std::vector<std::pair<quint32, QByteArray>> &subs)
    {
        for (const auto &sub : subs) {
            FolderKey k = key;
            k.push_back(sub.first);
            Job j;
            j.parent = parent;
            j.name = sub.second;
            j.base = base + sub.second + '/';
            j.depth = depth + 1;
            m_jobs.emplace(std::move(k), std::move(j));
        }
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            auto next = m_jobs.end();
            // The walk lists the first folder waiting itself when it gets there; these threads
            // take the ones after it, so that their reads wait on the disk beside the walk's
            // (the first only when no other waits).
            m_cv.wait(lock, [&] {
                if (m_stop) return true;
                if (m_listed >= kMaxListed) return false;
                next = m_jobs.end();
                for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
                    if (it->second.state != Job::Waiting) continue;
                    const bool first = next == m_jobs.end();
                    next = it;
                    if (!first) break;
                }
                return next != m_jobs.end();
            });
            if (m_stop) return;
            const FolderKey key = next->first;
            Job &job = next->second;
            job.state = Job::Reading;
            const std::shared_ptr<const SharedFd> parent = job.parent;
            const QByteArray name = job.name, base = job.base;
            const int depth = job.depth;
            const quint64 device = m_device;
            lock.unlock();

            ListedFolder got;
            const auto t0 = std::chrono::steady_clock::now();
            got.ok = ListDirectoryFlatAt(parent->fd, name.constData(), got.listing, got.fd, true);
            got.err = got.ok ? 0 : errno;
            got.retry = !got.ok && (got.err == EMFILE || got.err == ENFILE || got.err == ENOMEM);
            m_pace.note(std::chrono::steady_clock::now() - t0, got.listing.entries.size());
            // Its sub-folders, while reads are slow, on the same terms as the walk asks for them.
            std::vector<std::pair<quint32, QByteArray>> subs;
            std::shared_ptr<const SharedFd> self;
            if (got.ok && got.listing.device == device && m_rules.mayBeIn(got.listing) && depth < kMaxAheadDepth
                && wanted()) {
                int atVolumeTop = 0; // below the start folder
                for (size_t i = 0; i < got.listing.entries.size(); ++i) {
                    if (got.listing.entries[i].kind != EntryKind::Directory) continue;
                    const QByteArray sub = got.listing.name(i);
                    if (m_rules.mayEnter(got.fd, base + sub, sub, depth, atVolumeTop)) subs.emplace_back(quint32(i), sub);
                }
                if (!subs.empty()) self = std::make_shared<const SharedFd>(::fcntl(got.fd, F_DUPFD_CLOEXEC, 0));
            }

            lock.lock();
            auto it = m_jobs.find(key);
            if (it == m_jobs.end() || it->second.dropped) {
                if (got.fd >= 0) ::close(got.fd);
                if (it != m_jobs.end()) m_jobs.erase(it);
                continue;
            }
            it->second.result = std::move(got);
            it->second.state = Job::Listed;
            it->second.parent.reset();
            ++m_listed;
            if (self && self->fd >= 0) addJobs(key, self, base, depth, subs);
            m_cv.notify_all();
        }
    }

    const EntryRules &m_rules;
    ReadPace &m_pace;
    const bool m_always;
    bool m_started = false, m_broken = false; // walk side only
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<FolderKey, Job> m_jobs;
    size_t m_listed = 0; // jobs listed and not taken
    quint64 m_device = 0;
    bool m_stop = false;
};

// Reads the tree depth first: each folder once, its sub-folders in listing order, every rule
// about which folders are entered applied here (the start folder's file system only, no mount
// point, no trash folder, only folders the user may enter). It knows nothing of names and
// patterns, so that it can run ahead of the matching on a thread of its own. Folder
// descriptors stay open down the tree, so each folder is opened relative to the one that
// holds it (the start relative to its own descriptor, opened without a link): no path is
// looked up again, and no link followed. With a FolderPrefetch, folders it asked for are
// taken from there when listed in time. A folder that cannot be read is told to the sink.
class TreeReader {
public:
    explicit TreeReader(const EntryRules &rules, FolderPrefetch *prefetch = nullptr, ReadPace *pace = nullptr)
        : m_rules(rules), m_prefetch(prefetch), m_pace(pace)
    {
    }
    // `startFd`: the start folder `start`, opened without a link (it stays the caller's).
    void read(int startFd, const QByteArray &start, WalkSink &sink)
    {
        const QByteArray base = start.endsWith('/') ? start : start + '/';
        m_key.clear();
        readFolder(startFd, ".", base, 0, sink);
    }

private:
    // False when the sink ended the walk.
    bool readFolder(int parentFd, const QByteArray &name, const QByteArray &base, int depth, WalkSink &sink)
    {
        FlatListing listing;
        int fd = -1;
        bool listed = false;
        int err = 0;
        ListedFolder ahead;
        const bool readAhead = depth > 0 && m_prefetch && m_prefetch->take(m_key, ahead);
        if (readAhead) {
            listing = std::move(ahead.listing);
            fd = ahead.fd;
            listed = ahead.ok;
            err = ahead.err;
        } else {
            listed = listOwn(parentFd, name, depth, listing, fd, err);
            if (!listed && (err == EMFILE || err == ENFILE || err == ENOMEM)) {
                // For want of descriptors or memory: once everything read ahead is matched and
                // let go, and nothing more is listed ahead, it is tried again, so that only what
                // a walk in turn would not read either is told.
                sink.drain();
                if (m_prefetch) m_prefetch->giveUp();
                listed = listOwn(parentFd, name, depth, listing, fd, err);
            }
        }
        if (!listed) {
            if (!m_rules.counts(parentFd, name.constData(), err)) return true;
            return sink.unreadable(base.size() > 1 ? base.chopped(1) : base, err);
        }
        if (!m_rules.mayBeIn(listing)) { // not the folder looked at before it was opened
            ::close(fd);
            if (m_prefetch) m_prefetch->drop(m_key);
            return true;
        }
        if (m_startDevice == 0) {
            m_startDevice = listing.device; // the start folder's file system
        } else if (listing.device != m_startDevice) {
            ::close(fd); // another file system
            if (m_prefetch) m_prefetch->drop(m_key);
            return true;
        }
        int atVolumeTop = -1; // unknown until a trash name is met
        // The sub-folders first, the listing then goes to the sink (which may keep it).
        std::vector<std::pair<quint32, QByteArray>> subs; // (listing index, name)
        for (size_t i = 0; i < listing.entries.size(); ++i)
            if (listing.entries[i].kind == EntryKind::Directory) subs.emplace_back(quint32(i), listing.name(i));
        // Those of a folder listed there were asked for there.
        if (m_prefetch && !readAhead && depth < kMaxAheadDepth && !subs.empty() && m_prefetch->wanted()) {
            std::vector<std::pair<quint32, QByteArray>> wanted;
            for (const auto &sub : subs)
                if (m_rules.mayEnter(fd, base + sub.second, sub.second, depth, atVolumeTop)) wanted.push_back(sub);
            m_prefetch->request(m_key, fd, base, depth, m_startDevice, wanted);
        }
        if (!sink.folder(base, listing, fd)) return false;
        for (const auto &sub : subs) {
            const QByteArray path = base + sub.second;
            m_key.push_back(sub.first);
            if (!m_rules.mayEnter(fd, path, sub.second, depth, atVolumeTop)) {
                if (m_prefetch) m_prefetch->drop(m_key);
                m_key.pop_back();
                continue;
            }
            if (!sink.enter(path)) return false;
            const bool goOn = readFolder(fd, sub.second, path + '/', depth + 1, sink);
            m_key.pop_back();
            sink.leave();
            if (!goOn) return false;
        }
        return true;
    }

    // Lists `name` in `parentFd` itself; `err` is errno when it cannot.
    bool listOwn(int parentFd, const QByteArray &name, int depth, FlatListing &listing, int &fd, int &err)
    {
        const auto t0 = m_pace ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        // Below the start folder, a mount (a bind mount of the same device included) is not entered.
        const bool ok = ListDirectoryFlatAt(parentFd, name.constData(), listing, fd, depth > 0);
        err = ok ? 0 : errno;
        if (m_pace) m_pace->note(std::chrono::steady_clock::now() - t0, listing.entries.size());
        return ok;
    }

    const EntryRules &m_rules;
    FolderPrefetch *const m_prefetch;
    ReadPace *const m_pace;
    quint64 m_startDevice = 0;
    FolderKey m_key; // the folder being read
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
    bool unreadable(const QByteArray &path, int err) override
    {
        ++m_ctx.UnreadableFolders;
        if (m_ctx.FirstUnreadable.size() < SearchContext::kKeptUnreadable) m_ctx.FirstUnreadable.push_back({path, err});
        return true;
    }
    void drain() override {} // matched as it is read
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
        enum Kind : quint8 { Folder, Enter, Leave, Unreadable } kind = Folder;
        int fd = -1;     // Folder: its descriptor; Unreadable: errno
        QByteArray path; // Folder: its base; Enter: the sub-folder; Unreadable: the folder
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
    bool unreadable(const QByteArray &path, int err) override
    {
        Step s;
        s.kind = Step::Unreadable;
        s.fd = err;
        s.path = path;
        return push(std::move(s));
    }
    // Reader side: hands on what it holds and waits until the matching has taken all of it
    // and come back for more (or has stopped).
    void drain() override
    {
        publish();
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_readerWaiting;
        m_cv.wait(lock, [&] { return (m_shared.empty() && m_takerWaiting > 0) || m_abandoned; });
        --m_readerWaiting;
        m_abandonedSeen = m_abandoned;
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
        if (m_readerWaiting && m_shared.empty()) m_cv.notify_all(); // a draining reader waits for this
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
bool walkReadingAhead(SearchContext &ctx, SearchHost &host, Compiled &c, int startFd, const QByteArray &start)
{
    ReadAheadQueue queue;
    ReadPace pace;
    const bool prefetching = ctx.PrefetchFolders != SearchContext::Prefetch::Never;
    const EntryRules rules{ctx.HomeTrash, ctx.MountPoints, c.user};
    FolderPrefetch prefetch(rules, pace, ctx.PrefetchFolders == SearchContext::Prefetch::Always);
    TreeReader reader(rules, prefetching ? &prefetch : nullptr, prefetching ? &pace : nullptr);
    std::thread thread;
    try {
        thread = std::thread([&] {
            reader.read(startFd, start, queue);
            prefetch.stop(); // what it listed and the walk did not take is closed now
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
            case ReadAheadQueue::Step::Unreadable:
                over = !match.unreadable(s.path, s.fd);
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
    ctx.StartError = 0;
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
    // From "/" to the start, one folder at a time: no link on the way, every folder one the
    // user may enter.
    const int startFd = OpenFolderNoLinks(start, uid_t(c.user));
    if (startFd < 0) {
        ctx.StartError = errno;
        return;
    }
    // Without a second thread to be had, the walk reads and matches in turn.
    if (!ctx.ReadAhead || !walkReadingAhead(ctx, host, c, startFd, start)) {
        const EntryRules rules{ctx.HomeTrash, ctx.MountPoints, c.user};
        TreeReader reader(rules);
        MatchingSink match(ctx, host, c);
        reader.read(startFd, start, match);
    }
    ::close(startFd);
    deliverHeld(ctx, host, c, true); // a stopped walk keeps what it found, too
}

} // namespace ruzadi
