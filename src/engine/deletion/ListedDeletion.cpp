// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deletion/ListedDeletion.h"

#include "engine/deletion/Trash.h"
#include "platform/PackageFiles.h"
#include "platform/fs/FileCalls.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"

#include <QHash>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace ruzadi {

namespace {
bool namesNoFile(const ListedFile &f) { return f.path.isEmpty() || f.path.endsWith('/'); }

// What one deletion reads once, not per row: the files in use, the package manager's files and
// the trash folders (held for the batch); and the deleter that applies them.
struct OneDeletion {
    OneDeletion(int flags, const DeletionSystem &system, std::vector<PartlyTrashed> *partlyTrashed)
        : inUse(FilesInUse::gather()), packages(PackageFiles::load(system.packageDatabase)), trashBatch(system.trash),
          deleter(flags, FileOpEnv{system.trash, &inUse, &packages, partlyTrashed})
    {
    }
    const FilesInUse inUse;
    const PackageFiles packages;
    const TrashBatch trashBatch;
    Deleter deleter;
};
// The folder a row names its file in ("/" for a file at the top); empty when it names none.
QByteArray folderOf(const ListedFile &f)
{
    if (namesNoFile(f) || !f.path.startsWith('/')) return QByteArray();
    const qsizetype slash = f.path.lastIndexOf('/');
    return slash == 0 ? QByteArrayLiteral("/") : f.path.left(slash);
}

// The order the rows are taken in: folder after folder, in the order of each folder's first
// row, and the rows of one folder in the list's order; so that each folder is opened and
// checked once for all its rows, however the list mixes them. Only rows of other folders move
// ahead of a row, and deleting a file changes nothing another file's row depends on; but a row
// that names a folder holding other rows (or a folder above theirs) would take those rows with
// it, so then the list's own order is kept, and a folder goes after the rows inside it that
// are listed before it, as it would alone.
std::vector<size_t> deletionOrder(const std::vector<ListedFile> &files)
{
    std::vector<QByteArray> folders(files.size());
    QHash<QByteArray, size_t> group; // folder -> its place among the folders, by first row
    QSet<QByteArray> holding;        // every row's folder and every folder above it
    for (size_t r = 0; r < files.size(); ++r) {
        folders[r] = folderOf(files[r]);
        if (!group.contains(folders[r])) group.insert(folders[r], size_t(group.size()));
        for (QByteArray f = folders[r]; !f.isEmpty() && !holding.contains(f);) {
            holding.insert(f);
            const qsizetype slash = f.lastIndexOf('/');
            f = f == "/" ? QByteArray() : slash == 0 ? QByteArrayLiteral("/") : f.left(slash);
        }
    }
    std::vector<size_t> order(files.size());
    for (size_t r = 0; r < order.size(); ++r) order[r] = r;
    for (const ListedFile &f : files)
        if (holding.contains(f.path)) return order;
    std::vector<size_t> place(files.size());
    for (size_t r = 0; r < files.size(); ++r) place[r] = group.value(folders[r]);
    std::stable_sort(order.begin(), order.end(), [&place](size_t a, size_t b) { return place[a] < place[b]; });
    return order;
}

} // namespace

DeletionReport DeleteListedFiles(const std::vector<ListedFile> &files, int flags, const DeletionSystem &system,
                                 const std::function<bool(int done, int row)> &progress)
{
    DeletionReport report;
    report.failure.assign(files.size(), 0);
    report.gone.assign(files.size(), 0);
    OneDeletion one(flags, system, &report.partlyTrashed);
    Deleter &deleter = one.deleter;
    for (const size_t r : deletionOrder(files)) {
        const ListedFile &f = files[r];
        if (namesNoFile(f)) {
            report.failure[r] = EINVAL; // names no file: neither deleted nor gone
        } else {
            const bool known = f.id.first != 0 || f.id.second != 0;
            errno = 0;
            switch (deleter.remove(f.path, known ? &f.id : nullptr)) {
            case Outcome::Deleted:
                ++report.deleted;
                report.gone[r] = 1;
                break;
            case Outcome::Missing:
                report.gone[r] = 1;
                break;
            case Outcome::Refused:
                report.failure[r] = errno ? errno : EIO;
                break;
            }
        }
        if (progress && progress(report.deleted, int(r))) {
            report.stopped = true;
            break;
        }
    }
    return report;
}

int DeleteSubfoldersAt(const QByteArray &folder, int flags, const DeletionSystem &system,
                       std::vector<PartlyTrashed> &partlyTrashed, const std::function<bool()> &stop)
{
    const int fd = OpenFolderNoLinks(folder, kernel::EffectiveUser());
    if (fd < 0) return errno;
    std::vector<QByteArray> names;
    if (!NamesIn(fd, names)) {
        const int err = errno;
        kernel::CloseFd(fd);
        return err;
    }
    OneDeletion one(flags, system, &partlyTrashed);
    Deleter &deleter = one.deleter;
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    for (const QByteArray &name : names) {
        if (stop && stop()) break;
        struct stat st;
        if (kernel::StatAt(fd, name, st) != 0 || !S_ISDIR(st.st_mode)) continue;
        const FileId id = IdOf(st);
        deleter.removeIn(fd, name, base + name, &id);
    }
    kernel::CloseFd(fd);
    return 0;
}

} // namespace ruzadi
