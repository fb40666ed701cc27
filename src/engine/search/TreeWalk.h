// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walk of a search: which folders it enters and in what order, and how it hands each
// folder to the matching. It knows nothing of names and patterns. Internal to engine/search/.
#include "engine/search/Search.h"
#include "platform/DirList.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"

#include <QByteArray>
#include <set>
#include <vector>

namespace ruzadi::search {

class FolderPrefetch;
class ReadPace;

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
};

// Folders are listed ahead only down to this depth: each level of the walk can hold a
// descriptor or two for it, and the walk's own stay well within the process's limit.
constexpr int kMaxAheadDepth = 64;

// The rules about which sub-folders the walk enters, apart from the file system found there:
// never the home trash, no trash folder at the top of a volume, no mount point, and only a
// folder the user may enter (MayEnterFolder: the user's own, or root's that no one else can
// change). That last rule is applied to the folder opened, before it is read
// (ListDirectoryFlatAt with the user), never to a name looked up before.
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
        return mountPoints.count(path) == 0;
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
            return StatAt(parentFd, name, st) && S_ISDIR(st.st_mode) && st.st_uid == user;
        }
        default: return true;
        }
    }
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
    void read(int startFd, const QByteArray &start, WalkSink &sink);

private:
    // False when the sink ended the walk.
    bool readFolder(int parentFd, const QByteArray &name, const QByteArray &base, int depth, WalkSink &sink);
    // Lists `name` in `parentFd` itself; `err` is errno when it cannot.
    bool listOwn(int parentFd, const QByteArray &name, int depth, FlatListing &listing, int &fd, int &err);

    const EntryRules &m_rules;
    FolderPrefetch *const m_prefetch;
    ReadPace *const m_pace;
    quint64 m_startDevice = 0;
    FolderKey m_key; // the folder being read
};

} // namespace ruzadi::search
