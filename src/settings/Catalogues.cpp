// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Catalogues.h"

#include "platform/Wildcard.h"
#include "resources/Strings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

// Holds the file-type patterns with the numbers of their descriptions, and decides whether a
// folder may join the folder list. ReadFolderAttributes gathers facts from the file system;
// CheckFolderRules weighs them with the caller's environment and returns a verdict, where the
// first rule that matches wins. RealFolderRunnable puts a link's target through the same rules.
// The pattern tables are built once at first use and handed out by reference, and their order is
// the order of the list.
const std::vector<BuiltInType> &BuiltInTypes()
{
    static const std::vector<BuiltInType> t = {
        {"*.TMP", 210}, {"*._MP", 210}, {"*.~*", 210}, {"~*.*", 210}, {"*.??~", 210},
        {"*.??$", 210}, {"*.^*", 210}, {"*.---", 210}, {"MSCREATE.DIR", 211}, {"*.BAK", 212},
        {"*.OLD", 212}, {"*.SYD", 212}, {"*.GID", 213}, {"*.FND", 214}, {"*.FTS", 213},
        {"*.FTG", 213}, {"CHKLIST.*", 215}, {"*.CHK", 216}, {"*._DD", 216}, {"0*.NCH", 217},
        {"BOOTLOG.PRV", 218}, {"MODEMDET.TXT", 218}, {"SUHDLOG.DAT", 218}, {"SYSTEM.1ST", 218},
        {"*LOG.TXT", 218}};
    return t;
}

const std::vector<BuiltInType> &FirstStartUserTypes()
{
    static const std::vector<BuiltInType> t = {
        {"*~", 940},        {".*.swp", 941}, {".*.swo", 942},       {"*.kate-swp", 943}, {"*.orig", 944},
        {"*.rej", 945},     {"*.part", 946}, {"*.crdownload", 947}, {"Thumbs.db", 948},  {".DS_Store", 949},
        {"core", 964}};
    return t;
}

// Matching ignores case but the two tables display differently: a row "*.tmp" shows the table's
// "*.TMP" with text 210, while "thumbs.DB" keeps its own spelling with text 948.
QString FileTypeToolTip(const QString &rowText)
{
    for (const BuiltInType &b : BuiltInTypes()) {
        const QString p = QString::fromLatin1(b.pattern);
        if (p.compare(rowText, Qt::CaseInsensitive) == 0)
            return p + QStringLiteral(" File - ") + Str(b.textId);
    }
    // A user row: its own text, as typed.
    for (const BuiltInType &b : FirstStartUserTypes())
        if (QString::fromLatin1(b.pattern).compare(rowText, Qt::CaseInsensitive) == 0)
            return rowText + QStringLiteral(" File - ") + Str(b.textId);
    return rowText + QStringLiteral(" File - ") + Str(219);
}

QStringList BaseFixedProtectedNames()
{
    return {QStringLiteral("INDEX.DAT"), QStringLiteral("Desktop.ini"), QStringLiteral("Schedlog.txt")};
}

QString NewTempDocFile(const QStringList &atStart, const QStringList &now, const QString &firstNormalNow)
{
    // With nothing there at start there is no old name to compare with, so the caller's choice is
    // taken, provided that something is listed now.
    if (atStart.isEmpty()) return now.isEmpty() ? QString() : firstNormalNow;
    for (const QString &n : now) {
        bool seen = false;
        for (const QString &s : atStart) seen = seen || SameNameNoCase(n, s);
        if (!seen) return n;
    }
    return QString();
}

// Follows links, as stat does, so the type and owner are those of the target. An empty path or a
// failed stat leaves every field at its default, and number() then gives -1.
FolderAttributes ReadFolderAttributes(const QString &path)
{
    FolderAttributes a;
    struct stat st;
    const QByteArray p = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(p.constData(), &st) != 0) return a;
    a.exists = true;
    a.isFolder = S_ISDIR(st.st_mode);
    a.readOnly = ::access(p.constData(), W_OK) != 0;
    // Skipping empty sections makes a trailing slash harmless: "/a/.b/" still yields ".b".
    const QString name = path.section(u'/', -1, -1, QString::SectionSkipEmpty);
    a.hidden = name.startsWith(u'.');
    a.system = st.st_uid != ::getuid();
    return a;
}

namespace {

// Brings paths to one spelling so that they can be compared as text: "/a/b/" and "/a/./b" both
// become "/a/b", and "/" stays. Links are not resolved.
QString cleanNoSlash(const QString &p)
{
    if (p.isEmpty()) return p;
    return QDir::cleanPath(p);
}

bool insideOrEqual(const QString &path, const QString &folder)
{
    if (folder.isEmpty()) return false;
    // The added slash keeps a sibling with a longer name out: "/a/bc" is not inside "/a/b".
    return path == folder || path.startsWith(folder + u'/');
}

// Looks at every part of the path, so a folder deep inside a mount's trash is caught too, as in
// "/mnt/x/.Trash-1000/files".
bool isTrashPath(const QString &path, const FolderCheckEnv &env)
{
    if (insideOrEqual(path, cleanNoSlash(env.dataHome + QStringLiteral("/Trash")))) return true;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts))
        if (part == QLatin1String(".Trash") || part.startsWith(QLatin1String(".Trash-"))) return true;
    return false;
}

bool isSystemFolder(const QString &path)
{
    static const QStringList exact = {"/", "/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64",
                                      "/proc", "/root", "/run", "/sbin", "/srv", "/sys", "/usr", "/var"};
    // Here everything below is refused as well, so "/usr/share" is a system folder. The others
    // count only by themselves: "/var/tmp" passes this test.
    static const QStringList inside = {"/usr", "/etc", "/boot", "/proc", "/sys", "/dev"};
    if (exact.contains(path)) return true;
    for (const QString &f : inside)
        if (path.startsWith(f + u'/')) return true;
    return false;
}

} // namespace

FolderCheckResult CheckFolderRules(const QString &pathIn, const FolderCheckEnv &env,
                                   const FolderAttributes &attrs)
{
    FolderCheckResult r;
    if (pathIn.isEmpty()) return r; // silent
    const QString path = cleanNoSlash(pathIn);
    // Fills in the shared result and returns a copy, so a field set before the call, such as
    // matchingRow, goes out with it.
    auto refuse = [&](int text, MsgIcon icon) {
        r.verdict = FolderCheckResult::Refuse;
        r.message = Str(text);
        r.icon = icon;
        return r;
    };
    // A drive root: "/" or any mount point.
    if (path == QLatin1String("/")) return refuse(258, MsgIcon::Warning);
    for (const MountEntry &m : env.mounts)
        if (m.mountPoint == path) return refuse(258, MsgIcon::Warning);
    // Already listed (paths compare exactly: the file system is case-sensitive).
    for (int i = 0; i < env.rows.size(); ++i) {
        if (env.rows[i] == path) {
            r.matchingRow = i;
            return refuse(259, MsgIcon::Error);
        }
    }
    if (isTrashPath(path, env)) return refuse(260, MsgIcon::Warning);

    const SpecialFolders &f = env.folders;
    auto same = [&](const QString &special) { return !special.isEmpty() && cleanNoSlash(special) == path; };
    // The special folders come before isSystemFolder() so that one lying below "/usr" gets its own
    // message and not the general 263.
    if (same(f.InternetCacheDir)) return refuse(262, MsgIcon::Error);
    if (same(f.WindowsDir) || same(f.SystemDir) || same(f.ProgramFilesPath)) return refuse(263, MsgIcon::Error);
    if (same(f.DesktopDir) || same(f.ProgramsDir) || same(f.StartMenuDir) || same(f.SendToDir)
        || same(f.NetHoodDir) || same(f.FontsDir) || same(f.TemplatesDir))
        return refuse(264, MsgIcon::Error);
    if (same(f.HistoryDir)) return refuse(265, MsgIcon::Error);
    if (isSystemFolder(path)) return refuse(263, MsgIcon::Error);
    // Emptying a folder that holds users' homes (as root: every user's files) is never wanted.
    if (path == QLatin1String("/home")) return refuse(263, MsgIcon::Error);
    // Catches each folder above a home: with a home "/data/people/x", both "/data" and
    // "/data/people" are refused. The home itself does not match, because of the slash.
    for (const QString &h : env.userHomes)
        if (h.startsWith(path + u'/')) return refuse(263, MsgIcon::Error);
    const QString home = cleanNoSlash(env.home);
    // Only the folders themselves are refused, by equality; a folder below the cache or
    // configuration folder can still be chosen.
    for (const QString &h : {home, cleanNoSlash(env.configHome), cleanNoSlash(home + QStringLiteral("/.local")),
                             cleanNoSlash(env.dataHome), cleanNoSlash(env.cacheHome),
                             cleanNoSlash(home + QStringLiteral("/.config")),
                             cleanNoSlash(home + QStringLiteral("/.local/share")),
                             cleanNoSlash(home + QStringLiteral("/.cache"))})
        if (!h.isEmpty() && h == path) return refuse(264, MsgIcon::Error);

    // A plain folder gives 16, and read-only, hidden and system add 1, 2 and 4. A file stays below
    // 16 and a missing path gives -1.
    const int a = attrs.number();
    if (a < 16) return r; // not a folder (or unreadable): silent
    if (a >= 17 && a <= 23) {
        r.verdict = FolderCheckResult::Ask;
        r.icon = MsgIcon::Warning;
        // Texts 267 to 273 follow the order of the attribute sums. Read-only and hidden make 16 +
        // 1 + 2 = 19, hence text 269.
        r.message = Str(267 + (a - 17)) + Str(266) + u'\n' + Str(285);
        return r;
    }
    r.verdict = FolderCheckResult::Accept;
    return r;
}

bool RealFolderRunnable(const QString &real, const FolderCheckEnv &envIn)
{
    if (real.isEmpty()) return false;
    FolderCheckEnv env = envIn;
    env.rows.clear(); // being listed already is no reason to refuse a run
    // Stands for a folder without special attributes, number 16, so the question about attributes
    // cannot arise and only the path rules decide. The disk is not consulted.
    FolderAttributes plain;
    plain.exists = plain.isFolder = true;
    return CheckFolderRules(real, env, plain).verdict == FolderCheckResult::Accept;
}

int DriveTypeOfPath(const QString &path, const std::vector<MountEntry> &mounts, const BlockDevices &devices)
{
    const MountEntry *m = MountOf(cleanNoSlash(path), mounts);
    return m ? ClassifyMount(*m, devices) : DRIVE_NO_ROOT_DIR;
}

} // namespace ruzadi
