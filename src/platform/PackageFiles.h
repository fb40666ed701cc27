// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files and folders that the package manager owns (Debian: every path named in
// /var/lib/dpkg/info/*.list). No run lists or deletes them: removing them breaks the system.
#include <QByteArray>
#include <QtGlobal>
#include <future>
#include <memory>
#include <vector>

namespace ruzadi {

class PackageFiles {
public:
    PackageFiles();
    PackageFiles(PackageFiles &&) noexcept;
    PackageFiles &operator=(PackageFiles &&) noexcept;
    ~PackageFiles(); // waits for a reading still under way

    // Reads every "*.list" file in `infoDir`, once. A missing or unreadable database gives an
    // empty set: then nothing is excluded. Paths whose first component is a link in "/" (the
    // merged /usr of current systems: /lib -> usr/lib) are known under both spellings.
    static PackageFiles load(const QByteArray &infoDir = QByteArrayLiteral("/var/lib/dpkg/info"));
    // The same reading on a thread of its own: returns at once. ready() tells, without waiting,
    // whether the reading is over; contains(), empty() and size() wait for it. One thread
    // asks the questions; the reader thread only fills the set.
    static PackageFiles loadInBackground(const QByteArray &infoDir = QByteArrayLiteral("/var/lib/dpkg/info"));

    bool ready() const;
    // Whether the package manager owns `path` (exact bytes, absolute, without a trailing "/").
    // The database names every folder above each file it installs, so a folder that is not
    // named holds no package file at any depth. Kept as 64-bit hashes: a collision can only
    // spare a file, never delete one.
    bool contains(const QByteArray &path) const;
    bool empty() const { return size() == 0; }
    size_t size() const;

private:
    // An open-addressing table of hashes (0 marks a free cell; a hash of 0 is kept as 1). Its
    // memory comes from the system zeroed and mapped in at once, not a page fault at a time.
    struct Table {
        Table() = default;
        Table(Table &&o) noexcept;
        Table &operator=(Table &&o) noexcept;
        ~Table();
        quint64 *cells = nullptr; // a power of two of them, at most three quarters full
        size_t capacity = 0;
        size_t count = 0;
        void insert(quint64 h);
        bool has(quint64 h) const;
    private:
        void resize(size_t capacity);
    };
    static Table read(const QByteArray &infoDir);
    void settle() const;

    mutable Table m_table;
    mutable std::unique_ptr<std::future<Table>> m_pending; // a reading under way
};

} // namespace ruzadi
