// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ResultsModel.h"

#include "core/Runs.h"

#include "platform/DirList.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace ruzadi {

ResultsModel::ResultsModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultsModel::setColumnTitles(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    endResetModel();
}

void ResultsModel::clear()
{
    beginResetModel();
    std::deque<ResultRow>().swap(m_rows); // its blocks given back
    m_reasons.clear();
    m_published = 0;
    endResetModel();
}

void ResultsModel::appendRow(ResultRow row) { m_rows.push_back(std::move(row)); }

void ResultsModel::flush()
{
    const int n = size();
    if (m_published >= n) return;
    beginInsertRows({}, m_published, n - 1);
    m_published = n;
    endInsertRows();
}

void ResultsModel::removeRowAt(int r)
{
    flush();
    if (r < 0 || r >= size()) return;
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void ResultsModel::removeMarked(const std::vector<char> &drop)
{
    beginResetModel();
    m_published = 0;
    size_t out = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (i >= drop.size() || !drop[i]) m_rows[out++] = std::move(m_rows[i]);
    m_rows.resize(out);
    m_rows.shrink_to_fit();
    m_published = size();
    endResetModel();
}

QString ResultsModel::text(int i, int column) const
{
    if (i < 0 || i >= size()) return QString();
    const ResultRow &r = m_rows[size_t(i)];
    switch (column) {
    case ColName: return DisplayName(r.name);
    case ColFolder: return DisplayName(r.folder);
    case ColSize: return SizeText(r.size, r.sizeWidth);
    case ColDate: return DateText(r.mtimeSecs);
    default: return QString();
    }
}

QString ResultsModel::toolTip(int i) const
{
    if (i < 0 || i >= size()) return QString();
    const QString why = m_reasons.text(m_rows[size_t(i)].reason);
    return why.isEmpty() ? QString() : text(i, ColName) + u'\n' + why;
}

int ResultsModel::iconOf(int i) const
{
    if (i < 0 || i >= size()) return -1;
    const ResultRow &r = m_rows[size_t(i)];
    if (r.icon != kIconByContent || !m_resolveIcon) return r.icon;
    // Resolved once: the row keeps its picture's index from now on (the store is the model's
    // own cache, so a shown row counts as unchanged). A resolver that cannot look now leaves
    // the row to be resolved when it is next shown.
    const int resolved = m_resolveIcon(r);
    if (resolved == kIconByContent) return -1;
    const_cast<ResultRow &>(r).icon = qint16(resolved);
    return r.icon;
}

int ResultsModel::iconIndex(const QString &key) const
{
    for (size_t i = 0; i < m_icons.size(); ++i)
        if (m_icons[i].first == key) return int(i);
    return -1;
}

int ResultsModel::addIcon(const QString &key, const QIcon &icon)
{
    const int existing = iconIndex(key);
    if (existing >= 0) return existing;
    m_icons.emplace_back(key, icon);
    return int(m_icons.size()) - 1;
}

void ResultsModel::clearIcons() { m_icons.clear(); }

int ResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_published;
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(1, int(m_titles.size()));
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= size()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::ToolTipRole) { // none: the list's own tool-tip shows
        const QString tip = toolTip(index.row());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        const int icon = iconOf(index.row());
        if (icon >= 0 && icon < int(m_icons.size())) return m_icons[size_t(icon)].second;
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() == ColSize && m_titles.size() > 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole && section < m_titles.size()) return m_titles[section];
    if (role == Qt::TextAlignmentRole && section == ColSize && m_titles.size() > 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    flush();
    emit layoutAboutToBeChanged();
    // The texts of the sort column, computed once; rows are compared by them. The texts are
    // let go before the rows move, and the rows are moved into their places where they are
    // (following each cycle of the order), not copied into a second list.
    std::vector<size_t> to;
    {
        std::vector<QString> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) keys[i] = text(int(i), column);
        to = OrderByText(keys, order == Qt::AscendingOrder); // place p takes row to[p]
    }
    for (size_t start = 0; start < to.size(); ++start) {
        if (to[start] == start || to[start] == size_t(-1)) continue;
        ResultRow held = std::move(m_rows[start]);
        size_t p = start;
        while (to[p] != start) {
            const size_t from = to[p];
            m_rows[p] = std::move(m_rows[from]);
            to[p] = size_t(-1);
            p = from;
        }
        m_rows[p] = std::move(held);
        to[p] = size_t(-1);
    }
    emit layoutChanged();
}

QString ResultsModel::DateText(qint64 secs)
{
    // The same text under every system locale: the window speaks Traditional Chinese whatever
    // the locale, and a locale's own pattern may hold letters that Qt prints as they are (the
    // day period of zh_TW, for one). Digits are padded, so that the column sorts in time order.
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(secs);
    const QLocale c = QLocale::c();
    if (dt.time() == QTime(0, 0)) return c.toString(dt.date(), QStringLiteral("yyyy/MM/dd"));
    return c.toString(dt, QStringLiteral("yyyy/MM/dd HH:mm"));
}

QString ResultsModel::SizeText(double size, int width)
{
    static const QLocale loc = [] {
        QLocale l = QLocale::system();
        l.setNumberOptions(QLocale::DefaultNumberOptions); // digits grouped by three
        return l;
    }();
    QString s;
    if (size > 0) {
        s = loc.toString(qlonglong(size));
    } else {
        s = QStringLiteral("0");
    }
    return s.size() >= width ? s : s.rightJustified(width, u' ');
}

} // namespace ruzadi
