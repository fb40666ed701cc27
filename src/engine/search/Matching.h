// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The matching of a search: which files of a folder are junk by the run's patterns and the
// rules that spare names, and how a found file is handed on (the package manager's files
// never; held back while the package list is still being read). Internal to engine/search/.
#include "engine/search/Search.h"
#include "engine/search/TreeWalk.h"

#include <vector>

namespace ruzadi::search {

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
    quint32 user = RunningUser();
    // Files found while the package database is still being read, in the order found; they
    // are handed on, in that order, once it is read.
    std::vector<FoundFile> held;
};

// The patterns and protected names of `ctx`, ready for matching.
Compiled CompileRules(const SearchContext &ctx);

// Hands on the files held back for the package database (waiting for it when `wait`).
void DeliverHeld(SearchContext &ctx, SearchHost &host, Compiled &c, bool wait);

// Matches the files of one folder (`folder` ends in "/", open as `dirfd`, listed in
// `listing`) against every pattern in order and hands on those taken. `stopped` is set when
// host.StopRequested() said so.
void MatchFolderFiles(SearchContext &ctx, SearchHost &host, Compiled &c, const QByteArray &folder,
                      const FlatListing &listing, int dirfd, bool &stopped);

// Matches each folder as it is read, on the same thread.
class MatchingSink : public WalkSink {
public:
    MatchingSink(SearchContext &ctx, SearchHost &host, Compiled &c) : m_ctx(ctx), m_host(host), m_c(c) {}
    ~MatchingSink() override
    {
        for (int fd : m_fds)
            if (fd >= 0) CloseFolder(fd);
    }
    bool folder(const QByteArray &base, FlatListing &listing, int fd) override
    {
        m_fds.back() = fd;
        bool stopped = false;
        MatchFolderFiles(m_ctx, m_host, m_c, base, listing, fd, stopped);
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
        if (m_fds.back() >= 0) CloseFolder(m_fds.back());
        m_fds.pop_back();
        ++m_ctx.FolderCount;
    }
    bool unreadable(const QByteArray &path, int err) override
    {
        ++m_ctx.UnreadableFolders;
        if (m_ctx.FirstUnreadable.size() < SearchContext::kKeptUnreadable) m_ctx.FirstUnreadable.push_back({path, err});
        return true;
    }

private:
    SearchContext &m_ctx;
    SearchHost &m_host;
    Compiled &m_c;
    std::vector<int> m_fds{-1}; // the descriptor of each folder entered and not left (-1: none)
};

} // namespace ruzadi::search
