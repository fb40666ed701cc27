#include "mainwindow/ResultsModel.h"

#include "platform/DirList.h"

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
    m_rows.clear();
    m_rows.shrink_to_fit();
    endResetModel();
}

void ResultsModel::appendRow(ResultRow row)
{
    const int n = size();
    beginInsertRows({}, n, n);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void ResultsModel::removeRowAt(int r)
{
    if (r < 0 || r >= size()) return;
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void ResultsModel::removeMarked(const std::vector<char> &drop)
{
    beginResetModel();
    size_t out = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (i >= drop.size() || !drop[i]) m_rows[out++] = std::move(m_rows[i]);
    m_rows.resize(out);
    endResetModel();
}

QString ResultsModel::text(int i, int column) const
{
    if (i < 0 || i >= size()) return QString();
    const ResultRow &r = m_rows[size_t(i)];
    switch (column) {
    case ColName: return DisplayName(r.name);
    case ColFolder: return DisplayName(r.folder);
    case ColSize: return r.sizeText;
    case ColDate: return r.dateText;
    default: return QString();
    }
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
    return parent.isValid() ? 0 : size();
}

int ResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(1, int(m_titles.size()));
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= size()) return {};
    const ResultRow &r = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == 0) {
        if (r.icon >= 0 && r.icon < int(m_icons.size())) return m_icons[size_t(r.icon)].second;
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
    emit layoutAboutToBeChanged();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const ResultRow &a, const ResultRow &b) {
        auto key = [&](const ResultRow &r) {
            switch (column) {
            case ColFolder: return DisplayName(r.folder);
            case ColSize: return r.sizeText;
            case ColDate: return r.dateText;
            default: return DisplayName(r.name);
            }
        };
        const int c = key(a).compare(key(b), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}

QString ResultsModel::SizeText(double size, int width)
{
    QString s;
    if (size > 0) {
        QLocale loc = QLocale::system();
        loc.setNumberOptions(QLocale::DefaultNumberOptions);
        s = loc.toString(qlonglong(size));
    } else {
        s = QStringLiteral("0");
    }
    return s.size() >= width ? s : s.rightJustified(width, u' ');
}

} // namespace ruzadi
