// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Wildcard.h"

#include <QChar>

namespace ruzadi {
namespace {

// Decodes names and patterns into folded code points, then compares those without decoding again.
// A pattern is cut at its stars once, when it is built; a match checks the first piece, the last
// piece and then the middle ones. Both sides go through the same decoder, so equal text gives
// equal code points. An invalid byte becomes this base plus its value, which no decoded character
// can equal because the decoder rejects surrogates.
constexpr char32_t kRawByteBase = 0xDC00; // invalid bytes become lone low surrogates

// One code point in, one out: "ß" is not widened to "ss", so "?" still counts it as one character.
inline char32_t foldChar(char32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

} // namespace

FoldedName FoldName(const QByteArray &bytes)
{
    FoldedName out;
    // Each code point uses up at least one byte, so this room is enough.
    out.reserve(size_t(bytes.size()));
    FoldNameAppend(bytes.constData(), size_t(bytes.size()), out);
    return out;
}

void FoldNameAppend(const char *bytesIn, size_t len, FoldedName &out)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytesIn);
    const qsizetype n = qsizetype(len);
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
        // A sequence cut off by the end of the name is invalid. A whole one such as C3 89 gives (3
        // << 6) | 9 = 0xC9, folded to 0xE9.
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
            // Only the lead byte is given up, and decoding resumes at the next byte: the overlong
            // C0 AF yields 0xDCC0 and 0xDCAF.
            out.push_back(kRawByteBase + c);
            ++i;
        }
    }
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
    m_hasStar = m_folded.find(U'*') != FoldedName::npos;
    // Gives one piece more than there are stars, empty ones included: "*.*" becomes "", "." and
    // "".
    auto cut = [](const FoldedName &p) {
        std::vector<FoldedName> pieces;
        size_t start = 0;
        while (true) {
            const size_t star = p.find(U'*', start);
            pieces.push_back(p.substr(start, star == FoldedName::npos ? FoldedName::npos : star - start));
            if (star == FoldedName::npos) break;
            start = star + 1;
        }
        return pieces;
    };
    m_pieces = cut(m_folded);
    if (m_hasDotStarEnd) m_stemPieces = cut(m_noDotStem);
    // Taken from the folded pattern, so "*.TXT" demands a final "t"; an ending wildcard fixes no
    // character.
    if (!m_folded.empty() && m_folded.back() != U'*' && m_folded.back() != U'?' && !m_hasDotStarEnd)
        m_lastChar = m_folded.back();
}

namespace {
inline bool spanMatches(const char32_t *p, size_t n, const char32_t *s)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != U'?' && p[i] != s[i]) return false;
    return true;
}
} // namespace

bool WildcardPattern::matchesPieces(const std::vector<FoldedName> &pieces, bool hasStar, const char32_t *name,
                                    size_t len) const
{
    const FoldedName &head = pieces.front();
    if (!hasStar) return len == head.size() && spanMatches(head.data(), len, name);
    const FoldedName &tail = pieces.back();
    // Head and tail may not share characters: "ab*ba" needs four, so "aba" fails.
    if (len < head.size() + tail.size()) return false;
    if (!spanMatches(head.data(), head.size(), name)) return false;
    if (!spanMatches(tail.data(), tail.size(), name + len - tail.size())) return false;
    // The middle pieces, each at its leftmost place after the previous one.
    size_t pos = head.size();
    const size_t end = len - tail.size();
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        const FoldedName &piece = pieces[k];
        bool found = false;
        // The earliest fit leaves the most room for later pieces. For "a*b*c" on "axbyc", pos
        // starts at 1 and end is 4; "b" is found at 2 and pos moves to 3.
        while (pos + piece.size() <= end) {
            if (spanMatches(piece.data(), piece.size(), name + pos)) {
                found = true;
                break;
            }
            ++pos;
        }
        if (!found) return false;
        pos += piece.size();
    }
    return true;
}

bool WildcardPattern::matchesSlow(const char32_t *name, size_t len) const
{
    if (matchesPieces(m_pieces, m_hasStar, name, len)) return true;
    if (!m_hasDotStarEnd) return false;
    // Without this test "a.b.*" would match "a.b" through its stem.
    for (size_t i = 0; i < len; ++i)
        if (name[i] == U'.') return false;
    return matchesPieces(m_stemPieces, m_noDotStem.find(U'*') != FoldedName::npos, name, len);
}

bool SameNameNoCase(const QString &a, const QString &b)
{
    if (a.size() == b.size() && a == b) return true;
    return FoldText(a) == FoldText(b);
}

} // namespace ruzadi
