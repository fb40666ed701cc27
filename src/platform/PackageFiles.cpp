// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PackageFiles.h"

#include "platform/fs/Folders.h"

#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {

// The target of a top-level link ("/lib" -> "/usr/lib"), cached; empty when not a link.
// Lines of a list mostly share their first component: the last answer is kept at hand.
class TopLevelLinks {
public:
    const std::string &targetOf(std::string_view first)
    {
        if (m_last && first == m_lastName) return *m_last;
        auto it = m_cache.find(std::string(first));
        if (it == m_cache.end()) it = m_cache.emplace(std::string(first), readTarget(first)).first;
        m_lastName = it->first;
        m_last = &it->second;
        return *m_last;
    }

private:
    static std::string readTarget(std::string_view first)
    {
        const std::string link = "/" + std::string(first);
        char buf[4096];
        const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
        if (n <= 0 || size_t(n) >= sizeof buf) return std::string();
        std::string t(buf, size_t(n));
        if (!t.empty() && t[0] != '/') t = "/" + t;
        while (t.size() > 1 && t.back() == '/') t.pop_back();
        if (t.size() > 1 && t.find("..") == std::string::npos) return t; // "usr/lib", "/usr/lib"
        return std::string();
    }
    std::map<std::string, std::string> m_cache;
    std::string_view m_lastName; // a key of m_cache (map keys do not move)
    const std::string *m_last = nullptr;
};

quint64 mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// The 64-bit hash under which a path is kept.
quint64 hashOf(const char *p, size_t n)
{
    // Eight bytes a step; the length is part of the seed, so a zero-padded tail cannot make two
    // paths of different lengths alike.
    quint64 h = 0x9e3779b97f4a7c15ULL ^ (quint64(n) * 0x100000001b3ULL);
    while (n >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    quint64 w = 0;
    std::memcpy(&w, p, n);
    return mix(h ^ w);
}

} // namespace

namespace {
quint64 *zeroedCells(size_t n)
{
    void *p = ::mmap(nullptr, n * sizeof(quint64), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                     -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<quint64 *>(p);
}
} // namespace

PackageFiles::Table::Table(Table &&o) noexcept : cells(o.cells), capacity(o.capacity), count(o.count)
{
    o.cells = nullptr;
    o.capacity = o.count = 0;
}

PackageFiles::Table &PackageFiles::Table::operator=(Table &&o) noexcept
{
    if (this != &o) {
        if (cells) ::munmap(cells, capacity * sizeof(quint64));
        cells = o.cells;
        capacity = o.capacity;
        count = o.count;
        o.cells = nullptr;
        o.capacity = o.count = 0;
    }
    return *this;
}

PackageFiles::Table::~Table()
{
    if (cells) ::munmap(cells, capacity * sizeof(quint64));
}

void PackageFiles::Table::resize(size_t newCapacity)
{
    quint64 *fresh = zeroedCells(newCapacity);
    if (!fresh) throw std::bad_alloc();
    quint64 *old = cells;
    const size_t oldCapacity = capacity;
    cells = fresh;
    capacity = newCapacity;
    count = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i]) insert(old[i]);
    if (old) ::munmap(old, oldCapacity * sizeof(quint64));
}

void PackageFiles::Table::insert(quint64 h)
{
    if ((count + 1) * 4 > capacity * 3) resize(capacity ? capacity * 2 : size_t(1) << 18);
    if (h == 0) h = 1;
    const size_t mask = capacity - 1;
    size_t i = size_t(h) & mask;
    while (cells[i] != 0 && cells[i] != h) i = (i + 1) & mask;
    if (cells[i] == 0) {
        cells[i] = h;
        ++count;
    }
}

bool PackageFiles::Table::has(quint64 h) const
{
    if (count == 0) return false;
    if (h == 0) h = 1;
    const size_t mask = capacity - 1;
    for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
        if (cells[i] == h) return true;
        if (cells[i] == 0) return false;
    }
}

PackageFiles::PackageFiles() = default;
PackageFiles::PackageFiles(PackageFiles &&) noexcept = default;
PackageFiles &PackageFiles::operator=(PackageFiles &&) noexcept = default;
PackageFiles::~PackageFiles() = default; // a pending std::async future waits in its destructor

PackageFiles::Table PackageFiles::read(const QByteArray &infoDir)
{
    Table table;
    const int dfd = ::open(infoDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return table;
    TopLevelLinks links;
    std::string alt;
    // Each list is read in pieces into one buffer; a line cut at a piece's end moves to the
    // front and is finished by the next piece (a path is far shorter than the buffer).
    constexpr size_t kBuffer = 256 * 1024;
    const std::unique_ptr<char[]> buf(new char[kBuffer]);
    auto takeLine = [&](std::string_view line) {
        while (line.size() > 1 && line.back() == '/') line.remove_suffix(1);
        if (line.empty() || line[0] != '/') return;
        table.insert(hashOf(line.data(), line.size()));
        // The same path through a top-level link.
        const size_t slash = line.find('/', 1);
        const std::string_view first = line.substr(1, slash == std::string_view::npos ? line.npos : slash - 1);
        const std::string &target = links.targetOf(first);
        if (!target.empty()) {
            alt = target;
            if (slash != std::string_view::npos) alt.append(line.substr(slash));
            table.insert(hashOf(alt.data(), alt.size()));
        }
    };
    for (const QByteArray &n : NamesIn(dfd)) {
        if (!n.endsWith(".list")) continue;
        const int fd = ::openat(dfd, n.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        size_t kept = 0; // the start of a cut line, at the front
        while (true) {
            const ssize_t r = ::read(fd, buf.get() + kept, kBuffer - kept);
            if (r <= 0) break;
            const char *data = buf.get();
            const size_t len = kept + size_t(r);
            size_t start = 0;
            while (const void *nl = std::memchr(data + start, '\n', len - start)) {
                const size_t end = size_t(static_cast<const char *>(nl) - data);
                takeLine(std::string_view(data + start, end - start));
                start = end + 1;
            }
            kept = len - start;
            if (kept == kBuffer) kept = 0; // a line longer than the buffer is no path: dropped
            std::memmove(buf.get(), data + start, kept);
        }
        if (kept) takeLine(std::string_view(buf.get(), kept)); // a last line without its line break
        ::close(fd);
    }
    ::close(dfd);
    return table;
}

PackageFiles PackageFiles::load(const QByteArray &infoDir)
{
    PackageFiles out;
    out.m_table = read(infoDir);
    return out;
}

PackageFiles PackageFiles::loadInBackground(const QByteArray &infoDir)
{
    PackageFiles out;
    out.m_pending = std::make_unique<std::future<Table>>(std::async(std::launch::async, &PackageFiles::read, infoDir));
    return out;
}

bool PackageFiles::ready() const
{
    return !m_pending || m_pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void PackageFiles::settle() const
{
    if (!m_pending) return;
    m_table = m_pending->get();
    m_pending.reset();
}

size_t PackageFiles::size() const
{
    settle();
    return m_table.count;
}

bool PackageFiles::contains(const QByteArray &pathIn) const
{
    settle();
    if (m_table.count == 0) return false;
    qsizetype n = pathIn.size();
    while (n > 1 && pathIn[n - 1] == '/') --n;
    return m_table.has(hashOf(pathIn.constData(), size_t(n)));
}

} // namespace ruzadi
