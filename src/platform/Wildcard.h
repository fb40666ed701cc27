// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name wildcards with Windows rules: case-insensitive (Unicode case folding), "*" any run
// of characters (also none), "?" exactly one character, and a pattern ending in ".*" also
// matches a name without any dot ("*.*" matches every name, "CHKLIST.*" matches "CHKLIST").
// No 8.3 short names exist here. Names are bytes: valid UTF-8 is folded per character, every
// invalid byte stands for itself (it matches "?" , "*" or the same byte only).
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace ruzadi {

using FoldedName = std::u32string;

// Folds a file name once, so that it can be matched against many patterns.
FoldedName FoldName(const QByteArray &nameBytes);
// Folds `len` bytes at `bytes`, appending to `out` (no allocation once `out` has room).
void FoldNameAppend(const char *bytes, size_t len, FoldedName &out);
FoldedName FoldText(const QString &text);

class WildcardPattern {
public:
    WildcardPattern() = default;
    explicit WildcardPattern(const QString &pattern);

    const QString &text() const { return m_text; }
    bool matches(const FoldedName &name) const { return matches(name.data(), name.size()); }
    bool matches(const char32_t *name, size_t len) const
    {
        // Most patterns end in a letter: a name ending otherwise is out at once.
        if (m_lastChar && (len == 0 || name[len - 1] != m_lastChar)) return false;
        return matchesSlow(name, len);
    }
    bool matches(const QByteArray &nameBytes) const { return matches(FoldName(nameBytes)); }

private:
    QString m_text;
    FoldedName m_folded;
    FoldedName m_noDotStem; // the pattern without its ".*" ending, for names without a dot
    bool m_hasDotStarEnd = false;
    // The pattern cut at its stars: the first piece must stand at the start, the last at the
    // end, the others in order in between (leftmost placement is enough); "?" matches any
    // character. Without a star, the whole name must match the one piece.
    std::vector<FoldedName> m_pieces;
    bool m_hasStar = false;
    bool matchesPieces(const std::vector<FoldedName> &pieces, bool hasStar, const char32_t *name, size_t len) const;
    std::vector<FoldedName> m_stemPieces;
    char32_t m_lastChar = 0; // the letter every match ends with, 0 when none is certain
    bool matchesSlow(const char32_t *name, size_t len) const;
};

// Whole-name comparison without regard to case (Unicode case folding), as protected names
// and catalogue entries are compared.
bool SameNameNoCase(const QString &a, const QString &b);

} // namespace ruzadi
