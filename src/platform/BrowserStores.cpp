#include "platform/BrowserStores.h"

#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace ruzadi {

namespace {

constexpr quint64 kMaxKey = 64 * 1024;          // no real key comes near this
constexpr quint64 kWholeFileLimit = 4 << 20;     // read smaller files whole
constexpr quint64 kChunkSize = 256 * 1024;       // Firefox hashes its data in chunks of this size
constexpr quint64 kChromiumHeaderMagic = 0xfcfb6d1ba7725c30ULL;
constexpr quint64 kChromiumEofMagic = 0xf4fa6f45970d41d8ULL;
constexpr quint32 kChromiumEofHasKeySha256 = 2;

// Random access to a file's bytes, bounded by its size.
struct FileView {
    quint64 size = 0;
    std::function<QByteArray(quint64 offset, quint64 length)> read;
    bool get(quint64 offset, quint64 length, QByteArray &out) const
    {
        if (offset > size || length > size - offset) return false;
        out = read(offset, length);
        return quint64(out.size()) == length;
    }
};

FileView viewOf(const QByteArray &contents)
{
    return {quint64(contents.size()),
            [contents](quint64 o, quint64 l) { return contents.mid(qsizetype(o), qsizetype(l)); }};
}

std::optional<ParsedCacheFile> parseFirefox(const FileView &f)
{
    QByteArray b;
    if (f.size < 4 + 4 + 28 || !f.get(f.size - 4, 4, b)) return std::nullopt;
    const quint64 metaOffset = qFromBigEndian<quint32>(b.constData());
    if (metaOffset > f.size - 4) return std::nullopt;
    const quint64 hashCount = (metaOffset + kChunkSize - 1) / kChunkSize;
    const quint64 hdr = metaOffset + 4 + hashCount * 2;
    if (!f.get(hdr, 28, b)) return std::nullopt;
    const quint32 version = qFromBigEndian<quint32>(b.constData());
    if (version < 2 || version > 4) return std::nullopt;
    const quint64 headerSize = version >= 3 ? 32 : 28;
    const quint64 keySize = qFromBigEndian<quint32>(b.constData() + 24);
    const quint64 keyOffset = hdr + headerSize;
    if (keySize == 0 || keySize > kMaxKey || keyOffset + keySize + 1 > f.size - 4) return std::nullopt;
    QByteArray key;
    if (!f.get(keyOffset, keySize, key) || key.contains('\0')) return std::nullopt;
    // "<tags>:" + URL; the tags never hold a raw ":" (their values are escaped).
    const qsizetype colon = key.indexOf(':');
    if (colon < 0 || colon + 1 >= key.size()) return std::nullopt;
    return ParsedCacheFile{QString::fromUtf8(key.mid(colon + 1)), metaOffset};
}

std::optional<ParsedCacheFile> parseChromium(const FileView &f)
{
    QByteArray h;
    if (f.size < 24 + 24 + 24 || !f.get(0, 24, h)) return std::nullopt;
    if (qFromLittleEndian<quint64>(h.constData()) != kChromiumHeaderMagic) return std::nullopt;
    const quint64 keyLength = qFromLittleEndian<quint32>(h.constData() + 12);
    if (keyLength == 0 || keyLength > kMaxKey || 24 + keyLength + 48 > f.size) return std::nullopt;
    QByteArray key;
    if (!f.get(24, keyLength, key) || key.contains('\0')) return std::nullopt;
    // The last record: stream 0 (the response headers), maybe after the key's SHA-256.
    QByteArray eof;
    if (!f.get(f.size - 24, 24, eof) || qFromLittleEndian<quint64>(eof.constData()) != kChromiumEofMagic)
        return std::nullopt;
    const quint32 flags = qFromLittleEndian<quint32>(eof.constData() + 8);
    const quint64 stream0 = qFromLittleEndian<quint32>(eof.constData() + 16);
    const quint64 sha = (flags & kChromiumEofHasKeySha256) ? 32 : 0;
    const quint64 tail = 24 + sha + stream0;
    const quint64 bodyEnd = 24 + keyLength; // where stream 1 starts
    if (tail + 24 > f.size - bodyEnd) return std::nullopt;
    const quint64 eof1 = f.size - tail - 24;
    if (!f.get(eof1, 24, eof) || qFromLittleEndian<quint64>(eof.constData()) != kChromiumEofMagic) return std::nullopt;
    // The body (stream 1) lies between the key and its record; the record's own size field
    // is left 0 by the browser, so the layout gives the size.
    const quint64 recorded = qFromLittleEndian<quint32>(eof.constData() + 16);
    const quint64 stream1 = eof1 - bodyEnd;
    if (recorded != 0 && recorded != stream1) return std::nullopt;
    // The key ends with the URL, after any isolation prefixes ("1/0/_dk_site site url").
    QByteArray url = key.mid(key.lastIndexOf(' ') + 1);
    if (url.isEmpty()) return std::nullopt;
    return ParsedCacheFile{QString::fromUtf8(url), stream1};
}

FileView viewOfFile(const QByteArray &path, std::shared_ptr<QFile> &keep)
{
    keep = std::make_shared<QFile>(QFile::decodeName(path));
    if (!keep->open(QIODevice::ReadOnly)) return {};
    const quint64 size = quint64(keep->size());
    if (size <= kWholeFileLimit) return viewOf(keep->readAll());
    std::shared_ptr<QFile> file = keep;
    return {size, [file](quint64 o, quint64 l) {
                if (!file->seek(qint64(o))) return QByteArray();
                return file->read(qint64(l));
            }};
}

bool processAlive(qint64 pid)
{
    if (pid <= 0) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QByteArray readLink(const QString &path)
{
    QByteArray buf(1024, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf.data(), size_t(buf.size()));
    return n > 0 ? buf.left(n) : QByteArray();
}

bool isRegularFile(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// SQLite, read-only unless asked; never waits long for a browser's lock.
struct Db {
    sqlite3 *db = nullptr;
    explicit Db(const QString &path, bool write)
    {
        if (!isRegularFile(QFile::encodeName(path))) return;
        const int flags = write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 200);
    }
    ~Db() { sqlite3_close(db); }
};

QString columnText(sqlite3_stmt *s, int i)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QString();
}

std::vector<BrowserEntry> readCookies(const QString &dbPath, const char *sql, int store)
{
    std::vector<BrowserEntry> out;
    Db d(dbPath, false);
    if (!d.db) return out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(d.db, sql, -1, &st, nullptr) != SQLITE_OK) return out; // not a cookie store
    while (sqlite3_step(st) == SQLITE_ROW) {
        BrowserEntry e;
        e.cookie = true;
        e.store = store;
        e.rowid = sqlite3_column_int64(st, 0);
        const QString name = columnText(st, 1);
        const int valueBytes = sqlite3_column_bytes(st, 2) + sqlite3_column_int(st, 5);
        e.url = QStringLiteral("Cookie:") + name + u'@' + columnText(st, 3) + columnText(st, 4);
        e.size = quint64(name.toUtf8().size()) + quint64(qMax(0, valueBytes));
        out.push_back(e);
    }
    sqlite3_finalize(st);
    return out;
}

bool deleteCookie(const QString &dbPath, const char *sql, qint64 rowid)
{
    Db d(dbPath, true);
    if (!d.db) return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(d.db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_int64(st, 1, rowid);
    const bool ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(d.db) == 1;
    sqlite3_finalize(st);
    return ok;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
}

// ---- Firefox ------------------------------------------------------------------------------

class FirefoxStore : public BrowserStore {
public:
    FirefoxStore(int index, QString profile, QString cache) : m_index(index), m_profile(profile), m_cache(cache) {}
    QString name() const override { return QStringLiteral("Firefox"); }
    QString cacheFolder() const override { return m_cache; }
    std::vector<BrowserEntry> enumerate() const override
    {
        std::vector<BrowserEntry> out;
        const QString entries = m_cache + QStringLiteral("/cache2/entries");
        for (const QString &n : filesIn(entries)) {
            const QByteArray path = QFile::encodeName(entries + u'/' + n);
            std::shared_ptr<QFile> keep;
            const auto parsed = parseFirefox(viewOfFile(path, keep));
            if (!parsed) continue;
            out.push_back({parsed->url, parsed->size, false, m_index, path, -1});
        }
        const auto cookies = readCookies(m_profile + QStringLiteral("/cookies.sqlite"),
                                         "SELECT id, name, value, host, path, 0 FROM moz_cookies", m_index);
        out.insert(out.end(), cookies.begin(), cookies.end());
        return out;
    }
    bool remove(const BrowserEntry &e) override
    {
        if (isRunning()) return false;
        if (e.cookie) return deleteCookie(m_profile + QStringLiteral("/cookies.sqlite"), "DELETE FROM moz_cookies WHERE id = ?", e.rowid);
        const QByteArray dir = QFile::encodeName(m_cache + QStringLiteral("/cache2/entries/"));
        if (!e.file.startsWith(dir) || e.file.indexOf('/', dir.size()) >= 0 || !isRegularFile(e.file)) return false;
        return ::unlink(e.file.constData()) == 0;
    }
    bool isRunning() const override
    {
        // The "lock" link names the holder ("address:+pid"); .parentlock carries its fcntl lock.
        const QByteArray target = readLink(m_profile + QStringLiteral("/lock"));
        const qsizetype plus = target.lastIndexOf('+');
        if (plus >= 0 && processAlive(target.mid(plus + 1).toLongLong())) return true;
        const int fd = ::open(QFile::encodeName(m_profile + QStringLiteral("/.parentlock")).constData(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return false;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const bool locked = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
        ::close(fd);
        return locked;
    }

private:
    int m_index;
    QString m_profile, m_cache;
};

// ---- The Chromium family --------------------------------------------------------------------

class ChromiumStore : public BrowserStore {
public:
    ChromiumStore(int index, QString browser, QString userData, QString profile, QString cache)
        : m_index(index), m_browser(browser), m_userData(userData), m_profile(profile), m_cache(cache) {}
    QString name() const override { return m_browser; }
    QString cacheFolder() const override { return m_cache; }
    std::vector<BrowserEntry> enumerate() const override
    {
        std::vector<BrowserEntry> out;
        const QString data = cacheData();
        for (const QString &n : filesIn(data)) {
            if (!n.endsWith(QLatin1String("_0")) || n.size() != 18) continue;
            const QByteArray path = QFile::encodeName(data + u'/' + n);
            std::shared_ptr<QFile> keep;
            const auto parsed = parseChromium(viewOfFile(path, keep));
            if (!parsed) continue;
            out.push_back({parsed->url, parsed->size, false, m_index, path, -1});
        }
        const auto cookies = readCookies(cookieDb(),
                                         "SELECT rowid, name, value, host_key, path, length(encrypted_value) FROM cookies",
                                         m_index);
        out.insert(out.end(), cookies.begin(), cookies.end());
        return out;
    }
    bool remove(const BrowserEntry &e) override
    {
        if (isRunning()) return false;
        if (e.cookie) return deleteCookie(cookieDb(), "DELETE FROM cookies WHERE rowid = ?", e.rowid);
        const QByteArray dir = QFile::encodeName(cacheData() + u'/');
        if (!e.file.startsWith(dir) || e.file.indexOf('/', dir.size()) >= 0 || !e.file.endsWith("_0")
            || !isRegularFile(e.file))
            return false;
        if (::unlink(e.file.constData()) != 0) return false;
        const QByteArray stem = e.file.chopped(2);
        for (const char *other : {"_1", "_s"})
            if (isRegularFile(stem + other)) ::unlink((stem + other).constData());
        return true;
    }
    bool isRunning() const override
    {
        // SingletonLock links to "host-pid" while the browser runs.
        const QByteArray target = readLink(m_userData + QStringLiteral("/SingletonLock"));
        const qsizetype dash = target.lastIndexOf('-');
        return dash >= 0 && processAlive(target.mid(dash + 1).toLongLong());
    }

private:
    QString cacheData() const { return m_cache + QStringLiteral("/Cache/Cache_Data"); }
    QString cookieDb() const
    {
        const QString network = m_userData + u'/' + m_profile + QStringLiteral("/Network/Cookies");
        return QFileInfo(network).isFile() ? network : m_userData + u'/' + m_profile + QStringLiteral("/Cookies");
    }
    int m_index;
    QString m_browser, m_userData, m_profile, m_cache;
};

} // namespace

std::optional<ParsedCacheFile> ParseFirefoxCacheEntry(const QByteArray &contents)
{
    return parseFirefox(viewOf(contents));
}

std::optional<ParsedCacheFile> ParseChromiumCacheEntry(const QByteArray &contents)
{
    return parseChromium(viewOf(contents));
}

BrowserStores::BrowserStores(const QString &home, const QString &configHome, const QString &cacheHome)
{
    // Firefox: the profiles of profiles.ini in either place.
    QStringList seen;
    for (const QString &base : {home + QStringLiteral("/.mozilla/firefox"), configHome + QStringLiteral("/mozilla/firefox")}) {
        ProfileFile ini(base + QStringLiteral("/profiles.ini"));
        const QByteArray content = ini.content();
        for (const QByteArray &line : content.split('\n')) {
            const QByteArray t = line.trimmed();
            if (!t.startsWith("[Profile") || !t.endsWith(']')) continue;
            const QString section = QString::fromUtf8(t.mid(1, t.size() - 2));
            const QString path = ini.value(section, QStringLiteral("Path")).value_or(QString());
            if (path.isEmpty() || path.contains(QLatin1String(".."))) continue;
            const bool relative = ini.value(section, QStringLiteral("IsRelative")).value_or(QStringLiteral("1")) != QLatin1String("0");
            const QString profile = QDir::cleanPath(relative ? base + u'/' + path : path);
            // A profile inside the profiles root keeps its cache at the same relative place
            // under the cache home; one elsewhere keeps cache2/ in its own folder.
            const QString inRoot = QDir(base).relativeFilePath(profile);
            const bool underRoot = !inRoot.isEmpty() && inRoot != QLatin1String(".") && !QDir::isAbsolutePath(inRoot)
                                   && !inRoot.startsWith(QLatin1String("../"));
            const QString cache = underRoot ? cacheHome + QStringLiteral("/mozilla/firefox/") + inRoot : profile;
            if (seen.contains(profile) || !QFileInfo(profile).isDir()) continue;
            seen << profile;
            m_stores.push_back(std::make_unique<FirefoxStore>(int(m_stores.size()), profile, cache));
        }
    }
    // The Chromium family: "Default" and "Profile N" folders of each browser.
    const std::pair<const char *, const char *> browsers[] = {
        {"chromium", "Chromium"}, {"google-chrome", "Google Chrome"}, {"BraveSoftware/Brave-Browser", "Brave"},
        {"microsoft-edge", "Microsoft Edge"}, {"vivaldi", "Vivaldi"}};
    for (const auto &b : browsers) {
        const QString userData = configHome + u'/' + QLatin1String(b.first);
        const QString cacheRoot = cacheHome + u'/' + QLatin1String(b.first);
        QStringList profiles;
        for (const QString &root : {userData, cacheRoot})
            for (const QString &p : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                if ((p == QLatin1String("Default") || p.startsWith(QLatin1String("Profile "))) && !profiles.contains(p))
                    profiles << p;
        for (const QString &p : profiles)
            m_stores.push_back(std::make_unique<ChromiumStore>(int(m_stores.size()), QLatin1String(b.second), userData, p,
                                                               cacheRoot + u'/' + p));
    }
}

std::vector<BrowserEntry> BrowserStores::enumerate() const
{
    std::vector<BrowserEntry> out;
    for (const auto &s : m_stores) {
        auto e = s->enumerate();
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

bool BrowserStores::remove(const BrowserEntry &entry)
{
    if (entry.store < 0 || size_t(entry.store) >= m_stores.size()) return false;
    return m_stores[size_t(entry.store)]->remove(entry);
}

QString BrowserStores::firstCacheFolder() const
{
    for (const auto &s : m_stores)
        if (QFileInfo(s->cacheFolder()).isDir()) return s->cacheFolder();
    return QString();
}

} // namespace ruzadi
