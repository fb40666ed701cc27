// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/TreeWalk.h"

#include "engine/search/FolderPrefetch.h"
#include "engine/search/Search.h"

#include <cerrno>
#include <chrono>

namespace ruzadi::search {

void TreeReader::read(int startFd, const QByteArray &start, WalkSink &sink)
{
    const QByteArray base = start.endsWith('/') ? start : start + '/';
    m_key.clear();
    readFolder(startFd, ".", base, 0, sink);
}

bool TreeReader::readFolder(int parentFd, const QByteArray &name, const QByteArray &base, int depth, WalkSink &sink)
{
    FlatListing listing;
    int fd = -1;
    bool listed = false;
    int err = 0;
    ListedFolder ahead;
    const bool listedAhead = depth > 0 && m_prefetch && m_prefetch->take(m_key, ahead);
    if (listedAhead) {
        listing = std::move(ahead.listing);
        fd = ahead.fd;
        listed = ahead.ok;
        err = ahead.err;
    } else {
        listed = listOwn(parentFd, name, depth, listing, fd, err);
        if (!listed && m_prefetch && (err == EMFILE || err == ENFILE || err == ENOMEM)) {
            // For want of descriptors or memory: once everything listed ahead is let go, and
            // nothing more is listed ahead, it is tried again, so that only what a walk
            // without listing ahead would not read either is told.
            m_prefetch->giveUp();
            listed = listOwn(parentFd, name, depth, listing, fd, err);
        }
    }
    const QByteArray path = base.size() > 1 ? base.chopped(1) : base;
    if (!listed) {
        if (!m_rules.counts(parentFd, name.constData(), err)) return true;
        // Told as a folder entered that could not be read.
        if (depth > 0 && !sink.enter(path)) return false;
        const bool goOn = sink.unreadable(path, err);
        if (depth > 0) sink.leave();
        return goOn;
    }
    if (m_startDevice == 0) m_startDevice = listing.device; // the start folder's file system
    if (listing.device != m_startDevice) { // another file system: as if never met
        CloseFolder(fd);
        if (m_prefetch) m_prefetch->drop(m_key);
        return true;
    }
    if (depth > 0 && !sink.enter(path)) {
        CloseFolder(fd);
        if (m_prefetch) m_prefetch->drop(m_key);
        return false;
    }
    int atVolumeTop = -1; // unknown until a trash name is met
    // The sub-folders first, the listing then goes to the sink (which may keep it).
    std::vector<std::pair<quint32, QByteArray>> subs; // (listing index, name)
    for (size_t i = 0; i < listing.entries.size(); ++i)
        if (listing.entries[i].kind == EntryKind::Directory) subs.emplace_back(quint32(i), listing.name(i));
    // Those of a folder listed there were asked for there.
    if (m_prefetch && !listedAhead && depth < kMaxAheadDepth && !subs.empty() && m_prefetch->wanted()) {
        std::vector<std::pair<quint32, QByteArray>> wanted;
        for (const auto &sub : subs)
            if (m_rules.mayEnter(fd, base + sub.second, sub.second, depth, atVolumeTop)) wanted.push_back(sub);
        m_prefetch->request(m_key, fd, base, depth, m_startDevice, wanted);
    }
    bool goOn = sink.folder(base, listing, fd);
    for (size_t i = 0; goOn && i < subs.size(); ++i) {
        const auto &sub = subs[i];
        const QByteArray subPath = base + sub.second;
        m_key.push_back(sub.first);
        if (m_rules.mayEnter(fd, subPath, sub.second, depth, atVolumeTop))
            goOn = readFolder(fd, sub.second, subPath + '/', depth + 1, sink);
        else if (m_prefetch)
            m_prefetch->drop(m_key);
        m_key.pop_back();
    }
    if (depth > 0) sink.leave();
    return goOn;
}

bool TreeReader::listOwn(int parentFd, const QByteArray &name, int depth, FlatListing &listing, int &fd, int &err)
{
    const auto t0 = m_pace ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    // Below the start folder, a mount (a bind mount of the same device included) is not entered.
    const bool ok = ListDirectoryFlatAt(parentFd, name.constData(), listing, fd, depth > 0, uid_t(m_rules.user));
    err = ok ? 0 : errno;
    if (m_pace) m_pace->note(std::chrono::steady_clock::now() - t0, listing.entries.size());
    return ok;
}

} // namespace ruzadi::search
