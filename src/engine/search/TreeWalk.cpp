// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/TreeWalk.h"

#include "engine/search/ReadAhead.h"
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
        CloseFolder(fd);
        if (m_prefetch) m_prefetch->drop(m_key);
        return true;
    }
    if (m_startDevice == 0) {
        m_startDevice = listing.device; // the start folder's file system
    } else if (listing.device != m_startDevice) {
        CloseFolder(fd); // another file system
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

bool TreeReader::listOwn(int parentFd, const QByteArray &name, int depth, FlatListing &listing, int &fd, int &err)
{
    const auto t0 = m_pace ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    // Below the start folder, a mount (a bind mount of the same device included) is not entered.
    const bool ok = ListDirectoryFlatAt(parentFd, name.constData(), listing, fd, depth > 0);
    err = ok ? 0 : errno;
    if (m_pace) m_pace->note(std::chrono::steady_clock::now() - t0, listing.entries.size());
    return ok;
}

} // namespace ruzadi::search
