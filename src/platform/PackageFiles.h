#pragma once
// The files and folders that the package manager owns (Debian: every path named in
// /var/lib/dpkg/info/*.list). No run lists or deletes them: removing them breaks the system.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace ruzadi {

class PackageFiles {
public:
    // Reads every "*.list" file in `infoDir`, once. A missing or unreadable database gives an
    // empty set: then nothing is excluded. Paths whose first component is a link in "/" (the
    // merged /usr of current systems: /lib -> usr/lib) are known under both spellings.
    static PackageFiles load(const QByteArray &infoDir = QByteArrayLiteral("/var/lib/dpkg/info"));

    // Whether the package manager owns `path` (exact bytes, absolute, without a trailing "/").
    // The database names every folder above each file it installs, so a folder that is not
    // named holds no package file at any depth. Kept as 64-bit hashes: a collision can only
    // spare a file, never delete one.
    bool contains(const QByteArray &path) const;
    bool empty() const { return m_hashes.empty(); }
    size_t size() const { return m_hashes.size(); }

private:
    std::vector<quint64> m_hashes; // sorted
};

} // namespace ruzadi
