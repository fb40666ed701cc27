#pragma once
// The cache and the cookies of the user's real browsers, read from their files on disk:
// Firefox (and Firefox ESR) and the Chromium family (Chromium, Google Chrome, Brave, Edge,
// Vivaldi). These files are untrusted input: a damaged or unknown entry is skipped, never a
// crash or a hang. Nothing is ever written into a cache file; a cache entry is deleted by
// removing its files, a cookie by deleting its row. While a browser runs, its entries are
// not touched (the deletion fails). A cookie database that another process holds locked is
// read from a private copy (the lock is never waited for), so its cookies stay listed; only
// their deletion fails.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ruzadi {

struct BrowserEntry {
    QString url;       // a cookie is "Cookie:" + name + "@" + host + path
    quint64 size = 0;  // bytes of the body; for a cookie its name and value
    bool cookie = false;
    int store = -1;    // which store it came from
    QByteArray file;   // cache: the entry's file (a Chromium entry: its "_0" file)
    qint64 rowid = -1; // cookie: its row
};

// The URL of a Firefox cache2 entry file, and its data size; nullopt when the file is not a
// complete entry of metadata version 1 to 4 (or anything about it is out of bounds).
struct ParsedCacheFile {
    QString url;
    quint64 size = 0;
};
std::optional<ParsedCacheFile> ParseFirefoxCacheEntry(const QByteArray &fileContents);
// The same for a Chromium simple-cache "_0" file.
std::optional<ParsedCacheFile> ParseChromiumCacheEntry(const QByteArray &fileContents);

class BrowserStore {
public:
    virtual ~BrowserStore() = default;
    virtual QString name() const = 0;
    // The folder of the profile's cache (for the program's InternetCacheDir).
    virtual QString cacheFolder() const = 0;
    // Every complete cache entry and every cookie. Sets `complete` to false (and leaves it
    // alone otherwise) when a part of the store that is there could not be read: a cache
    // folder or entry file that cannot be opened, a cookie database that can be read neither
    // where it lies nor from a copy. Damaged entries and files that are no cookie database
    // hold nothing and leave it alone.
    virtual std::vector<BrowserEntry> enumerate(bool &complete) const = 0;
    // Deletes one entry; false (nothing changed) while the browser runs or on failure.
    virtual bool remove(const BrowserEntry &entry) = 0;
    // The browser holds this profile now.
    virtual bool isRunning() const = 0;
};

// Every store of every browser found for the user.
class BrowserStores {
public:
    // `home`, `configHome`, `cacheHome`: the user's folders (tests point them elsewhere).
    BrowserStores(const QString &home, const QString &configHome, const QString &cacheHome);
    // Every entry of every store, store by store. `complete`, when given, tells whether every
    // store was read entirely (see BrowserStore::enumerate): only then does an empty result
    // mean that nothing is left.
    std::vector<BrowserEntry> enumerate(bool *complete = nullptr) const;
    bool remove(const BrowserEntry &entry);
    // The first profile's cache folder, or empty text.
    QString firstCacheFolder() const;
    size_t size() const { return m_stores.size(); }
    const BrowserStore &store(size_t i) const { return *m_stores[i]; }

private:
    std::vector<std::unique_ptr<BrowserStore>> m_stores;
};

} // namespace ruzadi
