// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Choices.h"

#include "resources/Strings.h"
#include "settings/Catalogues.h"
#include "common/GeneralUse.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

// Turns the saved configuration into rows of choices and writes them back. For file types and
// folders the loaders put the program's own rows first and the user's after them, and report where
// the user's begin. SaveCheckRows needs that count to tell the two apart, so the order of the rows
// must hold from LoadChoices to SaveChoices. Check states are stored under a row's text, or under
// the mount point for a drive.
QStringList Choices::checkedPatterns() const
{
    QStringList out;
    for (const CheckRow &r : fileTypes)
        if (r.checked) out << r.text;
    return out;
}

std::vector<CheckRow> LoadFileTypes(const Config &config, int *builtInCount)
{
    std::vector<CheckRow> rows;
    for (const BuiltInType &b : BuiltInTypes()) {
        const QString p = QString::fromLatin1(b.pattern);
        rows.push_back({p, config.IsSelected(Sections::FileType, p)});
    }
    // Counted before user rows are added, because this number is the border between the two groups
    // when the rows are saved.
    const int builtIn = int(rows.size());
    if (builtInCount) *builtInCount = builtIn;
    for (const QString &p : config.ReadListUserEntries(Sections::FileType, QStringLiteral("Type"), builtIn))
        rows.push_back({p, config.IsSelected(Sections::FileType, p)});
    // These rows come after the border, so a later save writes them as Type0, Type1 and so on,
    // like rows the user typed.
    if (!config.fileExists()) // a first start: user rows for the usual Linux junk
        for (const BuiltInType &b : FirstStartUserTypes()) rows.push_back({QString::fromLatin1(b.pattern), true});
    return rows;
}

std::vector<CheckRow> LoadFolders(const Config &config, const SpecialFolders &f, int *defaultCount)
{
    // TempDir ends in a slash and the row drops it: "/tmp/" is listed as "/tmp". The test for
    // empty text must come first, since chopped(1) needs at least one character.
    std::vector<CheckRow> rows;
    // An empty default folder gets no row: a row with empty text would empty a drive's root.
    for (const QString &d : {f.TempDir.isEmpty() ? QString() : f.TempDir.chopped(1), f.RecentDir, f.CookiesDir})
        if (!d.isEmpty()) rows.push_back({d, true});
    // Can be less than three, as empty folders were skipped; callers must use this count and not
    // assume a fixed one.
    const int defaults = int(rows.size());
    if (defaultCount) *defaultCount = defaults;
    for (const QString &p : config.ReadListUserEntries(Sections::Folders, QStringLiteral("Dir"), defaults))
        rows.push_back({p, true});
    // Replaces the provisional ticks set above with the saved state, for default and user rows
    // alike.
    for (CheckRow &r : rows) r.checked = config.IsSelected(Sections::Folders, r.text);
    // A first start: the thumbnail cache as a ticked user row after the defaults (saved as
    // Dir0 then, and from then on the user's to keep or remove like any row of their own).
    if (!config.fileExists() && !f.ThumbnailDir.isEmpty()) {
        // A default folder may already have this very path; the check keeps it from being listed
        // twice.
        bool listed = false;
        for (const CheckRow &r : rows) listed = listed || r.text == f.ThumbnailDir;
        if (!listed) rows.push_back({f.ThumbnailDir, true});
    }
    return rows;
}

std::vector<DriveRow> LoadDrives(const Config &config, const std::vector<MountEntry> &mounts,
                                 const BlockDevices &devices)
{
    std::vector<DriveRow> rows;
    for (const Drive &d : ListDrives(mounts, devices)) {
        if (d.type != DRIVE_REMOVABLE && d.type != DRIVE_FIXED) continue;
        DriveRow r;
        r.mountPoint = d.mountPoint;
        r.text = d.mountPoint;
        r.type = d.type;
        if (d.type == DRIVE_FIXED) {
            const QString label = devices.label(d.major, d.minor);
            // A fixed drive with the label "Data" shows as "/home  Data"; a blank label is
            // replaced by text 252. The mount point stays apart in its own field, so the label
            // never gets into the path searched.
            r.text += QStringLiteral("  ") + (label.trimmed().isEmpty() ? Str(252) : label);
        }
        // The state is looked up by mount point, the key SaveDrives writes, so a changed label
        // does not lose the tick. Without a saved state the drive's type decides.
        const auto saved = Config::DriveStateValue(config.ReadCheckState(Sections::LocalDriver, d.mountPoint));
        r.checked = saved ? *saved : d.type != DRIVE_REMOVABLE;
        rows.push_back(r);
    }
    return rows;
}

QStringList StartupFixedProtectedNames(const QString &temp, const QStringList &atStart)
{
    QStringList names = BaseFixedProtectedNames();
    const QStringList now = ListTempDocFiles(temp);
    QString firstNormal;
    // A candidate is sought just when the Temp folder had no such file at the start and has some
    // now; otherwise firstNormal stays empty.
    if (atStart.isEmpty() && !now.isEmpty()) {
        // The first normal file: not hidden, not another user's, not a folder.
        for (const QString &n : now) {
            // lstat does not follow links, so a link with a matching name fails the regular-file
            // test. The path is joined without a separator, so temp must end in a slash.
            struct stat st;
            const QByteArray p = QFile::encodeName(temp + n);
            if (::lstat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
                && !n.startsWith(u'.')) {
                firstNormal = n;
                break;
            }
        }
    }
    const QString added = NewTempDocFile(atStart, now, firstNormal);
    if (!added.isEmpty()) names << added;
    return names;
}

Choices LoadChoices(const Config &config, const SpecialFolders &folders, const std::vector<MountEntry> &mounts,
                    const BlockDevices &devices)
{
    Choices c;
    // The two loaders store their counts right in the result, which keeps them next to the rows
    // they describe.
    c.fileTypes = LoadFileTypes(config, &c.builtInTypeCount);
    c.userFiles = config.ReadUserFiles();
    c.folders = LoadFolders(config, folders, &c.defaultFolderCount);
    c.drives = LoadDrives(config, mounts, devices);
    c.scanOption = config.ReadSetting(QStringLiteral("ScanOption"));
    // Just the value 1 means the trash; with any other number deleteFlags gives 20, deletion for
    // good.
    c.recycleBin = config.ReadSetting(QStringLiteral("RecycleBin")) == 1;
    c.tempOnly = config.ReadSetting(QStringLiteral("TempOnly"));
    return c;
}

void SaveDrives(Config &config, const std::vector<DriveRow> &drives)
{
    config.ClearSection(Sections::LocalDriver);
    for (const DriveRow &d : drives) config.WriteCheckState(Sections::LocalDriver, d.mountPoint, d.checked);
}

void SaveCheckRows(Config &config, const QString &section, const QString &prefix, const std::vector<CheckRow> &rows,
                   int fixedRows)
{
    config.ClearSection(section);
    // Numbering starts again at 0 after the fixed rows: with 3 fixed rows out of 5, rows 3 and 4
    // are saved as Dir0 and Dir1.
    for (size_t j = size_t(qMax(0, fixedRows)); j < rows.size(); ++j)
        config.WriteString(section, prefix + QString::number(j - size_t(fixedRows)), rows[j].text);
    // Runs over the fixed rows too, since their check state is the one thing about them that is
    // saved.
    for (const CheckRow &r : rows) config.WriteCheckState(section, r.text, r.checked);
}

void SaveUserFiles(Config &config, const QStringList &userFiles)
{
    config.ClearSection(Sections::UserFiles);
    for (int i = 0; i < userFiles.size(); ++i)
        config.WriteString(Sections::UserFiles, QStringLiteral("File%1").arg(i), userFiles[i]);
}

void SaveSettings(Config &config, int scanOption, bool recycleBin, int tempOnly)
{
    // This section is not cleared first, unlike in the other savers, so this function does not
    // remove further keys kept there.
    config.WriteString(Sections::Settings, QStringLiteral("ScanOption"), QString::number(scanOption));
    config.WriteString(Sections::Settings, QStringLiteral("RecycleBin"), recycleBin ? "1" : "0");
    config.WriteString(Sections::Settings, QStringLiteral("TempOnly"), QString::number(tempOnly));
}

void SaveChoices(Config &config, const Choices &c)
{
    SaveDrives(config, c.drives);
    // The count must belong to these rows: one too low would save a built-in pattern as Type0, and
    // it would load again as a user row as well.
    SaveCheckRows(config, Sections::FileType, QStringLiteral("Type"), c.fileTypes, c.builtInTypeCount);
    SaveUserFiles(config, c.userFiles);
    SaveCheckRows(config, Sections::Folders, QStringLiteral("Dir"), c.folders, c.defaultFolderCount);
    SaveSettings(config, c.scanOption, c.recycleBin, c.tempOnly);
}

} // namespace ruzadi
