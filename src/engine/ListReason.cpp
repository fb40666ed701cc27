// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ListReason.h"

#include "resources/Strings.h"

namespace ruzadi {

// Where two or three values go in, one arg() call fills them in a single pass, so a "%1" inside a
// browser or profile name is not replaced in turn.
QString ListReasonText(const ListReason &r)
{
    switch (r.kind) {
    case ListReason::Kind::None: return QString();
    case ListReason::Kind::BuiltInType: return Str(950).arg(r.subject);
    case ListReason::Kind::UserType: return Str(951).arg(r.subject);
    case ListReason::Kind::FolderRow: return Str(952).arg(r.subject);
    case ListReason::Kind::CacheEntry: return Str(953).arg(r.subject, r.profile);
    case ListReason::Kind::Cookie: return Str(954).arg(r.subject, r.profile);
    case ListReason::Kind::CacheFile: return Str(980).arg(r.subject, r.profile, r.cache);
    }
    // Reached only by a kind outside the enumerators.
    return QString();
}

quint32 ListReasons::add(const ListReason &reason)
{
    if (reason.kind == ListReason::Kind::None) return 0;
    // NUL cannot stand in a pattern, a path or a browser's name: the joined key is unique.
    const QString key = QString::number(int(reason.kind)) + QChar(0) + reason.subject + QChar(0) + reason.profile + QChar(0)
                        + reason.cache;
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) return *found;
    // Taken before the push, so it is the new reason's slot; the first one gets 1, as clear() has
    // filled slot 0.
    const quint32 index = quint32(m_reasons.size());
    m_reasons.push_back(reason);
    m_index.insert(key, index);
    return index;
}

const ListReason &ListReasons::at(quint32 index) const
{
    // front() exists because clear() leaves one entry. A later add() may move the vector's
    // storage, so the reference should not be kept across it.
    return index < m_reasons.size() ? m_reasons[index] : m_reasons.front();
}

void ListReasons::clear()
{
    // Both are reset together: a key left in the index would make add() return a slot that is
    // gone.
    m_reasons.assign(1, ListReason());
    m_index.clear();
}

} // namespace ruzadi
