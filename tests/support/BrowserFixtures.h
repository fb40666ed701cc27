// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Browser profiles written in the browsers' own formats: Firefox cache2 entries (metadata
// versions 2 to 4, with tags such as the partition key), Chromium simple-cache entries (with
// and without the key's SHA-256) and both cookie databases with their real schemas.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtEndian>
#include <sqlite3.h>

namespace ruzadi::test {

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}
inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A Firefox cache2 entry: data, then the metadata (hash, chunk hashes, header, key, elements),
// then the metadata's offset.
inline QByteArray firefoxEntry(const QByteArray &key, const QByteArray &data, quint32 version = 3)
{
    QByteArray out = data;
    out += be32(0x12345678); // hash of the metadata
    const quint64 chunks = (quint64(data.size()) + 256 * 1024 - 1) / (256 * 1024);
    out += QByteArray(int(chunks * 2), '\x11');
    for (quint32 v : {version, 1u, 1700000000u, 1700000000u, 5u, 0xFFFFFFFFu, quint32(key.size())}) out += be32(v);
    if (version >= 3) out += be32(0); // flags
    out += key + '\0';
    out += QByteArray("request-method\0GET\0response-head\0HTTP/1.1 200 OK\r\n\0", 51);
    out += be32(quint32(data.size()));
    return out;
}

// A Chromium simple-cache "_0" file: header, key, body (stream 1), its EOF record, the
// response headers (stream 0), optionally the key's SHA-256, and the last EOF record.
inline QByteArray chromiumEntry(const QByteArray &key, const QByteArray &body, bool withKeySha)
{
    const quint64 headMagic = 0xfcfb6d1ba7725c30ULL, eofMagic = 0xf4fa6f45970d41d8ULL;
    QByteArray out = le64(headMagic) + le32(5) + le32(quint32(key.size())) + le32(0xabcdef01) + le32(0);
    out += key;
    out += body;
    out += le64(eofMagic) + le32(1) + le32(0) + le32(0) + le32(0); // the browser leaves stream 1's size 0
    const QByteArray headers("HTTP/1.1 200\0Content-Type: text/html\0\0", 38);
    out += headers;
    if (withKeySha) out += QByteArray(32, '\x5a');
    out += le64(eofMagic) + le32(withKeySha ? 3 : 1) + le32(0) + le32(quint32(headers.size())) + le32(0);
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline bool execSql(const QString &dbPath, const char *sql)
{
    QDir().mkpath(dbPath.section(u'/', 0, -2));
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(dbPath).constData(), &db) != SQLITE_OK) return false;
    char *err = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
    sqlite3_free(err);
    sqlite3_close(db);
    return ok;
}

inline bool firefoxCookies(const QString &dbPath)
{
    return execSql(dbPath,
                   "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', "
                   "name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, "
                   "creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, "
                   "sameSite INTEGER DEFAULT 0, rawSameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, "
                   "CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));"
                   "INSERT INTO moz_cookies (name, value, host, path, expiry, lastAccessed, creationTime, isSecure, isHttpOnly) "
                   "VALUES ('sid', 'abc123', '.example.org', '/', 0, 0, 0, 1, 1), ('lang', 'zh', 'www.example.org', '/app', 0, 0, 0, 0, 0);");
}

inline bool chromiumCookies(const QString &dbPath)
{
    return execSql(dbPath,
                   "CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, "
                   "top_frame_site_key TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, "
                   "encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL, "
                   "is_secure INTEGER NOT NULL, is_httponly INTEGER NOT NULL, last_access_utc INTEGER NOT NULL, "
                   "has_expires INTEGER NOT NULL, is_persistent INTEGER NOT NULL, priority INTEGER NOT NULL, "
                   "samesite INTEGER NOT NULL, source_scheme INTEGER NOT NULL, source_port INTEGER NOT NULL, "
                   "last_update_utc INTEGER NOT NULL, UNIQUE (host_key, top_frame_site_key, name, path, source_scheme, source_port));"
                   "INSERT INTO cookies VALUES (1, '.example.com', '', 'NID', '', x'763130aabbccdd', '/', 0, 1, 1, 0, 1, 1, 1, 0, 2, 443, 0);");
}

// A Firefox profile "abc.default" in ~/.mozilla/firefox with two cache entries and two cookies.
inline void makeFirefoxProfile(const QString &home, const QString &cacheHome)
{
    const QString base = home + "/.mozilla/firefox";
    writeFile(base + "/profiles.ini", "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n");
    firefoxCookies(base + "/abc.default/cookies.sqlite");
    const QString entries = cacheHome + "/mozilla/firefox/abc.default/cache2/entries/";
    writeFile(entries + "0123456789ABCDEF0123456789ABCDEF01234567",
              firefoxEntry("a,:https://www.example.org/index.html", QByteArray(1000, 'h'), 3));
    writeFile(entries + "1111111111111111111111111111111111111111",
              firefoxEntry("O^partitionKey=%28https%2Cexample.org%29,a,:https://cdn.example.net/app.js", QByteArray(300000, 'j'), 4));
}

// A Chromium "Default" profile with two cache entries and one cookie.
inline void makeChromiumProfile(const QString &configHome, const QString &cacheHome)
{
    chromiumCookies(configHome + "/chromium/Default/Cookies");
    const QString data = cacheHome + "/chromium/Default/Cache/Cache_Data/";
    writeFile(data + "0a1b2c3d4e5f6071_0", chromiumEntry("1/0/_dk_https://example.com https://example.com https://example.com/logo.gif", QByteArray(2048, 'g'), true));
    writeFile(data + "0a1b2c3d4e5f6071_1", "sparse");
    writeFile(data + "ffeeddccbbaa9988_0", chromiumEntry("https://example.com/cookie-policy.txt", QByteArray(10, 't'), false));
}

// Points TMPDIR (where private copies of locked stores go) elsewhere for as long as it lives.
struct TempDirSetting {
    QByteArray old = qgetenv("TMPDIR");
    explicit TempDirSetting(const QString &path) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~TempDirSetting() { qputenv("TMPDIR", old); }
};

// Another process holding a cookie database as a running browser does: `program` is the
// store_holder helper, which runs `sql` on a connection of its own and keeps it open.
class StoreHolder {
public:
    StoreHolder(const QString &program, const QString &dbPath, const QByteArray &sql)
    {
        m_process.start(program, {dbPath, QString::fromUtf8(sql)});
        m_holding = m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("locked");
    }
    ~StoreHolder() { release(); }
    bool holding() const { return m_holding; }
    // Ends the holder the way a crashed browser ends: an open transaction is left behind.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
        m_holding = false;
    }

private:
    QProcess m_process;
    bool m_holding = false;
};

} // namespace ruzadi::test
