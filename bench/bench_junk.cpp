// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a realistic Linux home's junk a first start finds with the defaults, and what
// it would list that is not junk. Run by hand, never by ctest:
//
//   bench_junk [KEEP_DIR]     builds the home in a temporary folder (or in KEEP_DIR, kept)
//
// The home is filled as a user fills it: Firefox and Chromium browsing (caches and cookies),
// a vim killed mid-edit, a rejected patch and a merge, partial downloads, thumbnails, editor
// backups, Office lock files, a stick from Windows and macOS, rotated logs, a core dump, a
// leftover in Temp, trashed files; beside them what a user would miss: documents, photos,
// configuration, the browsers' own data and a running program's state (held open here).
//
// A first start with the defaults is then run as the program runs it: the drive search with
// the ticked file types (the temporary folder standing for the drive), the ticked folder rows
// (Temp, and the thumbnail cache a first start adds), the browser-cache run, and the trash the
// window counts and empties. Nothing is deleted. Each junk file counts as found when a row
// names it (a Chromium entry's other streams go with its "_0" file; a trashed folder with
// everything in it). The share of junk bytes is printed by kind, then every listed file that
// is not junk.
#include "core/Choices.h"
#include "core/Runs.h"
#include "engine/deletion/Trash.h"
#include "platform/BrowserStores.h"
#include "platform/SpecialPaths.h"
#include "settings/Config.h"
#include "../tests/support/BrowserFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <vector>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

struct Item {
    QByteArray path; // absolute
    quint64 size;
    QString kind;
    bool junk;
};

class Home {
public:
    explicit Home(const QString &root) : m_root(root) {}
    QString path(const QString &rel) const { return m_root + u'/' + rel; }
    // A file of `size` bytes (or of `content`), recorded as `kind`.
    void file(const QString &rel, quint64 size, const QString &kind, bool junk, const QByteArray &content = {})
    {
        QByteArray bytes = content;
        if (bytes.isEmpty()) {
            bytes.resize(qsizetype(size));
            for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + (i * 7 + rel.size()) % 26);
        }
        if (!writeFile(path(rel), bytes)) std::fprintf(stderr, "cannot write %s\n", qPrintable(rel));
        items.push_back({QFile::encodeName(path(rel)), quint64(bytes.size()), kind, junk});
    }
    std::vector<Item> items;

private:
    QString m_root;
};

const QString kFirefoxCache = QStringLiteral("Firefox cache (cache2 entries)");
const QString kFirefoxOther = QStringLiteral("Firefox startupCache and the rest of its cache folder");
const QString kChromiumHttp = QStringLiteral("Chromium HTTP cache");
const QString kChromiumOther = QStringLiteral("Chromium Code Cache, GPU and shader caches");

void fillHome(Home &h)
{
    const QString ff = QStringLiteral("home/u/.mozilla/firefox/k3x9.default-release");
    const QString ffCache = QStringLiteral("home/u/.cache/mozilla/firefox/k3x9.default-release");
    writeFile(h.path("home/u/.mozilla/firefox/profiles.ini"),
              "[Profile0]\nName=default-release\nIsRelative=1\nPath=k3x9.default-release\nDefault=1\n\n[General]\nStartWithLastProfile=1\n");
    // Firefox: 60 HTTP entries of 2 to 120 KB, the cache index, the start-up cache, page
    // thumbnails, the safe-browsing lists.
    for (int i = 0; i < 60; ++i) {
        const QByteArray key = "O^partitionKey=%28https%2Cnews.example%29,a,:https://cdn" + QByteArray::number(i % 7)
                               + ".example/asset/" + QByteArray::number(i) + (i % 3 ? ".js" : ".png");
        const QByteArray body(int(2048 + (i * 37 % 60) * 2000), 'f');
        const QString name = QStringLiteral("%1").arg(i, 40, 16, QLatin1Char('A')).toUpper();
        h.file(ffCache + "/cache2/entries/" + name, 0, kFirefoxCache, true, firefoxEntry(key, body, 3));
    }
    h.file(ffCache + "/cache2/index", 24576, kFirefoxOther, true);
    h.file(ffCache + "/cache2/doomed/3117045827", 40960, kFirefoxOther, true);
    h.file(ffCache + "/startupCache/startupCache.8.little", 17 << 20, kFirefoxOther, true);
    h.file(ffCache + "/startupCache/scriptCache.bin", 1200 << 10, kFirefoxOther, true);
    h.file(ffCache + "/startupCache/scriptCache-child.bin", 600 << 10, kFirefoxOther, true);
    h.file(ffCache + "/thumbnails/3a5b2c1d.png", 30000, kFirefoxOther, true);
    h.file(ffCache + "/safebrowsing/google4/goog-phish-proto.vlpset", 900 << 10, kFirefoxOther, true);
    // The profile itself: the user's data.
    firefoxCookies(h.path(ff + "/cookies.sqlite"));
    h.items.push_back({QFile::encodeName(h.path(ff + "/cookies.sqlite")), 0, QStringLiteral("browser data"), false});
    h.file(ff + "/places.sqlite", 5 << 20, QStringLiteral("browser data"), false);
    h.file(ff + "/places.sqlite-wal", 300 << 10, QStringLiteral("browser data"), false);
    h.file(ff + "/prefs.js", 12000, QStringLiteral("browser data"), false);
    h.file(ff + "/sessionstore-backups/recovery.baklz4", 40000, QStringLiteral("browser data"), false);
    h.file(ff + "/sessionstore-backups/recovery.jsonlz4", 40000, QStringLiteral("browser data"), false);
    h.file(ff + "/storage/default/https+++mail.example/ls/data.sqlite", 200000, QStringLiteral("browser data"), false);

    // Chromium: HTTP entries under the cache home, the other caches in the profile.
    const QString cr = QStringLiteral("home/u/.config/chromium");
    const QString crCache = QStringLiteral("home/u/.cache/chromium/Default/Cache/Cache_Data/");
    chromiumCookies(h.path(cr + "/Default/Cookies"));
    h.items.push_back({QFile::encodeName(h.path(cr + "/Default/Cookies")), 0, QStringLiteral("browser data"), false});
    for (int i = 0; i < 50; ++i) {
        const QString stem = QStringLiteral("%1").arg(quint64(0x1f2e3d4c5b6a7000ULL + quint64(i)), 16, 16, QLatin1Char('0'));
        const QByteArray key = "1/0/_dk_https://video.example https://video.example https://static.video.example/s/"
                               + QByteArray::number(i) + ".webp";
        h.file(crCache + stem + "_0", 0, kChromiumHttp, true, chromiumEntry(key, QByteArray(4096 + i * 1500, 'c'), true));
        if (i % 10 == 0) h.file(crCache + stem + "_1", 65536, kChromiumHttp, true);
    }
    h.file(crCache + "index", 24, kChromiumHttp, true);
    h.file(crCache + "index-dir/the-real-index", 5200, kChromiumHttp, true);
    h.file(cr + "/Default/Code Cache/js/index-dir/the-real-index", 3000, kChromiumOther, true);
    for (int i = 0; i < 20; ++i)
        h.file(cr + QStringLiteral("/Default/Code Cache/js/%1_0").arg(0xabc000 + i, 16, 16, QLatin1Char('0')), 90000, kChromiumOther, true);
    h.file(cr + "/Default/Code Cache/wasm/index", 24, kChromiumOther, true);
    for (const char *n : {"data_0", "data_1", "data_2", "data_3", "index"})
        h.file(cr + "/Default/GPUCache/" + n, 270000, kChromiumOther, true);
    for (const char *n : {"data_0", "data_1", "index"}) h.file(cr + "/Default/DawnCache/" + n, 8192, kChromiumOther, true);
    for (const char *n : {"data_0", "data_1", "index"}) h.file(cr + "/GrShaderCache/" + n, 100000, kChromiumOther, true);
    for (const char *n : {"data_0", "index"}) h.file(cr + "/ShaderCache/" + n, 50000, kChromiumOther, true);
    h.file(cr + "/Local State", 9000, QStringLiteral("browser data"), false);
    h.file(cr + "/Default/Preferences", 30000, QStringLiteral("browser data"), false);
    h.file(cr + "/Default/History", 600000, QStringLiteral("browser data"), false);
    h.file(cr + "/Default/Local Storage/leveldb/000003.log", 40000, QStringLiteral("browser data"), false);
    h.file(cr + "/Default/Sessions/Session_13380000000000000", 20000, QStringLiteral("browser data"), false);

    // The freedesktop.org thumbnail cache.
    for (int i = 0; i < 220; ++i)
        h.file(QStringLiteral("home/u/.cache/thumbnails/normal/%1.png").arg(i, 32, 16, QLatin1Char('0')), 9000 + i * 20,
               QStringLiteral("thumbnails"), true);
    for (int i = 0; i < 25; ++i)
        h.file(QStringLiteral("home/u/.cache/thumbnails/large/%1.png").arg(i, 32, 16, QLatin1Char('0')), 38000,
               QStringLiteral("thumbnails"), true);
    h.file("home/u/.cache/thumbnails/fail/gnome-thumbnail-factory/0badc0de0badc0de0badc0de0badc0de.png", 600,
           QStringLiteral("thumbnails"), true);

    // Editing and programming.
    h.file("home/u/src/app/.parser.c.swp", 16384, QStringLiteral("vim swap file (vim killed)"), true);
    h.file("home/u/src/app/parser.c.rej", 1800, QStringLiteral(".rej / .orig"), true);
    h.file("home/u/src/app/parser.c.orig", 42000, QStringLiteral(".rej / .orig"), true);
    h.file("home/u/src/app/Makefile.orig", 3000, QStringLiteral(".rej / .orig"), true);
    h.file("home/u/src/app/main.c~", 9000, QStringLiteral("editor backups"), true);
    h.file("home/u/.config/monitors.xml~", 1500, QStringLiteral("editor backups"), true);
    h.file("home/u/Documents/letter.txt~", 2200, QStringLiteral("editor backups"), true);
    h.file("home/u/src/app/core", 6 << 20, QStringLiteral("core dump"), true);
    // Downloads.
    h.file("home/u/Downloads/debian-12-netinst.iso.part", 11 << 20, QStringLiteral("partial downloads"), true);
    h.file("home/u/Downloads/slides.pdf.crdownload", 1500 << 10, QStringLiteral("partial downloads"), true);
    // Office lock files beside the documents.
    h.file("home/u/Documents/~$report.docx", 162, QStringLiteral("Office ~$ lock files"), true);
    h.file("home/u/Documents/.~lock.budget.ods#", 90, QStringLiteral("Office ~$ lock files"), true);
    // A stick used on Windows and macOS.
    h.file("media/u/STICK/photos/Thumbs.db", 220000, QStringLiteral("Windows / macOS litter on a stick"), true);
    h.file("media/u/STICK/.DS_Store", 6148, QStringLiteral("Windows / macOS litter on a stick"), true);
    h.file("media/u/STICK/photos/.DS_Store", 12292, QStringLiteral("Windows / macOS litter on a stick"), true);
    // Rotated logs.
    h.file("home/u/.local/share/xorg/Xorg.0.log.old", 60000, QStringLiteral("rotated logs"), true);
    h.file("home/u/.xsession-errors.old", 25000, QStringLiteral("rotated logs"), true);
    h.file("home/u/.local/state/syncapp/sync.log.1", 500000, QStringLiteral("rotated logs"), true);
    h.file("home/u/.local/state/syncapp/sync.log.2.gz", 80000, QStringLiteral("rotated logs"), true);
    // Temp: what crashed programs left.
    h.file("tmp/tmpa81x2k3d.TMP", 300000, QStringLiteral("leftovers in Temp"), true);
    h.file("tmp/build-4711/cc1.out", 700000, QStringLiteral("leftovers in Temp"), true);
    // The trash.
    h.file("home/u/.local/share/Trash/files/old-video.mp4", 3 << 20, QStringLiteral("trashed files"), true);
    h.file("home/u/.local/share/Trash/files/drafts/a.txt", 4000, QStringLiteral("trashed files"), true);
    writeFile(h.path("home/u/.local/share/Trash/info/old-video.mp4.trashinfo"),
              "[Trash Info]\nPath=" + QFile::encodeName(h.path("home/u/Videos/old-video.mp4")) + "\nDeletionDate=2026-12-01T10:00:00\n");
    writeFile(h.path("home/u/.local/share/Trash/info/drafts.trashinfo"),
              "[Trash Info]\nPath=" + QFile::encodeName(h.path("home/u/drafts")) + "\nDeletionDate=2026-12-02T11:00:00\n");

    // What a user would miss.
    const QString mine = QStringLiteral("documents, photos, configuration");
    h.file("home/u/Documents/report.docx", 80000, mine, false);
    h.file("home/u/Documents/budget.ods", 30000, mine, false);
    h.file("home/u/Documents/letter.txt", 2300, mine, false);
    h.file("home/u/Documents/CHANGES.txt", 4000, mine, false);
    h.file("home/u/Pictures/2026/IMG_0001.jpg", 3 << 20, mine, false);
    h.file("home/u/Pictures/2026/IMG_0002.jpg", 2900 << 10, mine, false);
    h.file("media/u/STICK/photos/DSC_0100.JPG", 4 << 20, mine, false);
    h.file("home/u/src/app/parser.c", 40000, mine, false);
    h.file("home/u/src/app/.git/ORIG_HEAD", 41, mine, false);
    h.file("home/u/src/app/.git/index", 9000, mine, false);
    h.file("home/u/.bashrc", 3700, mine, false);
    h.file("home/u/.config/monitors.xml", 1500, mine, false);
    h.file("home/u/.config/syncapp/settings.ini", 800, mine, false);
    h.file("home/u/.local/share/keyrings/login.keyring", 1200, mine, false);
    h.file("home/u/.local/state/syncapp/sync.log", 120000, mine, false); // the live log
}

// A running program's state: held open for as long as the benchmark runs.
std::vector<int> holdRunningState(Home &h)
{
    const QString kind = QStringLiteral("a running program's state");
    h.file("home/u/.local/state/notes/session.json", 5000, kind, false);
    h.file("home/u/Documents/.notes.txt.swp", 12288, kind, false); // vim is editing notes.txt
    h.file("tmp/editor-1000/socket-lock", 64, kind, false);
    std::vector<int> fds;
    for (const char *rel : {"home/u/.local/state/notes/session.json", "home/u/Documents/.notes.txt.swp", "tmp/editor-1000/socket-lock"})
        fds.push_back(::open(QFile::encodeName(h.path(QLatin1String(rel))).constData(), O_RDONLY | O_CLOEXEC));
    return fds;
}

// Collects the rows of a search.
class Collect : public RunHost {
public:
    void AddFoundFile(const FoundFile &f) override { found.insert(f.folder + f.name); }
    void SetStatusFolder(const QByteArray &) override {}
    void ProcessEvents() override {}
    bool StopRequested() override { return false; }
    void RunStatus(const QString &) override {}
    void RowRefused(const QString &row, const QString &text) override
    {
        std::printf("  refused row: %s: %s\n", qPrintable(row), qPrintable(text));
    }
    std::set<QByteArray> found;
};

QString percent(double part, double whole) { return whole > 0 ? QString::number(100.0 * part / whole, 'f', 1) + u'%' : QStringLiteral("-"); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/ruzadi-junk-XXXXXX"));
    const QString root = argc > 1 ? QDir(QString::fromLocal8Bit(argv[1])).absolutePath() : tmp.path();
    if (argc > 1) QDir().mkpath(root);
    Home h(root);
    fillHome(h);
    const std::vector<int> held = holdRunningState(h);

    const QString home = h.path("home/u");
    PathEnvironment pe;
    pe.home = home;
    pe.configHome = home + QStringLiteral("/.config");
    pe.cacheHome = home + QStringLiteral("/.cache");
    pe.dataHome = home + QStringLiteral("/.local/share");
    pe.tempPath = h.path("tmp");
    BrowserStores browsers(pe.home, pe.configHome, pe.cacheHome);
    SpecialFolders folders = ResolveSpecialFolders(pe, browsers.firstCacheFolder());

    // A first start: no KVConfig.ini.
    ProfileFile none(root + QStringLiteral("/no-such-dir/KVConfig.ini"));
    const SysBlockDevices devices; // no drive rows: the tree stands for the drive
    const Choices choices = LoadChoices(Config(none), folders, {}, devices);
    RunSystem system;
    system.dataHome = QFile::encodeName(pe.dataHome);
    system.folderChecks.home = pe.home;
    system.folderChecks.configHome = pe.configHome;
    system.folderChecks.cacheHome = pe.cacheHome;
    system.folderChecks.dataHome = pe.dataHome;
    system.folderChecks.folders = folders;
    SearchOptions options;
    options.tempDir = QFile::encodeName(folders.TempDir);
    options.fixedProtectedNames = StartupFixedProtectedNames(folders.TempDir, {});

    std::set<QByteArray> found;
    std::set<QByteArray> foundBefore; // as before: no thumbnail row, the HTTP entries only
    std::map<QByteArray, QString> how;
    const auto take = [&](const std::set<QByteArray> &paths, const QString &by) {
        for (const QByteArray &p : paths)
            if (found.insert(p).second) how[p] = by;
    };
    // The drive search: the ticked types over the whole tree (the drive).
    {
        Collect c;
        RunDriveSearch(choices.checkedPatterns(), {root}, options, system, c);
        take(c.found, QStringLiteral("drive search"));
        foundBefore.insert(c.found.begin(), c.found.end());
    }
    // The ticked folder rows.
    QStringList rows;
    for (const CheckRow &r : choices.folders)
        if (r.checked) rows << r.text;
    {
        Collect c;
        RunFolderSearch(rows, options, system, c);
        take(c.found, QStringLiteral("folder rows"));
        Collect old;
        QStringList oldRows = rows;
        oldRows.removeAll(folders.ThumbnailDir);
        RunFolderSearch(oldRows, options, system, old);
        foundBefore.insert(old.found.begin(), old.found.end());
    }
    // The browser-cache run.
    int cookiesFound = 0;
    {
        std::set<QByteArray> paths;
        for (const BrowserEntry &e : browsers.enumerate()) {
            if (e.cookie) {
                ++cookiesFound;
                continue;
            }
            paths.insert(e.file);
            if (e.cache.isEmpty()) foundBefore.insert(e.file);
            // A Chromium entry's other streams go with it.
            if (e.cache.isEmpty() && e.file.endsWith("_0"))
                for (const char *other : {"_1", "_s"})
                    if (QFile::exists(QFile::decodeName(e.file.chopped(2) + other))) {
                        paths.insert(e.file.chopped(2) + other);
                        foundBefore.insert(e.file.chopped(2) + other);
                    }
        }
        take(paths, QStringLiteral("browser cache"));
    }
    // The trash the window counts and empties.
    std::vector<QByteArray> trashed;
    FreedesktopTrash trash(QFile::encodeName(pe.dataHome), [] { return QList<QByteArray>{}; });
    for (const TrashedItem &i : trash.items()) trashed.push_back(i.trashed);

    // The census.
    struct Tally {
        quint64 bytes = 0, foundBytes = 0, beforeBytes = 0;
        int files = 0, foundFiles = 0;
    };
    QMap<QString, Tally> byKind;
    Tally all, allButTrash;
    std::set<QByteArray> known;
    QStringList mistaken, missed;
    for (const Item &i : h.items) {
        known.insert(i.path);
        bool hit = found.count(i.path) != 0;
        bool inTrash = false;
        for (const QByteArray &t : trashed) inTrash = inTrash || i.path == t || i.path.startsWith(t + '/');
        if (!i.junk) {
            if (hit || inTrash) mistaken << QStringLiteral("%1 (%2, by the %3)").arg(QFile::decodeName(i.path).mid(root.size() + 1), i.kind, how[i.path]);
            continue;
        }
        const bool before = foundBefore.count(i.path) != 0 || inTrash;
        hit = hit || inTrash;
        Tally &k = byKind[i.kind];
        for (Tally *t : {&k, &all}) {
            t->bytes += i.size;
            t->files += 1;
            if (before) t->beforeBytes += i.size;
            if (hit) {
                t->foundBytes += i.size;
                t->foundFiles += 1;
            }
        }
        if (!inTrash) {
            allButTrash.bytes += i.size;
            if (hit) allButTrash.foundBytes += i.size;
            if (before) allButTrash.beforeBytes += i.size;
        }
        if (!hit) missed << QStringLiteral("%1 (%2)").arg(QFile::decodeName(i.path).mid(root.size() + 1), i.kind);
    }
    for (const QByteArray &p : found)
        if (!known.count(p)) mistaken << QStringLiteral("%1 (not in the census, by the %2)").arg(QFile::decodeName(p).mid(root.size() + 1), how[p]);

    std::printf("A realistic home: %d junk files, %.1f MB; a first start with the defaults (drive search, folder rows %s,\n"
                "browser cache, trash) finds:\n\n",
                all.files, all.bytes / 1e6, qPrintable(rows.join(QStringLiteral(", ")).replace(root + u'/', QString())));
    std::printf("| kind of junk | files found | MB | bytes found | before (HTTP entries only, no thumbnail row) |\n"
                "|---|---:|---:|---:|---:|\n");
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        std::printf("| %s | %d/%d | %.2f | %s | %s |\n", qPrintable(it.key()), it->foundFiles, it->files, it->bytes / 1e6,
                    qPrintable(percent(double(it->foundBytes), double(it->bytes))),
                    qPrintable(percent(double(it->beforeBytes), double(it->bytes))));
    std::printf("| **all junk** | %d/%d | %.2f | **%s** | %s |\n", all.foundFiles, all.files, all.bytes / 1e6,
                qPrintable(percent(double(all.foundBytes), double(all.bytes))),
                qPrintable(percent(double(all.beforeBytes), double(all.bytes))));
    std::printf("| all junk but the trash | | %.2f | %s | %s |\n", allButTrash.bytes / 1e6,
                qPrintable(percent(double(allButTrash.foundBytes), double(allButTrash.bytes))),
                qPrintable(percent(double(allButTrash.beforeBytes), double(allButTrash.bytes))));
    std::printf("\nCookies listed: %d (Firefox 2, Chromium 1 made)\n", cookiesFound);
    std::printf("\nJunk not found:\n");
    for (const QString &m : missed) std::printf("  %s\n", qPrintable(m));
    if (missed.isEmpty()) std::printf("  (none)\n");
    std::printf("\nListed but not junk:\n");
    for (const QString &m : mistaken) std::printf("  %s\n", qPrintable(m));
    if (mistaken.isEmpty()) std::printf("  (none)\n");
    for (int fd : held)
        if (fd >= 0) ::close(fd);
    return 0;
}
