// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BrowserStores.h"

#include "platform/DirList.h"
#include "platform/ProfileFile.h"
#include "platform/fs/Folders.h"
#include "platform/fs/NoLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace ruzadi {

namespace {

constexpr quint64 kMaxKey = 64 * 1024;          // no real key comes near this
constexpr quint64 kWholeFileLimit = 4 << 20;     // read smaller files whole
constexpr quint64 kChunkSize = 256 * 1024;       // Firefox hashes its data in chunks of this size
constexpr quint64 kChromiumHeaderMagic = 0xfcfb6d1ba7725c30ULL;
constexpr quint64 kChromiumEofMagic = 0xf4fa6f45970d41d8ULL;
constexpr quint32 kChromiumEofHasKeySha256 = 2;
constexpr int kCookieBatch = 256;                // cookie rows read at a time
constexpr quint64 kMaxStoreCopy = 512ull << 20;  // a cookie store larger than this is not copied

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

// The regular file open on `fd` (taken over: closed with `keep`).
FileView viewOfFd(int fd, std::shared_ptr<QFile> &keep)
{
    keep = std::make_shared<QFile>();
    if (!keep->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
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

// SQLite; never waits for another connection's lock (a locked database fails at once).
struct Db {
    sqlite3 *db = nullptr;
    explicit Db(const QString &path, bool write)
    {
        if (!isRegularFile(QFile::encodeName(path))) return;
        const int flags = (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Db() { sqlite3_close(db); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
};

QString columnText(sqlite3_stmt *s, int i)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QString();
}

// Copies the regular file `from` (never through a link) to the new file `to`; `budget` is
// what may still be copied and shrinks by the file's size. A missing `from` copies nothing
// and is no failure when `optional`.
bool copyFile(const QByteArray &from, const QByteArray &to, bool optional, quint64 &budget)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) return optional && errno == ENOENT;
    struct stat st;
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_size) <= budget;
    const int out = ok ? ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600) : -1;
    ok = out >= 0;
    char buf[64 * 1024];
    quint64 copied = 0;
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        copied += quint64(n);
        if (copied > budget) ok = false; // it grew while copied
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno != EINTR) ok = false;
            if (w > 0) done += w;
        }
    }
    if (out >= 0 && ::close(out) != 0) ok = false;
    ::close(in);
    if (ok) budget -= copied;
    return ok;
}

// The rows of a cookie table, read a batch at a time in the order of their rowids. The
// database is read where it lies. When that fails for any reason but its not being a cookie
// store (above all: another process holds it locked, as Firefox holds cookies.sqlite while it
// runs), the database and its journal (-wal, -journal) are copied into a private temporary
// folder and the rest is read from the copy; the owner's lock is neither waited for nor
// taken, and the original is never written.
class CookieReader {
public:
    // `select` yields rowid, name, value, host, path and the length of any encrypted value for
    // rows with rowid > ?1, ordered by rowid, at most ?2 of them.
    CookieReader(QString dbPath, const char *select) : m_path(std::move(dbPath)), m_select(select) {}

    // Appends the next batch of cookies to `out`; false when no rows are left to read.
    bool readBatch(std::vector<BrowserEntry> &out)
    {
        while (!m_done) {
            const Result r = query(out);
            if (r == Result::Rows) return true;
            if (r == Result::End || r == Result::NotAStore) {
                m_done = true;
                break;
            }
            // Failed: read what is left from a private copy (once).
            m_db.reset();
            if (m_copy || !copyStore()) {
                m_done = true;
                m_complete = false;
            }
        }
        m_db.reset();
        m_copyDir.reset();
        return false;
    }
    // After the last batch: false when rows may be missing (the store could be read neither
    // where it lies nor from a copy).
    bool complete() const { return m_complete; }

private:
    enum class Result { Rows, End, NotAStore, Failed };

    Result query(std::vector<BrowserEntry> &out)
    {
        const QString path = m_copy ? m_copyDir->filePath(QStringLiteral("store")) : m_path;
        if (!m_db) {
            if (!m_copy && !isRegularFile(QFile::encodeName(path))) return Result::NotAStore; // no store here
            // The copy is opened for writing: a journal copied with it is replayed into it.
            m_db = std::make_unique<Db>(path, m_copy);
            if (!m_db->db) return Result::Failed;
        }
        sqlite3 *db = m_db->db;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, m_select, -1, &st, nullptr) != SQLITE_OK) {
            // A file that is no database, or one without the browser's table, holds no cookies.
            const int code = sqlite3_errcode(db);
            return code == SQLITE_NOTADB || code == SQLITE_ERROR ? Result::NotAStore : Result::Failed;
        }
        sqlite3_bind_int64(st, 1, m_last);
        sqlite3_bind_int(st, 2, kCookieBatch);
        int rows = 0, rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            BrowserEntry e;
            e.cookie = true;
            e.rowid = sqlite3_column_int64(st, 0);
            const QString name = columnText(st, 1);
            const int valueBytes = sqlite3_column_bytes(st, 2) + sqlite3_column_int(st, 5);
            e.url = QStringLiteral("Cookie:") + name + u'@' + columnText(st, 3) + columnText(st, 4);
            e.size = quint64(name.toUtf8().size()) + quint64(qMax(0, valueBytes));
            m_last = e.rowid;
            out.push_back(e);
            ++rows;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc == SQLITE_NOTADB ? Result::NotAStore : Result::Failed;
        return rows == kCookieBatch ? Result::Rows : (rows > 0 ? (m_done = true, Result::Rows) : Result::End);
    }

    bool copyStore()
    {
        m_copyDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ruzadi-store-XXXXXX"));
        if (!m_copyDir->isValid()) return false;
        const QByteArray from = QFile::encodeName(m_path);
        const QByteArray to = QFile::encodeName(m_copyDir->filePath(QStringLiteral("store")));
        quint64 budget = kMaxStoreCopy;
        // The journals first: a checkpoint in between then leaves pages in both copies, never
        // in neither.
        m_copy = copyFile(from + "-wal", to + "-wal", true, budget) && copyFile(from + "-journal", to + "-journal", true, budget)
                 && copyFile(from, to, false, budget);
        return m_copy;
    }

    QString m_path;
    const char *m_select;
    qint64 m_last = std::numeric_limits<qint64>::min();
    bool m_copy = false, m_done = false, m_complete = true;
    std::unique_ptr<QTemporaryDir> m_copyDir; // before m_db: the copy is closed before it goes
    std::unique_ptr<Db> m_db;
};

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

using EntryParser = std::optional<ParsedCacheFile> (*)(const FileView &);

// A cache folder of a store, read whole.
struct CacheRoot {
    QString folder;      // its absolute path
    QString name;        // the cache's name; empty: each entry at its top names its own cache
    QByteArray entries;  // the folder of HTTP entries inside it, relative ("cache2/entries"); empty: none
};

// A profile's store as read: its cache folders, then the rows of its cookie database.
struct StoreLayout {
    std::vector<CacheRoot> caches;
    bool (*isEntryName)(const QByteArray &name); // told by its name alone, before any reading
    EntryParser parse;
    QString cookieDb;
    const char *cookieSelect; // see CookieReader
};

constexpr size_t kMaxCacheDepth = 32; // no cache nests deeper; anything below is left alone

// A file of an HTTP entry folder that is a part of an entry read as one (Chromium keeps the
// entry's other streams in "<hash>_1" and "<hash>_s" beside its "_0"): the stem, else empty.
QByteArray chromiumStem(const QByteArray &name)
{
    if (name.size() != 18 || name[16] != '_') return QByteArray();
    return name.left(16);
}

class LayoutReader : public StoreReader {
public:
    explicit LayoutReader(StoreLayout layout) : m_layout(std::move(layout)), m_cookies(m_layout.cookieDb, m_layout.cookieSelect) {}
    ~LayoutReader() override
    {
        for (const Folder &f : m_stack) ::close(f.fd);
    }
    LayoutReader(const LayoutReader &) = delete;
    LayoutReader &operator=(const LayoutReader &) = delete;

    ReadStep next(BrowserEntry &out) override
    {
        switch (m_phase) {
        case Phase::Caches:
            if (walkStep(out)) return ReadStep::Entry;
            if (m_stack.empty() && m_root >= m_layout.caches.size()) m_phase = Phase::Cookies;
            return ReadStep::More;
        case Phase::Cookies:
            if (m_batchPos == m_batch.size()) {
                m_batch.clear();
                m_batchPos = 0;
                if (!m_cookies.readBatch(m_batch)) {
                    m_complete = m_complete && m_cookies.complete();
                    m_phase = Phase::Done;
                    return ReadStep::End;
                }
            }
            out = std::move(m_batch[m_batchPos++]);
            return ReadStep::Entry;
        case Phase::Done:
            break;
        }
        return ReadStep::End;
    }
    bool complete() const override { return m_complete; }

private:
    struct Folder {
        int fd;
        QByteArray path;      // absolute
        QByteArray rel;       // below the cache folder ("" at its top)
        dev_t dev;
        std::vector<QByteArray> names;
        size_t next = 0;
        bool entries = false; // the folder of HTTP entries
        std::set<QByteArray> parsedStems;
    };

    // A failure to read something that is there (not one that is gone meanwhile) leaves the
    // listing incomplete.
    void missed(int err)
    {
        if (err != ENOENT && err != ENOTDIR) m_complete = false;
    }

    bool push(int fd, QByteArray path, QByteArray rel, dev_t dev)
    {
        Folder f{fd, std::move(path), std::move(rel), dev, {}, 0, false, {}};
        if (!NamesIn(fd, f.names)) missed(errno);
        const CacheRoot &root = m_layout.caches[m_root - 1];
        f.entries = !root.entries.isEmpty() && f.rel == root.entries;
        // The entries first, so that the streams kept beside an entry are known as its own.
        if (f.entries)
            std::stable_partition(f.names.begin(), f.names.end(), [this](const QByteArray &n) { return m_layout.isEntryName(n); });
        m_stack.push_back(std::move(f));
        return true;
    }

    // One bounded piece of the walk: a folder opened and read, or one file looked at. True
    // when `out` holds an entry.
    bool walkStep(BrowserEntry &out)
    {
        const uid_t uid = ::geteuid();
        if (m_stack.empty()) {
            if (m_root >= m_layout.caches.size()) return false;
            const CacheRoot &root = m_layout.caches[m_root++];
            struct stat st;
            const int fd = OpenFolderNoLinks(QFile::encodeName(root.folder), uid, &st);
            if (fd < 0) {
                // Not there, or reached only through a link or a folder not the user's: nothing
                // of the user's to list.
                if (errno != ELOOP && errno != EPERM) missed(errno);
                return false;
            }
            if (st.st_uid != uid) {
                ::close(fd);
                return false;
            }
            push(fd, QFile::encodeName(root.folder), QByteArray(), st.st_dev);
            return false;
        }
        Folder &top = m_stack.back();
        if (top.next >= top.names.size()) {
            ::close(top.fd);
            m_stack.pop_back();
            return false;
        }
        const QByteArray name = top.names[top.next++];
        struct stat st;
        if (::fstatat(top.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            missed(errno);
            return false;
        }
        if (st.st_uid != uid) return false; // another's: passed over
        const QByteArray path = top.path + '/' + name;
        const QByteArray rel = top.rel.isEmpty() ? name : top.rel + '/' + name;
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev != top.dev || m_stack.size() >= kMaxCacheDepth || IsMountPointAt(top.fd, name)) return false;
            const int fd = OpenSeenFolderAt(top.fd, name, st);
            if (fd < 0) {
                missed(errno);
                return false;
            }
            push(fd, path, rel, st.st_dev);
            return false;
        }
        if (!S_ISREG(st.st_mode)) return false;
        if (top.entries) {
            const QByteArray stem = chromiumStem(name);
            if (!stem.isEmpty() && !name.endsWith("_0") && top.parsedStems.count(stem)) return false; // part of its entry
            if (m_layout.isEntryName(name)) {
                const int fd = ::openat(top.fd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
                if (fd < 0) {
                    missed(errno);
                    return false; // an entry that cannot be read is not listed
                }
                std::shared_ptr<QFile> keep;
                const FileView view = viewOfFd(fd, keep);
                const auto parsed = view.read ? m_layout.parse(view) : std::nullopt;
                if (parsed) {
                    if (!stem.isEmpty()) top.parsedStems.insert(stem);
                    out = BrowserEntry{parsed->url, parsed->size, false, -1, path, -1, IdOf(st), QString()};
                    return true;
                }
                // Damaged or of a kind not known: a file of its cache like any other.
            }
        }
        const CacheRoot &root = m_layout.caches[m_root - 1];
        const QString cache = !root.name.isEmpty() ? root.name : DisplayName(rel.left(rel.indexOf('/') < 0 ? rel.size() : rel.indexOf('/')));
        out = BrowserEntry{DisplayName(path), quint64(st.st_size), false, -1, path, -1, IdOf(st), cache};
        return true;
    }

    enum class Phase { Caches, Cookies, Done };
    StoreLayout m_layout;
    Phase m_phase = Phase::Caches;
    size_t m_root = 0; // the next cache folder to walk
    std::vector<Folder> m_stack;
    CookieReader m_cookies;
    std::vector<BrowserEntry> m_batch;
    size_t m_batchPos = 0;
    bool m_complete = true;
};

// Whether `file` lies inside one of `caches`, named plainly (no "." or ".." component).
bool insideCaches(const QByteArray &file, const std::vector<CacheRoot> &caches)
{
    if (file.contains("/./") || file.contains("/../") || file.endsWith("/.") || file.endsWith("/..")) return false;
    for (const CacheRoot &c : caches) {
        const QByteArray dir = QFile::encodeName(c.folder) + '/';
        if (file.startsWith(dir) && file.size() > dir.size()) return true;
    }
    return false;
}

const FileId *identity(const BrowserEntry &e) { return e.id == FileId{0, 0} ? nullptr : &e.id; }

bool isFirefoxEntryName(const QByteArray &) { return true; }
bool isChromiumEntryName(const QByteArray &name) { return name.size() == 18 && name.endsWith("_0"); }

// ---- Firefox ------------------------------------------------------------------------------

class FirefoxStore : public BrowserStore {
public:
    FirefoxStore(QString profile, QString cache) : m_profile(profile), m_cache(cache) {}
    QString name() const override { return QStringLiteral("Firefox"); }
    QString profile() const override { return m_profile; }
    QString cacheFolder() const override { return m_cache; }
    std::unique_ptr<StoreReader> read() const override
    {
        return std::make_unique<LayoutReader>(StoreLayout{
            caches(), isFirefoxEntryName, parseFirefox, m_profile + QStringLiteral("/cookies.sqlite"),
            "SELECT id, name, value, host, path, 0 FROM moz_cookies WHERE id > ?1 ORDER BY id LIMIT ?2"});
    }
    bool remove(const BrowserEntry &e, const CacheFileRemover &removeFile) override
    {
        if (isRunning()) return false;
        if (e.cookie) return deleteCookie(m_profile + QStringLiteral("/cookies.sqlite"), "DELETE FROM moz_cookies WHERE id = ?", e.rowid);
        if (!removeFile || !insideCaches(e.file, caches())) return false;
        return removeFile(e.file, identity(e));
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
    // A profile's own folder under the cache home holds nothing but its caches: all of it. A
    // profile that keeps its caches in its own folder (beside bookmarks, passwords, history)
    // gives only the caches' folders.
    std::vector<CacheRoot> caches() const
    {
        if (QDir::cleanPath(m_cache) != QDir::cleanPath(m_profile)) return {{m_cache, QString(), "cache2/entries"}};
        return {{m_cache + QStringLiteral("/cache2"), QStringLiteral("cache2"), "entries"},
                {m_cache + QStringLiteral("/startupCache"), QStringLiteral("startupCache"), QByteArray()}};
    }
    QString m_profile, m_cache;
};

// ---- The Chromium family --------------------------------------------------------------------

// The caches a Chromium profile keeps, in its folder under the cache home and in the profile
// itself; "Cache" holds the HTTP entries in Cache_Data.
const char *const kChromiumProfileCaches[] = {"Cache", "Code Cache", "GPUCache", "DawnCache", "DawnGraphiteCache",
                                              "DawnWebGPUCache", "GrShaderCache", "ShaderCache", "GraphiteDawnCache"};
// The caches kept once for all profiles, in the user-data folder.
const char *const kChromiumSharedCaches[] = {"GrShaderCache", "ShaderCache", "GraphiteDawnCache"};

class ChromiumStore : public BrowserStore {
public:
    ChromiumStore(QString browser, QString userData, QString profile, QString cache, bool sharedCaches)
        : m_browser(browser), m_userData(userData), m_profile(profile), m_cache(cache)
    {
        QStringList seen;
        const auto add = [&](const QString &folder, const char *name) {
            const QString path = QDir::cleanPath(folder + u'/' + QLatin1String(name));
            if (seen.contains(path)) return;
            seen << path;
            m_caches.push_back({path, QLatin1String(name), qstrcmp(name, "Cache") == 0 ? QByteArray("Cache_Data") : QByteArray()});
        };
        for (const QString &base : {m_cache, m_userData + u'/' + m_profile})
            for (const char *name : kChromiumProfileCaches) add(base, name);
        if (sharedCaches)
            for (const char *name : kChromiumSharedCaches) add(m_userData, name);
    }
    QString name() const override { return m_browser; }
    QString profile() const override { return m_userData + u'/' + m_profile; }
    QString cacheFolder() const override { return m_cache; }
    std::unique_ptr<StoreReader> read() const override
    {
        return std::make_unique<LayoutReader>(StoreLayout{
            m_caches, isChromiumEntryName, parseChromium, cookieDb(),
            "SELECT rowid, name, value, host_key, path, length(encrypted_value) FROM cookies WHERE rowid > ?1 ORDER BY rowid LIMIT ?2"});
    }
    bool remove(const BrowserEntry &e, const CacheFileRemover &removeFile) override
    {
        if (isRunning()) return false;
        if (e.cookie) return deleteCookie(cookieDb(), "DELETE FROM cookies WHERE rowid = ?", e.rowid);
        if (!removeFile || !insideCaches(e.file, m_caches)) return false;
        if (!removeFile(e.file, identity(e))) return false;
        // An HTTP entry's other streams go with it; one that stays is a cache file of its own
        // at the next listing.
        if (e.cache.isEmpty() && e.file.endsWith("_0")) {
            const QByteArray stem = e.file.chopped(2);
            for (const char *other : {"_1", "_s"}) removeFile(stem + other, nullptr);
        }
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
    QString cookieDb() const
    {
        const QString network = m_userData + u'/' + m_profile + QStringLiteral("/Network/Cookies");
        return QFileInfo(network).isFile() ? network : m_userData + u'/' + m_profile + QStringLiteral("/Cookies");
    }
    QString m_browser, m_userData, m_profile, m_cache;
    std::vector<CacheRoot> m_caches;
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
            // "." and ".." (or an absolute path to the profiles folder, or to a folder above it)
            // name no profile: its "cache" would be the profiles folder itself, or more.
            const QString root = QDir::cleanPath(base);
            const QString profileSlash = profile.endsWith(u'/') ? profile : profile + u'/';
            if (path == QLatin1String(".") || path == QLatin1String("..") || profile == root
                || (root + u'/').startsWith(profileSlash))
                continue;
            // A profile inside the profiles root keeps its cache at the same relative place
            // under the cache home; one elsewhere keeps cache2/ in its own folder.
            const QString inRoot = QDir(base).relativeFilePath(profile);
            const bool underRoot = !inRoot.isEmpty() && inRoot != QLatin1String(".") && !QDir::isAbsolutePath(inRoot)
                                   && !inRoot.startsWith(QLatin1String("../"));
            const QString cache = underRoot ? cacheHome + QStringLiteral("/mozilla/firefox/") + inRoot : profile;
            if (seen.contains(profile) || !QFileInfo(profile).isDir()) continue;
            seen << profile;
            m_stores.push_back(std::make_unique<FirefoxStore>(profile, cache));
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
        // The caches shared by every profile are read with the first.
        for (const QString &p : profiles)
            m_stores.push_back(std::make_unique<ChromiumStore>(QLatin1String(b.second), userData, p,
                                                               cacheRoot + u'/' + p, p == profiles.first()));
    }
}

ReadStep BrowserListing::next(BrowserEntry &out)
{
    if (!m_reader) {
        if (m_next >= m_stores->size()) return ReadStep::End;
        m_reader = m_stores->store(m_next).read();
    }
    const ReadStep step = m_reader->next(out);
    if (step == ReadStep::Entry) {
        out.store = int(m_next);
    } else if (step == ReadStep::End) {
        m_complete = m_complete && m_reader->complete();
        m_reader.reset();
        ++m_next;
        return m_next < m_stores->size() ? ReadStep::More : ReadStep::End;
    }
    return step;
}

std::vector<BrowserEntry> BrowserStores::enumerate(bool *complete) const
{
    std::vector<BrowserEntry> out;
    BrowserListing listing = list();
    BrowserEntry e;
    for (ReadStep step; (step = listing.next(e)) != ReadStep::End;)
        if (step == ReadStep::Entry) out.push_back(std::move(e));
    if (complete) *complete = listing.complete();
    return out;
}

bool BrowserStores::remove(const BrowserEntry &entry, const CacheFileRemover &removeFile)
{
    if (entry.store < 0 || size_t(entry.store) >= m_stores.size()) return false;
    return m_stores[size_t(entry.store)]->remove(entry, removeFile);
}

QString BrowserStores::firstCacheFolder() const
{
    for (const auto &s : m_stores)
        if (QFileInfo(s->cacheFolder()).isDir()) return s->cacheFolder();
    return QString();
}

} // namespace ruzadi
