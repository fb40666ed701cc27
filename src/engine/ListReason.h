// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a row is listed: the pattern that matched it (built in or the user's), the folder row
// that is being emptied, or the browser profile whose cache entry, cache file or cookie it is.
//
// A run keeps one small table of reasons; each found file and each row carries only the
// index of its reason in that table (a million rows share a handful of reasons). Index 0
// means "no reason recorded" and is never handed out by add().
#include <QHash>
#include <QString>
#include <vector>

namespace ruzadi {

struct ListReason {
    enum class Kind : quint8 {
        None,
        BuiltInType, // subject: the pattern
        UserType,    // subject: the pattern
        FolderRow,   // subject: the folder row's text
        CacheEntry,  // subject: the browser; profile: its profile folder
        Cookie,      // subject: the browser; profile: its profile folder
        CacheFile,   // subject: the browser; profile: its profile folder; cache: the cache's name
    };
    Kind kind = Kind::None;
    QString subject;
    QString profile;
    QString cache;

    static ListReason pattern(const QString &pattern, bool builtIn)
    {
        return {builtIn ? Kind::BuiltInType : Kind::UserType, pattern, QString(), QString()};
    }
    static ListReason folderRow(const QString &row) { return {Kind::FolderRow, row, QString(), QString()}; }
    static ListReason browser(const QString &browser, const QString &profile, bool cookie)
    {
        return {cookie ? Kind::Cookie : Kind::CacheEntry, browser, profile, QString()};
    }
    // A browser's row: a cookie, an HTTP entry, or (a `cache` named) another file of that cache.
    static ListReason browserRow(const QString &name, const QString &profile, bool cookie, const QString &cache)
    {
        if (cookie || cache.isEmpty()) return browser(name, profile, cookie);
        return {Kind::CacheFile, name, profile, cache};
    }
    bool operator==(const ListReason &o) const
    {
        return kind == o.kind && subject == o.subject && profile == o.profile && cache == o.cache;
    }
};

// The reason as the user reads it, in the window's language (texts 950-954, 980); empty text for
// Kind::None.
QString ListReasonText(const ListReason &reason);

// The reasons of one run. Indexes stay valid until clear().
class ListReasons {
public:
    ListReasons() { clear(); }
    // The index of `reason`: an equal reason added before gives the same index. Kind::None
    // gives 0.
    quint32 add(const ListReason &reason);
    // The reason at `index`; a reason of Kind::None for 0 or an index the table does not hold.
    const ListReason &at(quint32 index) const;
    QString text(quint32 index) const { return ListReasonText(at(index)); }
    // Reasons held, the empty one at 0 included.
    size_t size() const { return m_reasons.size(); }
    void clear();

private:
    std::vector<ListReason> m_reasons;
    QHash<QString, quint32> m_index; // kind, subject and profile joined: the reason's index
};

} // namespace ruzadi
