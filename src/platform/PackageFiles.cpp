#include "platform/PackageFiles.h"

#include "platform/FileOps.h"

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {

// FNV-1a, 64 bits.
quint64 hashOf(const char *p, size_t n)
{
    quint64 h = 1469598103934665603ULL;
    for (size_t i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

bool readWhole(int dirfd, const QByteArray &name, std::string &out)
{
    out.clear();
    const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r <= 0) break;
        got += size_t(r);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

// The target of a top-level link ("/lib" -> "/usr/lib"), cached; empty when not a link.
const std::string &topLevelTarget(std::map<std::string, std::string> &cache, std::string_view first)
{
    auto it = cache.find(std::string(first));
    if (it != cache.end()) return it->second;
    std::string target;
    const std::string link = "/" + std::string(first);
    char buf[4096];
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    if (n > 0 && size_t(n) < sizeof buf) {
        std::string t(buf, size_t(n));
        if (!t.empty() && t[0] != '/') t = "/" + t;
        while (t.size() > 1 && t.back() == '/') t.pop_back();
        if (t.size() > 1 && t.find("..") == std::string::npos) target = t; // "usr/lib", "/usr/lib"
    }
    return cache.emplace(std::string(first), target).first->second;
}

} // namespace

PackageFiles PackageFiles::load(const QByteArray &infoDir)
{
    PackageFiles out;
    const int dfd = ::open(infoDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return out;
    std::map<std::string, std::string> links;
    std::string buf;
    out.m_hashes.reserve(200000);
    for (const QByteArray &n : NamesIn(dfd)) {
        if (!n.endsWith(".list") || !readWhole(dfd, n, buf)) continue;
        size_t start = 0;
        while (start < buf.size()) {
            size_t end = buf.find('\n', start);
            if (end == std::string::npos) end = buf.size();
            std::string_view line(buf.data() + start, end - start);
            start = end + 1;
            while (line.size() > 1 && line.back() == '/') line.remove_suffix(1);
            if (line.empty() || line[0] != '/') continue;
            out.m_hashes.push_back(hashOf(line.data(), line.size()));
            // The same path through a top-level link.
            const size_t slash = line.find('/', 1);
            const std::string_view first = line.substr(1, slash == std::string_view::npos ? line.npos : slash - 1);
            const std::string &target = topLevelTarget(links, first);
            if (!target.empty()) {
                std::string alt = target;
                if (slash != std::string_view::npos) alt.append(line.substr(slash));
                out.m_hashes.push_back(hashOf(alt.data(), alt.size()));
            }
        }
    }
    ::close(dfd);
    std::sort(out.m_hashes.begin(), out.m_hashes.end());
    out.m_hashes.erase(std::unique(out.m_hashes.begin(), out.m_hashes.end()), out.m_hashes.end());
    return out;
}

bool PackageFiles::contains(const QByteArray &pathIn) const
{
    if (m_hashes.empty()) return false;
    qsizetype n = pathIn.size();
    while (n > 1 && pathIn[n - 1] == '/') --n;
    const quint64 h = hashOf(pathIn.constData(), size_t(n));
    return std::binary_search(m_hashes.begin(), m_hashes.end(), h);
}

} // namespace ruzadi
