// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/ReadAhead.h"

#include "engine/search/Matching.h"
#include "engine/search/Search.h"

namespace ruzadi::search {

namespace {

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

} // namespace

bool WalkReadingAhead(SearchContext &ctx, SearchHost &host, Compiled &c, int startFd, const QByteArray &start)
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
    for (int fd : leftOpen) CloseFolder(fd);
    return true;
}

} // namespace ruzadi::search
