#pragma once
// File-name wildcards with Windows rules: case-insensitive (Unicode case folding), "*" any run
// of characters (also none), "?" exactly one character, and a pattern ending in ".*" also
// matches a name without any dot ("*.*" matches every name, "CHKLIST.*" matches "CHKLIST").
// No 8.3 short names exist here. Names are bytes: valid UTF-8 is folded per character, every
// invalid byte stands for itself (it matches "?" , "*" or the same byte only).
#include <QByteArray>
#include <QString>
#include <string>

namespace ruzadi {

using FoldedName = std::u32string;

// Folds a file name once, so that it can be matched against many patterns.
FoldedName FoldName(const QByteArray &nameBytes);
FoldedName FoldText(const QString &text);

class WildcardPattern {
public:
    WildcardPattern() = default;
    explicit WildcardPattern(const QString &pattern);

    const QString &text() const { return m_text; }
    bool matches(const FoldedName &name) const;
    bool matches(const QByteArray &nameBytes) const { return matches(FoldName(nameBytes)); }

private:
    QString m_text;
    FoldedName m_folded;
    FoldedName m_noDotStem; // the pattern without its ".*" ending, for names without a dot
    bool m_hasDotStarEnd = false;
};

// Whole-name comparison without regard to case (Unicode case folding), as protected names
// and catalogue entries are compared.
bool SameNameNoCase(const QString &a, const QString &b);

} // namespace ruzadi
