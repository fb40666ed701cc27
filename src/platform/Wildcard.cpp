#include "platform/Wildcard.h"

#include <QChar>

namespace ruzadi {
namespace {

constexpr char32_t kRawByteBase = 0xDC00; // invalid bytes become lone low surrogates

inline char32_t foldChar(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

bool globMatch(const char32_t *p, size_t pn, const char32_t *s, size_t sn)
{
    size_t pi = 0, si = 0;
    size_t starP = size_t(-1), starS = 0;
    while (si < sn) {
        if (pi < pn && (p[pi] == U'?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < pn && p[pi] == U'*') {
            starP = pi++;
            starS = si;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == U'*') ++pi;
    return pi == pn;
}

} // namespace

FoldedName FoldName(const QByteArray &bytes)
{
    FoldedName out;
    out.reserve(size_t(bytes.size()));
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        unsigned char c = b[i];
        if (c < 0x80) {
            out.push_back(foldChar(c));
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = b[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok) {
            // Reject overlong forms, surrogates and values beyond Unicode.
            if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)
                || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
                ok = false;
        }
        if (ok) {
            out.push_back(foldChar(cp));
            i += len;
        } else {
            out.push_back(kRawByteBase + c);
            ++i;
        }
    }
    return out;
}

FoldedName FoldText(const QString &text) { return FoldName(text.toUtf8()); }

WildcardPattern::WildcardPattern(const QString &pattern)
    : m_text(pattern), m_folded(FoldText(pattern))
{
    const size_t n = m_folded.size();
    if (n >= 2 && m_folded[n - 2] == U'.' && m_folded[n - 1] == U'*') {
        m_hasDotStarEnd = true;
        m_noDotStem = m_folded.substr(0, n - 2);
    }
}

bool WildcardPattern::matches(const FoldedName &name) const
{
    if (globMatch(m_folded.data(), m_folded.size(), name.data(), name.size())) return true;
    if (m_hasDotStarEnd && name.find(U'.') == FoldedName::npos)
        return globMatch(m_noDotStem.data(), m_noDotStem.size(), name.data(), name.size());
    return false;
}

bool SameNameNoCase(const QString &a, const QString &b)
{
    if (a.size() == b.size() && a == b) return true;
    return FoldText(a) == FoldText(b);
}

} // namespace ruzadi
