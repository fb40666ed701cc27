// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search engine: walks one folder tree and decides, file by file, what is junk.
// It knows nothing of drives, lists or settings; a run fills a SearchContext and calls
// SearchFolderTree once per start folder. Results go to a SearchHost.
#include "platform/fs/FileId.h"
#include "platform/PackageFiles.h"
#include "platform/Wildcard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

namespace ruzadi {

struct FoundFile {
    QByteArray folder; // ends in "/"; shared by every file of one folder
    QByteArray name;   // exact bytes
    quint64 size = 0;
    qint64 mtimeSecs = 0;
    FileId id;         // (device, inode) as listed
    quint32 reason = 0; // why it is listed: the index, in the run's ListReasons, of its pattern's reason
};

// What the engine reports to and asks of its caller.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    virtual void AddFoundFile(const FoundFile &file) = 0;
    // The folder now searched (for the status line: text 380 followed by the folder).
    virtual void SetStatusFolder(const QByteArray &folder) = 0;
    // A fixed point, once per folder: the window hands over what was found so far.
    virtual void ProcessEvents() = 0;
    virtual bool StopRequested() = 0;
    // Delete-while-searching: delete this file now; true when it is gone.
    virtual bool DeleteFile(const QByteArray &path, const FileId &id) = 0;
};

// A folder the walk met and could not read (EACCES on one of the user's own, EMFILE, EIO...).
struct UnreadableFolder {
    QByteArray path; // without a trailing "/" (but "/" itself)
    int err = 0;     // errno
};

struct SearchContext {
    QByteArray Root;    // the start folder of the current walk
    QByteArray Folder;  // the folder to search; the walk overwrites it as it descends
    long long FolderCount = 0; // sub-folders entered, over all walks of the run
    double ByteCount = 0;      // bytes of the files listed (or that resisted deletion)
    QStringList Patterns;
    // The reason of each pattern (an index into the run's ListReasons, see ListReason.h), in
    // the order of Patterns; a pattern without one gives its files reason 0.
    std::vector<quint32> PatternReasons;
    QStringList FixedProtectedNames;
    bool DeleteInTemp = false;
    QStringList UserProtectedNames;
    bool UseProtected = false;
    bool DeleteNow = false;
    QByteArray TempDir;            // ends in "/"
    QByteArray HomeTrash;          // $XDG_DATA_HOME/Trash: never entered
    const PackageFiles *Packages = nullptr; // files the package manager owns: never taken
    std::set<QByteArray> MountPoints; // folders where another file system starts: never entered
    // Two more threads may list the folders the walk will enter next, so that three reads wait
    // on the disk at once: only while reads wait on the disk (WhenSlow), always, or never.
    // What the walk sees is the same either way.
    enum class Prefetch { WhenSlow, Always, Never };
    Prefetch PrefetchFolders = Prefetch::WhenSlow;

    // What the walks could not do, told in the walk's order (the same with and without the
    // threads that list ahead).
    // errno when the last walk's start folder could not be opened without a link (ELOOP: a
    // link stands on its path; EPERM: a folder on the way, or the start itself, is not one
    // the user may enter; ENOENT...); 0 when it was opened and walked.
    int StartError = 0;
    // Folders below a start that could not be read, over all walks of the run; the first few
    // of them (at most kKeptUnreadable) with their errno.
    long long UnreadableFolders = 0;
    std::vector<UnreadableFolder> FirstUnreadable;
    static constexpr size_t kKeptUnreadable = 10;
};

// Walks ctx.Folder and every folder below it on the same file system: depth first, a
// folder's own files before its sub-folders, in listing order. The start folder is opened
// from "/" one component at a time without following a link (OpenFolderNoLinks), and every
// folder below it relative to the folder that holds it: no link is ever followed. When the
// start cannot be opened so, nothing is walked and ctx.StartError says why. For every pattern in order,
// the matching regular files in listing order are taken unless a rule spares them:
// - a fixed protected name (any pattern);
// - pattern exactly "*.*": taken (no other rule);
// - pattern "~*.*" (any case): a name whose last three characters are "TMP" (any case) is
//   spared, others go on to the next rule;
// - user-protected names (when UseProtected): spared, except directly in TempDir when
//   DeleteInTemp.
// Links, sockets, FIFOs and devices are never taken; links are never followed; mount points
// and trash folders (.Trash and .Trash-UID at the top of a volume, and HomeTrash) are never
// entered. Files the package manager owns (ctx.Packages) are never taken; while that set is
// still being read (PackageFiles::loadInBackground), a listing walk goes on and holds its finds
// back, handing them on in their order once it is read (at the latest when the walk ends), and a
// deleting walk waits for it at its first find.
// Own things only, root included: only regular files that the running user (geteuid) owns are
// taken, and only folders for which MayEnterFolder holds are entered, in every folder; the
// others are passed over without a word, as files that do not match are.
// A folder below the start that cannot be read is counted in ctx.UnreadableFolders (and kept
// among ctx.FirstUnreadable): EACCES on a folder of the user's own, EMFILE, ENFILE, ENOMEM,
// EIO, anything but a folder gone (ENOENT, ENOTDIR), a link in its place (ELOOP), another
// file system (EXDEV) or EACCES on a folder that is not the user's. For want of descriptors
// or memory the walk first lets go of everything it holds ahead and tries again, so that the
// count is the same with and without the threads that list ahead.
// Stops at the next test of host.StopRequested() (before each sub-folder and each file).
// Every call to `host` is made on the calling thread. When folder reads wait on the disk, two
// more threads list the sub-folders the walk will enter soonest, under the same rules, and
// hand each listing to the walk when it gets there (ctx.PrefetchFolders).
void SearchFolderTree(SearchContext &ctx, SearchHost &host);

// Whether a folder name marks a trash folder (".Trash", ".Trash-1000") when it stands at the
// top of a volume.
bool IsTrashFolderName(const QByteArray &name);

} // namespace ruzadi
