#include "platform/PackageFiles.h"

#include "platform/FileOps.h"

#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {

// Reads the regular file `name` in `dirfd` whole into `buf` (grown as needed, never cleared:
// only the first `len` bytes are the file's).
bool readWhole(int dirfd, const QByteArray &name, std::unique_ptr<char[]> &buf, size_t &cap, size_t &len)
{
    len = 0;
    const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const size_t want = size_t(st.st_size);
    if (want > cap) {
        cap = want + want / 2;
        buf.reset(new char[cap]); // not zeroed: the read fills what is used
    }
    while (len < want) {
        const ssize_t r = ::read(fd, buf.get() + len, want - len);
        if (r <= 0) break;
        len += size_t(r);
    }
    ::close(fd);
    return true;
}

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

void PackageFiles::Table::build(std::vector<quint64> &hashes)
{
    size_t cap = 16;
    while (cap < hashes.size() * 2) cap *= 2;
    cells.assign(cap, 0);
    count = 0;
    const size_t mask = cap - 1;
    for (quint64 h : hashes) {
        if (h == 0) h = 1;
        size_t i = size_t(h) & mask;
        while (cells[i] != 0 && cells[i] != h) i = (i + 1) & mask;
        if (cells[i] == 0) {
            cells[i] = h;
            ++count;
        }
    }
}

bool PackageFiles::Table::has(quint64 h) const
{
    if (count == 0) return false;
    if (h == 0) h = 1;
    const size_t mask = cells.size() - 1;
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
    std::unique_ptr<char[]> buf;
    size_t cap = 0, len = 0;
    std::vector<quint64> hashes;
    hashes.reserve(200000);
    std::string alt;
    for (const QByteArray &n : NamesIn(dfd)) {
        if (!n.endsWith(".list") || !readWhole(dfd, n, buf, cap, len)) continue;
        const char *data = buf.get();
        size_t start = 0;
        while (start < len) {
            const void *nl = std::memchr(data + start, '\n', len - start);
            const size_t end = nl ? size_t(static_cast<const char *>(nl) - data) : len;
            std::string_view line(data + start, end - start);
            start = end + 1;
            while (line.size() > 1 && line.back() == '/') line.remove_suffix(1);
            if (line.empty() || line[0] != '/') continue;
            hashes.push_back(hashOf(line.data(), line.size()));
            // The same path through a top-level link.
            const size_t slash = line.find('/', 1);
            const std::string_view first = line.substr(1, slash == std::string_view::npos ? line.npos : slash - 1);
            const std::string &target = links.targetOf(first);
            if (!target.empty()) {
                alt = target;
                if (slash != std::string_view::npos) alt.append(line.substr(slash));
                hashes.push_back(hashOf(alt.data(), alt.size()));
            }
        }
    }
    ::close(dfd);
    table.build(hashes);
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
