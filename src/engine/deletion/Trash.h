// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop trash, after the freedesktop.org Trash specification 1.0: the home trash for
// files on the home's device, $topdir/.Trash/$uid or $topdir/.Trash-$uid on other volumes, a
// copy into the home trash when a volume cannot host one.
//
// A trash folder is used only when it, its files/ and its info/ are real folders (no link),
// owned by the user and on the trash's own file system; every step inside is taken relative to
// folders opened that way. Emptying never follows a link and never enters a mount point.
#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

struct stat;

namespace ruzadi {

// What happened to an item that had to be copied into the home trash and whose original
// could then be deleted only in part: the whole copy stays in the trash (at `copyPath`) and
// what could not be deleted stays where it was.
struct TrashOutcome {
    bool partly = false;
    QByteArray copyPath;
};

// An item in a trash, as its info file tells it.
struct TrashedItem {
    QByteArray original;     // where it was, as bytes: the info file's Path= decoded (a volume
                             // trash's relative path joined to its drive's top folder); empty
                             // when its info file is missing or says nothing of it
    QByteArray deletionDate; // DeletionDate= as written (local time, "2026-12-17T22:05:00"), or empty
    quint64 size = 0;        // bytes of its regular files (a folder: everything below it)
    QByteArray trashed;      // the item itself, in the trash's files/
};

class TrashService {
public:
    virtual ~TrashService() = default;
    // Moves `name` in the folder `dirfd` (whose absolute path is `fullPath`) into a trash.
    // False (errno set) when it could not; then nothing was changed, unless `outcome` says
    // `partly`.
    virtual bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath,
                             TrashOutcome *outcome = nullptr) = 0;
    // Items in every trash (the home trash and those of the listed drives).
    virtual qint64 count() = 0;
    // Empties every trash: each item goes under the rules of every deletion (only the user's own,
    // nothing in use, no link followed, no mount crossed); an item that stays keeps its info file.
    virtual void emptyAll() = 0;
    // The items count() counts, trash by trash, each in the order of its files/ folder. A trash
    // that keeps no such record gives none.
    virtual std::vector<TrashedItem> items() { return {}; }

    // Between beginBatch() and endBatch(), what the moves learn of the trash folders (found,
    // opened and checked) is kept for the moves that follow, as for the rows of one deletion.
    // Not nested. A trash that keeps nothing ignores them.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// A batch of moves for the life of this object (nothing when `trash` is null).
class TrashBatch {
public:
    explicit TrashBatch(TrashService *trash) : m_trash(trash)
    {
        if (m_trash) m_trash->beginBatch();
    }
    ~TrashBatch()
    {
        if (m_trash) m_trash->endBatch();
    }
    TrashBatch(const TrashBatch &) = delete;
    TrashBatch &operator=(const TrashBatch &) = delete;

private:
    TrashService *m_trash;
};

class FreedesktopTrash : public TrashService {
public:
    // `dataHome`: $XDG_DATA_HOME. `topdirs`: the mount points of the listed drives, asked
    // each time (volume trashes live there).
    FreedesktopTrash(const QByteArray &dataHome, std::function<QList<QByteArray>()> topdirs);
    ~FreedesktopTrash() override;

    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath,
                     TrashOutcome *outcome = nullptr) override;
    qint64 count() override;
    void emptyAll() override;
    std::vector<TrashedItem> items() override;
    // In a batch, the home trash and each volume's trash are opened and checked at their first
    // use and held open; $XDG_DATA_HOME's device and the drives' top folders are asked once.
    void beginBatch() override;
    void endBatch() override;

    QByteArray homeTrash() const { return m_dataHome + "/Trash"; }

    // The Path= form of a path: its bytes percent-encoded (every byte outside the unreserved
    // characters and "/"), so that any name, UTF-8 or not, comes back byte for byte.
    static QByteArray EncodePath(const QByteArray &path);
    // The bytes of a Path= value (the reverse of EncodePath; any %XX is decoded).
    static QByteArray DecodePath(const QByteArray &encoded);
    // The name an item called `name` gets in files/ at its `attempt`-th try (1, 2, ...): the
    // name itself, then "name.2", ...; shortened (keeping a short extension and whole UTF-8
    // characters) where the info file's name "<name>.trashinfo" would exceed 255 bytes.
    static QByteArray TrashNameFor(const QByteArray &name, int attempt);

private:
    struct Opened;
    struct Batch;
    bool openHome(Opened &t, bool create) const;
    bool openVolume(const QByteArray &topdir, Opened &t, bool create) const;
    // Every trash usable now, opened.
    void forEachTrash(const std::function<void(Opened &)> &fn) const;
    bool moveInto(Opened &t, int dirfd, const QByteArray &name, const struct stat &st, const QByteArray &pathForInfo,
                  bool copyAcross, TrashOutcome *outcome);
    // The home trash, opened (and made) for a move: the batch's when one runs, else `own`.
    Opened *homeForMove(Opened &own);
    // The volume trash at `topdir` for a move, likewise.
    Opened *volumeForMove(const QByteArray &topdir, Opened &own);
    // The text of DeletionDate= for now, made anew only when the second changes.
    const QByteArray &deletionDate();

    QByteArray m_dataHome;
    std::function<QList<QByteArray>()> m_topdirs;
    std::unique_ptr<Batch> m_batch;
    qint64 m_dateSecond = -1;
    QByteArray m_dateText;
};

} // namespace ruzadi
