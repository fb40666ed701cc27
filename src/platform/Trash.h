#pragma once
// The desktop trash, after the freedesktop.org Trash specification 1.0: the home trash for
// files on the home's device, $topdir/.Trash/$uid or $topdir/.Trash-$uid on other volumes, a
// copy into the home trash when a volume cannot host one.
#include <QByteArray>
#include <QList>
#include <functional>

namespace ruzadi {

class TrashService {
public:
    virtual ~TrashService() = default;
    // Moves `name` in the folder `dirfd` (whose absolute path is `fullPath`) into a trash.
    // False when it could not; then nothing was changed.
    virtual bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath) = 0;
    // Items in every trash (the home trash and those of the listed drives).
    virtual qint64 count() = 0;
    // Empties every trash.
    virtual void emptyAll() = 0;
};

class FreedesktopTrash : public TrashService {
public:
    // `dataHome`: $XDG_DATA_HOME. `topdirs`: the mount points of the listed drives, asked
    // each time (volume trashes live there).
    FreedesktopTrash(const QByteArray &dataHome, std::function<QList<QByteArray>()> topdirs);

    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &fullPath) override;
    qint64 count() override;
    void emptyAll() override;

    QByteArray homeTrash() const { return m_dataHome + "/Trash"; }
    // Every trash folder that exists now.
    QList<QByteArray> trashFolders() const;

    // The percent-encoded form of a path for the Path= key.
    static QByteArray EncodePath(const QByteArray &path);

private:
    // Opens (creating when asked) the trash folder `dir` with files/ and info/ in it.
    bool moveInto(const QByteArray &trashDir, int dirfd, const QByteArray &name, const QByteArray &pathForInfo,
                  bool copyAcross);
    QByteArray volumeTrash(const QByteArray &topdir, bool create) const;

    QByteArray m_dataHome;
    std::function<QList<QByteArray>()> m_topdirs;
};

} // namespace ruzadi
