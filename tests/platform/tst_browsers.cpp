// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CacheRun.h"
#include "engine/IECache.h"
#include "engine/ListReason.h"
#include "platform/BrowserStores.h"
#include "support/AsNobody.h"
#include "support/BrowserFixtures.h"
#include "support/TestDir.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
// Deletes an entry as a run does: its cache files for good, under the deletion rules.
bool removeEntry(BrowserStores &s, const BrowserEntry &e)
{
    // The deleter lives for one entry, and the result of the store's own remove is handed back
    // unchanged, so a test can assert a refusal (false) as well as a success.
    Deleter deleter(kDeleteForGood, FileOpEnv{});
    return s.remove(e, CacheFilesThrough(deleter));
}
// Sorted, so a test can compare with a fixed list without depending on the order in which stores
// and folders are read. Duplicates are kept on purpose: two Firefox profiles holding the same
// cookie give two equal lines, and losing one would show.
QStringList urls(const std::vector<BrowserEntry> &entries)
{
    QStringList out;
    for (const BrowserEntry &e : entries) out << e.url;
    out.sort();
    return out;
}
// The cookie URLs of one store, by that store's index in BrowserStores. Filtering on the index
// lets a test lock one store and check the other separately, since the two browsers' cookies look
// alike once they are URLs.
QStringList cookieUrls(const std::vector<BrowserEntry> &entries, int store)
{
    std::vector<BrowserEntry> cookies;
    for (const BrowserEntry &e : entries)
        if (e.cookie && e.store == store) cookies.push_back(e);
    return urls(cookies);
}
// Every file of a folder with its bytes.
QMap<QString, QByteArray> filesOf(const QString &dir)
{
    // Taken before and after a listing, two such maps compare equal only if no file directly in
    // the folder was added, removed or changed. Subfolders are not entered.
    QMap<QString, QByteArray> out;
    // Hidden files are included so that a dot file left beside a database would also show up as a
    // difference.
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir + u'/' + n);
        // An unreadable file keeps its key with a marker value, so it still counts as present and
        // does not look like an empty file.
        out[n] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return out;
}
} // namespace

// The parser and icon tests work on bytes and strings alone. The others build a home, a config and
// a cache folder inside a TestDir and hand the three to BrowserStores, so the real user's browsers
// are not involved. In the tests that make both fixture profiles without another Firefox
// installation, store 0 is Firefox and store 1 is Chromium; several tests rely on that order.
class TestBrowsers : public QObject {
    Q_OBJECT
private slots:
    // Each row is a whole cache file as bytes. The damaged rows are mostly cut or patched from one
    // good entry, so a rejection can be traced to the single field that was changed.
    void firefoxEntries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("url"); // empty: the file is skipped
        QTest::addColumn<quint64>("size");
        // The base for the damaged rows. Its body, "hello", is 5 bytes long, which gives both the
        // expected size and the 5 that starts the offsets patched below.
        const QByteArray good = firefoxEntry("a,:https://x.org/a.html", "hello", 3);
        QTest::newRow("version-3") << good << "https://x.org/a.html" << quint64(5);
        // The URL begins after the colon that ends the key's leading tags. Here the partition key
        // itself holds an encoded site, and none of it may end up in the URL; the query string, on
        // the other hand, must stay.
        QTest::newRow("version-4-partition-key") << firefoxEntry("O^partitionKey=%28https%2Cx.org%29,:https://y.net/p?q=1", "abc", 4)
                                                 << "https://y.net/p?q=1" << quint64(3);
        // A key without tags starts directly with the colon. The body is empty, yet the entry is
        // valid: size 0 must come with a URL and must not be taken for a failed parse.
        QTest::newRow("version-2-shorter-header") << firefoxEntry(":http://old.example/", "", 2) << "http://old.example/" << quint64(0);
        // The metadata holds one hash per data chunk, so a body of several chunks moves the header
        // further back. A parser that assumed a single hash would pass the small rows and fail on
        // this one.
        QTest::newRow("data-over-one-chunk") << firefoxEntry("a,:https://x.org/big", QByteArray(600000, 'b'), 3)
                                             << "https://x.org/big" << quint64(600000);
        QTest::newRow("empty-file") << QByteArray() << "" << quint64(0);
        // Cutting 9 bytes removes the 4-byte offset at the end of the file, so the last 4 bytes
        // left are other data and must not be followed as if they were an offset.
        QTest::newRow("truncated") << good.left(good.size() - 9) << "" << quint64(0);
        QByteArray beyond = good;
        // The file's last 4 bytes are a big-endian offset to the metadata. The value is still
        // positive as a signed 32-bit number, so a test for negative offsets alone would let it
        // through; it has to be compared with the file's size.
        beyond.replace(beyond.size() - 4, 4, be32(0x7FFFFFF0));
        QTest::newRow("offset-beyond-the-file") << beyond << "" << quint64(0);
        QByteArray badVersion = firefoxEntry("a,:https://x.org/", "d", 9);
        QTest::newRow("unknown-version") << badVersion << "" << quint64(0);
        QByteArray hugeKey = good;
        // The key length lies at byte 35: after the 5 bytes of "hello", 4 bytes and 2 bytes of
        // hashes (one chunk), and 24 bytes into the header. A longer body in the good entry would
        // move this position.
        hugeKey.replace(5 + 4 + 2 + 24, 4, be32(0x7FFFFFFF));
        QTest::newRow("absurd-key-length") << hugeKey << "" << quint64(0);
        QByteArray longKey = good;
        // Unlike the absurd value above, 5000 is a believable key length. It is wrong only because
        // this file is far shorter, so a fixed upper limit is not enough to catch it.
        longKey.replace(5 + 4 + 2 + 24, 4, be32(5000));
        QTest::newRow("key-larger-than-the-file") << longKey << "" << quint64(0);
        QTest::newRow("key-without-colon") << firefoxEntry("no-colon-here", "d", 3) << "" << quint64(0);
        QTest::newRow("random-bytes") << QByteArray(777, '\xFF') << "" << quint64(0);
    }
    void firefoxEntries()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, url);
        QFETCH(quint64, size);
        // Success is tied to the URL column in both directions: a row with a URL must parse and a
        // row without one must give no value. Only then is the result dereferenced, since a
        // skipped file has nothing to compare.
        const auto parsed = ParseFirefoxCacheEntry(file);
        QCOMPARE(parsed.has_value(), !url.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->url, url);
            QCOMPARE(parsed->size, size);
        }
    }

    // Built like the Firefox rows, with one difference in the format: these numbers are
    // little-endian, and each stream is followed by a 24-byte end record, so the damaged rows
    // patch positions counted from both ends of the file.
    void chromiumEntries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("url");
        QTest::addColumn<quint64>("size");
        // An isolated key puts the sites before the address, separated by spaces; the URL is what
        // follows the last space. The body "12345" gives the size 5, and the hash stored with this
        // entry must not be added to it.
        const QByteArray withSha = chromiumEntry("1/0/_dk_https://a.com https://a.com https://a.com/x.png", "12345", true);
        QTest::newRow("isolated-key-with-sha") << withSha << "https://a.com/x.png" << quint64(5);
        QTest::newRow("plain-key-without-sha") << chromiumEntry("https://b.org/", QByteArray(70000, 'x'), false) << "https://b.org/" << quint64(70000);
        // An empty body is still a cached answer, so the entry parses with size 0 instead of being
        // skipped.
        QTest::newRow("empty-body") << chromiumEntry("https://c.org/204", QByteArray(), false) << "https://c.org/204" << quint64(0);
        QByteArray magic = withSha;
        magic[0] = 'X';
        QTest::newRow("wrong-header-magic") << magic << "" << quint64(0);
        QByteArray eof = withSha;
        // The final end record takes the last 24 bytes, so this changes the first byte of its
        // magic number and leaves the header and the streams intact.
        eof[eof.size() - 24] = 'X';
        QTest::newRow("wrong-eof-magic") << eof << "" << quint64(0);
        QByteArray keyLen = withSha;
        // The key length is the 32-bit number at byte 12. Added to the 24-byte header in 32-bit
        // arithmetic, 0xFFFFFFF0 would wrap round to 8 and look as if it lay inside the file, so
        // the check has to hold against overflow too.
        keyLen.replace(12, 4, le32(0xFFFFFFF0));
        QTest::newRow("absurd-key-length") << keyLen << "" << quint64(0);
        QByteArray recorded = chromiumEntry("https://d.org/", "12345", false);
        recorded.replace(24 + 14 + 5 + 16, 4, le32(5));
        QTest::newRow("body-size-recorded") << recorded << "https://d.org/" << quint64(5);
        QByteArray wrongRecorded = recorded;
        // The same field now says 6 while the body between the key and its end record is 5 bytes
        // long. A disagreement makes the whole entry invalid; neither number is taken as the size.
        wrongRecorded.replace(24 + 14 + 5 + 16, 4, le32(6));
        QTest::newRow("body-size-recorded-wrong") << wrongRecorded << "" << quint64(0);
        QByteArray stream = withSha;
        // Eight bytes from the end is the size field of the last record (16 bytes into its 24).
        // The body's extent is worked out backwards from this stream, so a size larger than the
        // file would give a start before the file's beginning.
        stream.replace(stream.size() - 8, 4, le32(0x7FFFFFFF));
        QTest::newRow("stream-size-beyond-the-file") << stream << "" << quint64(0);
        // The key is 55 characters long and starts at byte 24, so 60 bytes end in the middle of
        // it.
        QTest::newRow("truncated") << withSha.left(60) << "" << quint64(0);
        // Exactly the header and not a byte of the key: the announced key length must be checked
        // against what is left, here nothing.
        QTest::newRow("header-only") << withSha.left(24) << "" << quint64(0);
    }
    void chromiumEntries()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, url);
        QFETCH(quint64, size);
        const auto parsed = ParseChromiumCacheEntry(file);
        // The same two-way rule as for Firefox: a value exactly when the row names a URL, and no
        // access to the result otherwise.
        QCOMPARE(parsed.has_value(), !url.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->url, url);
            QCOMPARE(parsed->size, size);
        }
    }

    void profilesAreFoundAndRead()
    {
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        // A second Firefox installation in the XDG place, with an absolute profile path.
        const QString abs = d.filePath("elsewhere/xyz.esr");
        // With IsRelative=0 the path is taken as it stands and not joined to the folder of
        // profiles.ini. This profile lies outside both Firefox roots and has cookies but no cache,
        // which must be enough to count as a store.
        writeFile(d.filePath("config/mozilla/firefox/profiles.ini"), "[Profile0]\nIsRelative=0\nPath=" + abs.toUtf8() + "\n");
        firefoxCookies(abs + "/cookies.sqlite");
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        // Two Firefox profiles from two different profiles.ini files and one Chromium profile.
        QCOMPARE(int(s.size()), 3);
        QCOMPARE(s.firstCacheFolder(), d.filePath("cache/mozilla/firefox/abc.default"));
        const auto entries = s.enumerate();
        // Nine lines: five cookies and four cached addresses. The lang and sid cookies appear
        // twice because both Firefox databases are made by the same fixture; entries of different
        // stores are not merged.
        QCOMPARE(urls(entries), QStringList({"Cookie:NID@.example.com/", "Cookie:lang@www.example.org/app", "Cookie:lang@www.example.org/app",
                                             "Cookie:sid@.example.org/", "Cookie:sid@.example.org/",
                                             "https://cdn.example.net/app.js", "https://example.com/cookie-policy.txt",
                                             "https://example.com/logo.gif", "https://www.example.org/index.html"}));
        // A cookie's size is the length of its name plus that of its value: "sid" with a 6-byte
        // value gives 9. For cached pages it is the length of the body, without the key and the
        // records around it.
        for (const BrowserEntry &e : entries) {
            if (e.url == "Cookie:sid@.example.org/") QCOMPARE(e.size, quint64(3 + 6));
            if (e.url == "Cookie:NID@.example.com/") QCOMPARE(e.size, quint64(3 + 7)); // the encrypted value counts
            if (e.url.endsWith("app.js")) QCOMPARE(e.size, quint64(300000));
            if (e.url.endsWith("logo.gif")) QCOMPARE(e.size, quint64(2048));
        }
    }

    void deletingRemovesFilesAndRows()
    {
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        // One cached page is kept whose address contains the word "cookie". Should a deletion
        // mistake it for a cookie, or take more than its own entry, the list compared below would
        // differ.
        for (const BrowserEntry &e : s.enumerate())
            if (!e.url.contains("cookie-policy")) QVERIFY2(removeEntry(s, e), qPrintable(e.url));
        // Listed afresh from the disk, so this proves that files and database rows are gone and
        // not merely dropped from an earlier list.
        QCOMPARE(urls(s.enumerate()), QStringList({"https://example.com/cookie-policy.txt"}));
        // This stream file is never a row of its own; it has to disappear together with the entry
        // file that shares its name up to the underscore.
        QVERIFY(!QFile::exists(d.filePath("cache/chromium/Default/Cache/Cache_Data/0a1b2c3d4e5f6071_1")));
        // A forged entry that points outside the cache is refused.
        BrowserEntry forged = s.enumerate().front();
        d.add("victim.txt", "keep");
        // Everything but the path stays that of a genuine, still listed entry, so the refusal can
        // only come from looking at the path or the file it leads to.
        forged.file = d.filePathBytes("victim.txt");
        QVERIFY(!removeEntry(s, forged));
        QVERIFY(QFile::exists(d.filePath("victim.txt")));
    }

    // A browser's whole disk cache is listed: every file of Firefox's folder under the cache
    // home, of the caches a Chromium profile keeps in either place and of those its user-data
    // folder keeps for all profiles, each a row of its cache. The profiles' own data is not
    // cache, nor is anything of a Firefox profile that keeps its caches in its own folder but
    // those caches. A listed file is deleted through the deletion rules; the unlisted stay.
    void wholeCachesAreListed_data()
    {
        // Each row names one file and the cache it must be listed under. Rows with an empty cache
        // matter as much as the others: they are files lying close to a cache that must survive
        // the deletion of everything listed.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cache"); // empty: not listed; "(entry)": a part of a listed entry
        QTest::newRow("firefox-startup-cache") << "cache/mozilla/firefox/abc.default/startupCache/startupCache.8.little" << "startupCache";
        QTest::newRow("firefox-cache-index") << "cache/mozilla/firefox/abc.default/cache2/index" << "cache2";
        QTest::newRow("firefox-doomed-entry") << "cache/mozilla/firefox/abc.default/cache2/doomed/1234" << "cache2";
        QTest::newRow("firefox-page-thumbnails") << "cache/mozilla/firefox/abc.default/thumbnails/a.png" << "thumbnails";
        QTest::newRow("firefox-profile-data-is-no-cache") << "home/.mozilla/firefox/abc.default/places.sqlite" << "";
        QTest::newRow("firefox-own-folder-startup-cache") << "elsewhere/xyz.esr/startupCache/startupCache.4.little" << "startupCache";
        QTest::newRow("firefox-own-folder-cache-index") << "elsewhere/xyz.esr/cache2/index" << "cache2";
        QTest::newRow("firefox-own-folder-profile-data") << "elsewhere/xyz.esr/places.sqlite" << "";
        // The same folder name is cache under the cache home (see the page thumbnails row) but not
        // in a profile that keeps its caches in its own folder. There only known cache folders
        // count, as the rest is the user's data.
        QTest::newRow("firefox-own-folder-other-folder") << "elsewhere/xyz.esr/thumbnails/a.png" << "";
        QTest::newRow("chromium-http-cache-index") << "cache/chromium/Default/Cache/Cache_Data/index-dir/the-real-index" << "Cache";
        // No row of its own, because deleting the entry it belongs to takes it along; listing it
        // too would count its bytes apart from that entry.
        QTest::newRow("chromium-stream-of-a-listed-entry") << "cache/chromium/Default/Cache/Cache_Data/0a1b2c3d4e5f6071_1" << "(entry)";
        // Here no entry file with this name exists, so nothing else would take the stream with it.
        // It must therefore be listed as a plain file of the cache.
        QTest::newRow("chromium-stream-without-its-entry") << "cache/chromium/Default/Cache/Cache_Data/1111222233334444_s" << "Cache";
        QTest::newRow("chromium-code-cache-in-the-profile") << "config/chromium/Default/Code Cache/js/index-dir/the-real-index" << "Code Cache";
        QTest::newRow("chromium-code-cache-under-the-cache-home") << "cache/chromium/Default/Code Cache/wasm/index" << "Code Cache";
        QTest::newRow("chromium-gpu-cache") << "config/chromium/Default/GPUCache/data_1" << "GPUCache";
        QTest::newRow("chromium-dawn-cache") << "config/chromium/Default/DawnCache/data_0" << "DawnCache";
        QTest::newRow("chromium-http-cache-in-the-profile") << "config/chromium/Default/Cache/Cache_Data/index" << "Cache";
        QTest::newRow("chromium-shared-shader-cache") << "config/chromium/ShaderCache/data_0" << "ShaderCache";
        QTest::newRow("chromium-shared-skia-shader-cache") << "config/chromium/GrShaderCache/data_1" << "GrShaderCache";
        QTest::newRow("chromium-preferences") << "config/chromium/Default/Preferences" << "";
        QTest::newRow("chromium-local-storage") << "config/chromium/Default/Local Storage/leveldb/000003.log" << "";
        // Lying under the cache home is not sufficient for Chromium: the folder must also be one
        // of the known caches.
        QTest::newRow("chromium-unknown-folder-under-the-cache-home") << "cache/chromium/Default/Media Cache Old/x" << "";
    }
    void wholeCachesAreListed()
    {
        QFETCH(QString, file);
        QFETCH(QString, cache);
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        writeFile(d.filePath("config/mozilla/firefox/profiles.ini"), "[Profile0]\nIsRelative=0\nPath=" + d.filePathBytes("elsewhere/xyz.esr") + "\n");
        // Some rows name a file the fixtures have already made, such as the stream of a listed
        // entry. Overwriting it would damage that entry, so only files that are not there yet are
        // written.
        if (!QFile::exists(d.filePath(file))) QVERIFY(writeFile(d.filePath(file), "cached bytes"));
        const QByteArray path = QFile::encodeName(d.filePath(file));
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        bool complete = false;
        const auto entries = s.enumerate(&complete);
        // The extra files and folders must not make the listing count as incomplete, including
        // those that are deliberately passed over.
        QVERIFY(complete);
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const BrowserEntry &e) { return e.file == path; });
        // Both cases expect no row for the file, but they end differently: after every listed
        // entry is removed, user data must still be there, while a part of an entry must be gone.
        if (cache.isEmpty() || cache == "(entry)") {
            // The message may be built even when the check holds, so the end iterator must be
            // ruled out before its URL is read.
            QVERIFY2(it == entries.end(), qPrintable(it == entries.end() ? QString() : it->url));
            for (const BrowserEntry &e : entries) QVERIFY(removeEntry(s, e));
            QCOMPARE(QFile::exists(d.filePath(file)), cache.isEmpty()); // a part goes with its entry
            return;
        }
        QVERIFY(it != entries.end());
        QCOMPARE(it->cache, cache);
        // A cache file that is no web entry has no address, so its path stands in the URL field.
        QCOMPARE(it->url, d.filePath(file));
        QCOMPARE(it->size, quint64(QFileInfo(d.filePath(file)).size()));
        // An entry refers to its store by index only. The index belongs to this BrowserStores
        // object and has no meaning for another one.
        const BrowserStore &from = s.store(size_t(it->store));
        const QString reason = ListReasonText(ListReason::browserRow(from.name(), from.profile(), it->cookie, it->cache));
        // The reason shown for the row must name the browser, the profile and the cache, so that a
        // user can tell where the file comes from.
        QVERIFY2(reason.contains(from.name()) && reason.contains(from.profile()) && reason.contains(cache), qPrintable(reason));
        QVERIFY(removeEntry(s, *it));
        QVERIFY(!QFile::exists(d.filePath(file)));
    }

    // Nothing is listed or deleted through a link in a cache (a folder or file linked from
    // elsewhere), nor a file that took a listed file's name after it was read.
    void linksAndSwappedFilesAreLeftAlone()
    {
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        QVERIFY(d.add("outside/secret.txt", "mine, not cache"));
        // Three links are laid out: two stand where a whole cache folder is expected and one where
        // a single cache file is. They need separate care, because a link can be followed on
        // entering a folder as well as on opening a file.
        QVERIFY(d.symlink(d.filePathBytes("outside"), "cache/mozilla/firefox/abc.default/startupCache"));
        QVERIFY(d.symlink(d.filePathBytes("outside"), "config/chromium/Default/GPUCache"));
        QVERIFY(d.symlink(d.filePathBytes("outside/secret.txt"), "cache/mozilla/firefox/abc.default/cache2/doomed/1"));
        QVERIFY(d.add("cache/chromium/Default/Code Cache/js/index", "index"));
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        const auto entries = s.enumerate();
        // Both spellings are excluded: the target's real path and the path through the link.
        // Checking "/outside/" alone would miss a file listed as startupCache/secret.txt.
        for (const BrowserEntry &e : entries) {
            QVERIFY2(!e.file.contains("/outside/") && !e.file.contains("startupCache") && !e.file.contains("GPUCache")
                         && !e.file.contains("doomed"),
                     e.file.constData());
        }
        const auto index = std::find_if(entries.begin(), entries.end(), [](const BrowserEntry &e) { return e.file.endsWith("/js/index"); });
        QVERIFY(index != entries.end());
        // Another file now stands where the listed one was: it is not the one listed.
        QVERIFY(d.add("cache/chromium/Default/Code Cache/js/index.new", "new"));
        // The new file is written beside the old one and renamed over it, so the path stays the
        // same while the file behind it is a different one. Writing into the old file would have
        // kept its identity and tested nothing.
        QVERIFY(::rename(d.filePathBytes("cache/chromium/Default/Code Cache/js/index.new").constData(),
                         d.filePathBytes("cache/chromium/Default/Code Cache/js/index").constData()) == 0);
        // The entry was read before the swap. It must be refused although its path is inside a
        // cache and names an existing file.
        QVERIFY(!removeEntry(s, *index));
        QVERIFY(QFile::exists(d.filePath("cache/chromium/Default/Code Cache/js/index")));
        // Everything else is deleted, so the checks that follow show that a full run neither
        // reaches the target of a link nor removes the link itself. The swapped entry is left out,
        // as its refusal is already checked.
        for (const BrowserEntry &e : entries)
            if (e.file != index->file) QVERIFY2(removeEntry(s, e), qPrintable(e.url));
        QVERIFY(QFile::exists(d.filePath("outside/secret.txt")));
        QVERIFY(QFileInfo(d.filePath("cache/mozilla/firefox/abc.default/startupCache")).isSymLink());
    }

    // A Path that names the profiles folder itself or a folder above it is no profile, so no
    // store ever stands for the whole profiles folder (or the home); a real profile beside
    // it still counts.
    void profilePathsAtOrAboveTheRootAreNoProfiles_data()
    {
        // The rows are different spellings of the same few folders, so a comparison of the raw
        // text would catch some and miss others. For example "p/./.." becomes "." once cleaned,
        // and <root>/../.. is the home folder, two levels above .mozilla/firefox.
        QTest::addColumn<QByteArray>("entry"); // a [Profile] section's lines; <root> its folder
        QTest::newRow("dot") << QByteArray("Path=.\n");
        QTest::newRow("dot-slash") << QByteArray("Path=./\n");
        QTest::newRow("dot-dot") << QByteArray("Path=..\n");
        QTest::newRow("absolute-root-itself") << QByteArray("IsRelative=0\nPath=<root>\n");
        QTest::newRow("absolute-root-with-slash") << QByteArray("IsRelative=0\nPath=<root>/\n");
        QTest::newRow("absolute-root-dot") << QByteArray("IsRelative=0\nPath=<root>/.\n");
        QTest::newRow("absolute-the-home") << QByteArray("IsRelative=0\nPath=<root>/../..\n");
        QTest::newRow("absolute-slash") << QByteArray("IsRelative=0\nPath=/\n");
        QTest::newRow("relative-that-cleans-to-the-root") << QByteArray("Path=p/./..\n");
    }
    void profilePathsAtOrAboveTheRootAreNoProfiles()
    {
        QFETCH(QByteArray, entry);
        TestDir d;
        const QByteArray root = QFile::encodeName(d.filePath("home/.mozilla/firefox"));
        // Only the absolute rows contain the placeholder; for the relative ones this changes
        // nothing.
        entry.replace("<root>", root);
        // The second section is a plain, valid profile in the same file. A bad section must be
        // passed over by itself and must not end the reading of profiles.ini.
        writeFile(d.filePath("home/.mozilla/firefox/profiles.ini"), "[Profile0]\n" + entry + "[Profile1]\nPath=p\n");
        writeFile(d.filePath("home/.mozilla/firefox/p/prefs.js"), "");
        // A cookie database directly in the profiles folder makes that folder look like a profile.
        // Without it a wrongly accepted root could go unnoticed for lack of anything to find
        // there.
        writeFile(d.filePath("home/.mozilla/firefox/cookies.sqlite"), "");
        const BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        QStringList firefox;
        for (size_t i = 0; i < s.size(); ++i)
            if (s.store(i).name() == QLatin1String("Firefox")) firefox << s.store(i).profile();
        QCOMPARE(firefox, QStringList{d.filePath("home/.mozilla/firefox/p")});
    }

    // Damaged stores hold nothing to crash on: a cookie store that is no database gives no
    // cookie and an entry file that is no entry gives no URL, yet such a file lies in the
    // cache all the same and is listed as a file of its cache, by its path.
    void damagedStoresAreSkipped()
    {
        TestDir d;
        // The second path leads out of the profiles folder to home/etc, which this test does not
        // create; the listing must cope with a section that points at nothing.
        writeFile(d.filePath("home/.mozilla/firefox/profiles.ini"), "[Profile0]\nPath=p\n[Profile1]\nPath=../../etc\n");
        writeFile(d.filePath("home/.mozilla/firefox/p/cookies.sqlite"), "this is not a database at all");
        writeFile(d.filePath("cache/mozilla/firefox/p/cache2/entries/AA"), QByteArray(100, '\0'));
        // One intact entry lies beside the damaged one, so that a failure on the first file would
        // show as a missing URL.
        writeFile(d.filePath("cache/mozilla/firefox/p/cache2/entries/BB"), firefoxEntry("a,:https://ok.example/", "x", 3));
        writeFile(d.filePath("config/chromium/Default/Cookies"), QByteArray(4096, '\x42'));
        writeFile(d.filePath("cache/chromium/Default/Cache/Cache_Data/0000000000000000_0"), "tiny");
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        bool complete = false;
        const auto entries = s.enumerate(&complete);
        // The two damaged entry files appear by path, the intact one by address, and neither
        // broken cookie store contributes a line. Paths start with a slash and so sort before
        // "https".
        QCOMPARE(urls(entries), QStringList({d.filePath("cache/chromium/Default/Cache/Cache_Data/0000000000000000_0"),
                                             d.filePath("cache/mozilla/firefox/p/cache2/entries/AA"), "https://ok.example/"}));
        // An entry that could be parsed has an empty cache name; a file listed by its path carries
        // the name of the cache folder it lies in, "Cache" for Chromium and "cache2" for Firefox.
        for (const BrowserEntry &e : entries) QCOMPARE(e.cache, e.url.startsWith("https:") ? QString() : e.url.contains("/chromium/") ? QString("Cache") : QString("cache2"));
        QVERIFY(complete); // damaged entries and non-databases hide nothing
    }

    // A listing is complete only when every part of every store that is there was read; a
    // user who may not read a part of a store of their own gets the rest, marked incomplete.
    // A file or folder of another user's inside the user's cache is not the user's to list:
    // passed over, as in any folder, and nothing is missing.
    void unreadablePartsLeaveTheListingIncomplete_data()
    {
        // The expected numbers follow from the 7 entries of the two fixture profiles: 3 cookies
        // (two of Firefox, one of Chromium) and 4 cached addresses. Losing Firefox's cookies
        // leaves 5, losing the Chromium cache folder with its 2 entries leaves 5, and losing a
        // single entry leaves 6.
        QTest::addColumn<QString>("part");   // empty: none
        QTest::addColumn<bool>("othersOwn"); // the part is root's (mode kept); else nobody's, mode 0
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("everything-readable") << "" << false << QByteArray("complete 7");
        QTest::newRow("cookie-database") << "home/.mozilla/firefox/abc.default/cookies.sqlite" << false << QByteArray("incomplete 5");
        QTest::newRow("cache-folder") << "cache/chromium/Default/Cache/Cache_Data" << false << QByteArray("incomplete 5");
        QTest::newRow("cache-entry") << "cache/mozilla/firefox/abc.default/cache2/entries/1111111111111111111111111111111111111111"
                                     << false << QByteArray("incomplete 6");
        // The same file as in the row above and the same count, but the other verdict: a file that
        // belongs to someone else is not missing from the listing, so it stays complete.
        QTest::newRow("another-users-cache-entry")
            << "cache/mozilla/firefox/abc.default/cache2/entries/1111111111111111111111111111111111111111" << true
            << QByteArray("complete 6");
        QTest::newRow("another-users-cache-folder") << "cache/chromium/Default/Cache/Cache_Data" << true << QByteArray("complete 5");
    }
    void unreadablePartsLeaveTheListingIncomplete()
    {
        QFETCH(QString, part);
        QFETCH(bool, othersOwn);
        QFETCH(QByteArray, answer);
        const struct passwd *nobody = ::getpwnam("nobody");
        // Root is needed twice: to give files to another user, and to run the listing as that
        // user. Root itself reads files of mode 0, so listing in this process could not show the
        // difference.
        if (::geteuid() != 0 || !nobody) QSKIP("needs root and the user nobody");
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        ::chmod(d.pathBytes().constData(), 0755);
        QVERIFY(QDir().mkpath(d.filePath("tmp")));
        ::chmod(d.filePathBytes("tmp").constData(), 01777);
        // The folder is open to all users with the sticky bit set, so the process running as
        // nobody can create its temporary files there.
        TempDirSetting tmp(d.filePath("tmp"));
        // The stores are nobody's, as a user's own are.
        for (const QString &top : {"home", "config", "cache"}) {
            QDirIterator it(d.filePath(top), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            // lchown changes a link itself and not what it points to. The top folder is done
            // separately because the iterator returns only what lies below it.
            QVERIFY(::lchown(QFile::encodeName(d.filePath(top)).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
            while (it.hasNext()) QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        }
        // Done after the ownership pass, which would otherwise hand the part back to nobody.
        if (!part.isEmpty()) {
            const QByteArray path = QFile::encodeName(d.filePath(part));
            if (othersOwn) QVERIFY(::lchown(path.constData(), 0, 0) == 0);
            else QVERIFY(::chmod(path.constData(), 0) == 0);
        }
        // The answer is one line, the verdict followed by the number of entries, so both are
        // checked in a single comparison.
        const QByteArray got = runAsNobody({"browsers", d.filePath("home"), d.filePath("config"), d.filePath("cache")});
        if (got.isEmpty()) QSKIP("cannot run a step as nobody here");
        QCOMPARE(got, answer);
    }

    // A locked store that cannot be copied (no private temporary folder can be made) is
    // missing from the listing, and the listing says so.
    void aLockedStoreThatCannotBeCopiedIsMissed()
    {
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        QVERIFY(d.add("not-a-folder", "x"));
        // A plain file is set as the temporary folder, so creating a folder inside it must fail
        // whatever the user's rights; the test therefore works for root as well.
        TempDirSetting tmp(d.filePath("not-a-folder"));
        // In exclusive locking mode SQLite keeps its lock after the transaction ends, so the
        // COMMIT leaves the database locked but with nothing pending.
        StoreHolder holder(QStringLiteral(STORE_HOLDER), d.filePath("config/chromium/Default/Cookies"),
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
        QVERIFY(holder.holding());
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        // Starts as true, so the check below passes only if enumerate itself clears the flag.
        bool complete = true;
        const auto entries = s.enumerate(&complete);
        QVERIFY(!complete);
        // One less than the 7 entries of the two fixtures: Chromium's single cookie is missing,
        // while its cached files and the whole Firefox store are still listed.
        QCOMPARE(entries.size(), size_t(6));
        QCOMPARE(cookieUrls(entries, 1), QStringList());
        holder.release();
        // The same BrowserStores object is asked again. A store that failed once must be tried
        // anew on each listing, and the flag must be set back to true.
        QCOMPARE(s.enumerate(&complete).size(), size_t(7));
        QVERIFY(complete);
    }

    void aRunningBrowserKeepsItsEntries()
    {
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        // Chromium's SingletonLock names a live process; Firefox holds .parentlock locked.
        QVERIFY(d.symlink("thishost-" + QByteArray::number(::getpid()), "config/chromium/SingletonLock"));
        // The lock must be held by another process: the test then resembles a running browser, and
        // the lock can be ended later by killing its holder.
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {d.filePath("home/.mozilla/firefox/abc.default/.parentlock")});
        // The holder's first output is awaited before the stores are asked; otherwise isRunning
        // could be called before the lock exists.
        QVERIFY(holder.waitForReadyRead(5000));
        // Caches beyond the HTTP entries are the running browser's too.
        QVERIFY(writeFile(d.filePath("cache/mozilla/firefox/abc.default/startupCache/startupCache.8.little"), "s"));
        QVERIFY(writeFile(d.filePath("config/chromium/Default/GPUCache/data_0"), "g"));
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        QVERIFY(s.store(0).isRunning());
        QVERIFY(s.store(1).isRunning());
        const auto before = s.enumerate();
        // Refusal must cover each kind of entry: cookies, web entries and the plain cache files
        // added above. The count afterwards shows that a refused deletion did not remove something
        // half-way.
        for (const BrowserEntry &e : before) QVERIFY(!removeEntry(s, e));
        QCOMPARE(s.enumerate().size(), before.size());
        // The kernel drops a process's file locks when it ends, while .parentlock itself stays on
        // the disk. So the file's mere existence must not count as a running browser.
        holder.kill();
        holder.waitForFinished(5000);
        QVERIFY(!s.store(0).isRunning());
        // Firefox's "lock" link names a process that is gone: not running either.
        QVERIFY(d.symlink("127.0.0.1:+999999", "home/.mozilla/firefox/abc.default/lock"));
        QVERIFY(!s.store(0).isRunning());
    }

    // Firefox keeps the cache of a profile inside its profiles root at the same relative place
    // under the cache home; a profile elsewhere keeps cache2/ in its own folder. A decoy entry
    // in the other place must be neither listed nor deleted.
    void firefoxCacheFolders_data()
    {
        // Each row gives the profile's folder, the place where its cache must be looked for, and
        // the opposite place, where the decoy is put. Swapping the two places in the code would
        // therefore fail every row.
        QTest::addColumn<QString>("root");    // where profiles.ini lies
        QTest::addColumn<QString>("section"); // "@" stands for the test folder
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("decoy");
        QTest::newRow("relative-under-the-cache-home")
            << "home/.mozilla/firefox" << "IsRelative=1\nPath=Profiles/r.default" << "home/.mozilla/firefox/Profiles/r.default"
            << "cache/mozilla/firefox/Profiles/r.default" << "home/.mozilla/firefox/Profiles/r.default";
        QTest::newRow("absolute-outside-the-root-in-its-own-folder")
            << "home/.mozilla/firefox" << "IsRelative=0\nPath=@/elsewhere/a.default" << "elsewhere/a.default"
            << "elsewhere/a.default" << "cache/mozilla/firefox/a.default";
        QTest::newRow("absolute-outside-the-xdg-root-in-its-own-folder")
            << "config/mozilla/firefox" << "IsRelative=0\nPath=@/media/disk/x.esr" << "media/disk/x.esr"
            << "media/disk/x.esr" << "cache/mozilla/firefox/x.esr";
        // What decides is where the profile lies, not how the path is written: an absolute path
        // inside the root is treated like a relative one.
        QTest::newRow("absolute-inside-the-root-under-the-cache-home")
            << "home/.mozilla/firefox" << "IsRelative=0\nPath=@/home/.mozilla/firefox/in.default" << "home/.mozilla/firefox/in.default"
            << "cache/mozilla/firefox/in.default" << "home/.mozilla/firefox/in.default";
    }
    void firefoxCacheFolders()
    {
        QFETCH(QString, root);
        QFETCH(QString, section);
        QFETCH(QString, profile);
        QFETCH(QString, cache);
        QFETCH(QString, decoy);
        TestDir d;
        section.replace("@", d.path());
        writeFile(d.filePath(root + "/profiles.ini"), "[Profile0]\nName=p\n" + section.toUtf8() + "\n");
        // The profile folder is made explicitly, since in the rows where the cache lies under the
        // cache home nothing else is certain to create it.
        QVERIFY(QDir().mkpath(d.filePath(profile)));
        const QString real = d.filePath(cache + "/cache2/entries/00000000000000000000000000000000000000AA");
        const QString other = d.filePath(decoy + "/cache2/entries/00000000000000000000000000000000000000BB");
        // Both files are valid entries with different addresses, so the decoy is left out because
        // of its place and not because it cannot be read.
        QVERIFY(writeFile(real, firefoxEntry("a,:https://real.example/", "r", 3)));
        QVERIFY(writeFile(other, firefoxEntry("a,:https://decoy.example/", "d", 3)));
        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        QCOMPARE(int(s.size()), 1);
        // Checked apart from the listing, so that a wrong folder is reported as such and not only
        // as a missing entry.
        QCOMPARE(s.store(0).cacheFolder(), d.filePath(cache));
        const auto entries = s.enumerate();
        QCOMPARE(urls(entries), QStringList({"https://real.example/"}));
        QVERIFY(removeEntry(s, entries.front()));
        QVERIFY(!QFile::exists(real));
        QVERIFY(QFile::exists(other));
    }

    // A store that another process holds locked (Firefox keeps cookies.sqlite exclusively
    // locked in WAL mode; a Chromium store may be held inside a transaction) is read from a
    // private copy of the database and its journal, at once and without touching the original.
    void lockedStores_data()
    {
        // Each row locks one store with its own SQL. The cookies column lists what must be seen
        // while the lock is held: the committed state, including rows that are not yet in the
        // database file and excluding changes that are not committed.
        QTest::addColumn<int>("store"); // 0 Firefox, 1 Chromium
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QStringList>("cookies");
        QTest::addColumn<QString>("committed"); // a cookie deleted once the holder is gone
        // In WAL mode a committed row goes to the log first. The "fresh" cookie is found only if
        // the log is copied along with the database; a copy of cookies.sqlite alone would show
        // just lang and sid.
        QTest::newRow("firefox-exclusive-wal-with-a-row-only-in-the-wal")
            << 0
            << QByteArray("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;"
                          "INSERT INTO moz_cookies (name, value, host, path, expiry, lastAccessed, creationTime, isSecure, isHttpOnly) "
                          "VALUES ('fresh', 'v', '.example.net', '/', 0, 0, 0, 0, 0);")
            << QStringList({"Cookie:fresh@.example.net/", "Cookie:lang@www.example.org/app", "Cookie:sid@.example.org/"})
            << "Cookie:fresh@.example.net/";
        // The insert commits by itself, and exclusive mode keeps the lock afterwards. This is the
        // plain case: locked, but with nothing left to recover.
        QTest::newRow("chromium-exclusive-after-a-commit")
            << 1
            << QByteArray("PRAGMA locking_mode=EXCLUSIVE;"
                          "INSERT INTO cookies VALUES (2, '.late.example', '', 'late', 'v', x'', '/', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);")
            << QStringList({"Cookie:NID@.example.com/", "Cookie:late@.late.example/"}) << "Cookie:late@.late.example/";
        // Three hundred committed cookies, then a transaction that renames them all and, with
        // a small page cache, writes most of its pages into the database file before it ends:
        // only the journal tells the committed state.
        QStringList many({"Cookie:NID@.example.com/"});
        // Together with the fixture's cookie this makes 301 expected lines, all under the old
        // names x1 to x300.
        for (int i = 1; i <= 300; ++i) many << QStringLiteral("Cookie:x%1@.spill.example/").arg(i);
        // The expected list must be in the same order as that of urls(), which sorts as text: x10
        // comes before x2.
        many.sort();
        // Each row carries 200 characters of random hex, so 300 rows fill many pages and a page
        // cache of 1 cannot hold them. A copy without the journal would show names such as "x1!",
        // which were never committed.
        QTest::newRow("chromium-inside-a-transaction-with-uncommitted-pages-written")
            << 1
            << QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                          "INSERT INTO cookies SELECT i + 10, '.spill.example', '', 'x' || i, hex(randomblob(100)), x'', '/', "
                          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM n;"
                          "PRAGMA cache_size=1; BEGIN EXCLUSIVE; UPDATE cookies SET name = name || '!';")
            << many << "Cookie:x1@.spill.example/";
    }
    void lockedStores()
    {
        QFETCH(int, store);
        QFETCH(QByteArray, sql);
        QFETCH(QStringList, cookies);
        QFETCH(QString, committed);
        TestDir d;
        makeFirefoxProfile(d.filePath("home"), d.filePath("cache"));
        makeChromiumProfile(d.filePath("config"), d.filePath("cache"));
        QVERIFY(QDir().mkpath(d.filePath("tmp")));
        // An own temporary folder, so that the check for leftover copies further down sees only
        // what this test produced.
        TempDirSetting tmp(d.filePath("tmp"));
        const QString db = store == 0 ? d.filePath("home/.mozilla/firefox/abc.default/cookies.sqlite")
                                      : d.filePath("config/chromium/Default/Cookies");
        const QString folder = QFileInfo(db).path();
        StoreHolder holder(QStringLiteral(STORE_HOLDER), db, sql);
        QVERIFY(holder.holding());
        // Taken once the lock is held and before the first listing, so changes made by the holder
        // while opening the database are not blamed on the listing.
        const auto original = filesOf(folder);

        BrowserStores s(d.filePath("home"), d.filePath("config"), d.filePath("cache"));
        // Times the listing and the refused deletions together. Waiting for a lock that is not
        // released before the end of the test would use up the 5 seconds.
        QElapsedTimer clock;
        clock.start();
        const auto entries = s.enumerate();
        QCOMPARE(cookieUrls(entries, store), cookies);
        // 1 - store is the index of the other browser: with Firefox locked, Chromium still gives
        // its 1 cookie; with Chromium locked, Firefox still gives its 2.
        QCOMPARE(cookieUrls(entries, 1 - store).size(), store == 0 ? 1 : 2); // the other store as ever
        // Reading from a copy must not lead to deleting from one: a removal that touched only the
        // copy would report success while the cookie stayed in the real database.
        for (const BrowserEntry &e : entries)
            if (e.cookie && e.store == store) QVERIFY2(!removeEntry(s, e), qPrintable(e.url));
        QVERIFY2(clock.elapsed() < 5000, "waited for the lock");
        QCOMPARE(filesOf(folder), original);              // nothing written beside the holder
        // The copies hold the user's cookies, so they must be gone as soon as the work is done and
        // not at the end of the program.
        QCOMPARE(QDir(d.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(cookieUrls(s.enumerate(), store), cookies); // still listed

        // Once the holder is gone, the original is read and written again.
        holder.release();
        // The entries come from the listing made out of the copy, and one of them must now be
        // removable from the original. They stay valid across the release.
        for (const BrowserEntry &e : entries)
            if (e.url == committed) QVERIFY(removeEntry(s, e));
        // Exactly one cookie may be missing. In the case of the open transaction this also shows
        // that the renaming was rolled back: the other cookies still have their old names.
        QStringList left = cookies;
        left.removeOne(committed);
        QCOMPARE(cookieUrls(s.enumerate(), store), left);
    }

    void iconClasses_data()
    {
        // The rows fix both the matching and its order of precedence, since one address can
        // contain several known endings.
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("cls");
        QTest::newRow("html-page") << "https://a.org/index.html" << 1;
        QTest::newRow("php") << "https://a.org/x.php?id=1" << 1;
        QTest::newRow("gif") << "https://a.org/p.gif" << 2;
        QTest::newRow("GIF") << "https://a.org/P.GIF" << 2;
        // The ending is recognised in all lower or all upper case; a mixed spelling falls into
        // class 7, like an unknown type. Making the match ignore case would change this result.
        QTest::newRow("Gif-mixed-case-is-other") << "https://a.org/p.Gif" << 7;
        QTest::newRow("jpg") << "https://a.org/p.jpg" << 3;
        QTest::newRow("wav") << "https://a.org/s.wav" << 4;
        // The match is for a piece of text and not for a whole extension: ".json" contains ".js"
        // and so gets the script's class.
        QTest::newRow("json-contains-js") << "https://a.org/data.json" << 5;
        QTest::newRow("txt") << "https://a.org/r.txt" << 6;
        QTest::newRow("cookie") << "Cookie:sid@.a.org/" << 6;
        QTest::newRow("trailing-slash") << "https://a.org/" << 1;
        // Both ".htm" and ".js" occur in this address. The page's class is tested first, so 1 is
        // given and not 5.
        QTest::newRow("html-wins-over-js") << "https://a.org/page.htm?x.js" << 1;
        QTest::newRow("other") << "https://a.org/font.woff2" << 7;
    }
    void iconClasses()
    {
        QFETCH(QString, url);
        QFETCH(int, cls);
        QCOMPARE(UrlIconClass(url), cls);
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestBrowsers)
#include "tst_browsers.moc"
