// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listing a search's folders ahead of its walk while folder reads wait on the disk: two threads
// list the folders the walk will enter soonest (FolderPrefetch), so that three reads wait on the
// disk at once. What the walk sees is the same either way. Internal to engine/search/.
#include "engine/search/TreeWalk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace ruzadi::search {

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
        auto parent = std::make_shared<const SharedFd>(DuplicateFolder(fd));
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
                if (it->second.result.fd >= 0) CloseFolder(it->second.result.fd);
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
            if (j.second.state == Job::Listed && j.second.result.fd >= 0) CloseFolder(j.second.result.fd);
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
            got.ok = ListDirectoryFlatAt(parent->fd, name.constData(), got.listing, got.fd, true, uid_t(m_rules.user));
            got.err = got.ok ? 0 : errno;
            got.retry = !got.ok && (got.err == EMFILE || got.err == ENFILE || got.err == ENOMEM);
            m_pace.note(std::chrono::steady_clock::now() - t0, got.listing.entries.size());
            // Its sub-folders, while reads are slow, on the same terms as the walk asks for them.
            std::vector<std::pair<quint32, QByteArray>> subs;
            std::shared_ptr<const SharedFd> self;
            if (got.ok && got.listing.device == device && depth < kMaxAheadDepth
                && wanted()) {
                int atVolumeTop = 0; // below the start folder
                for (size_t i = 0; i < got.listing.entries.size(); ++i) {
                    if (got.listing.entries[i].kind != EntryKind::Directory) continue;
                    const QByteArray sub = got.listing.name(i);
                    if (m_rules.mayEnter(got.fd, base + sub, sub, depth, atVolumeTop)) subs.emplace_back(quint32(i), sub);
                }
                if (!subs.empty()) self = std::make_shared<const SharedFd>(DuplicateFolder(got.fd));
            }

            lock.lock();
            auto it = m_jobs.find(key);
            if (it == m_jobs.end() || it->second.dropped) {
                if (got.fd >= 0) CloseFolder(got.fd);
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

} // namespace ruzadi::search
