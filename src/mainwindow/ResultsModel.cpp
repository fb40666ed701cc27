// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ResultsModel.h"

#include "core/Runs.h"
#include "platform/DirList.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cstring>

namespace ruzadi {

namespace {

// The row indexes 0..n-1 in the stable order `compare` gives (ascending) or its reverse.
template <typename Compare>
std::vector<quint32> StableOrder(size_t n, bool ascending, Compare compare)
{
    std::vector<quint32> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = quint32(i);
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return compare(a, b) < 0; });
    else
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return compare(a, b) > 0; });
    return order;
}

template <typename T> int Compare3(T a, T b) { return (a > b) - (a < b); }

// The number whose grouped digits SizeText shows.
qlonglong SizeShown(double size) { return size > 0 ? qlonglong(size) : 0; }

// A date text's order as a number, when its year has four digits: year, month, day, then 0
// for a text without a time (it is the prefix of the texts with one) or 1 + hour * 100 +
// minute. -1 when the year has not four digits.
qint64 DateOrderKey(qint64 secs)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(secs);
    const QDate d = dt.date();
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999) return -1;
    const QTime t = dt.time();
    const qint64 day = (qint64(d.year()) * 100 + d.month()) * 100 + d.day();
    return day * 10000 + (t == QTime(0, 0) ? 0 : 1 + t.hour() * 100 + t.minute());
}

} // namespace

QByteArray ResultsModel::Row::folder() const { return m_model->m_folders[m_row->folder]; }
QByteArray ResultsModel::Row::name() const
{
    return QByteArray(m_model->nameOf(*m_row), qsizetype(m_row->nameLength));
}
QByteArray ResultsModel::Row::fullPath() const
{
    const QByteArray &f = m_model->m_folders[m_row->folder];
    QByteArray path;
    path.reserve(f.size() + qsizetype(m_row->nameLength));
    path.append(f).append(m_model->nameOf(*m_row), qsizetype(m_row->nameLength));
    return path;
}
double ResultsModel::Row::size() const { return m_row->size; }
qint64 ResultsModel::Row::mtimeSecs() const { return m_row->mtimeSecs; }
int ResultsModel::Row::sizeWidth() const { return m_row->sizeWidth; }
qint16 ResultsModel::Row::icon() const { return m_row->icon; }
qint32 ResultsModel::Row::entry() const { return m_row->entry; }
quint32 ResultsModel::Row::reason() const { return m_row->reason; }
quint64 ResultsModel::Row::device() const { return m_model->m_devices[m_row->device]; }
quint64 ResultsModel::Row::inode() const { return m_row->inode; }

quint64 ResultsModel::NameStore::add(const char *bytes, quint32 length)
{
    if (m_blocks.empty() || m_capacity - m_used < length) {
        // Blocks grow from 4 KiB to 1 MiB, so that a short list takes little and a long one
        // few blocks; a longer name has a block of its own size.
        const size_t next = std::max<size_t>(length, std::clamp<size_t>(m_capacity * 2, 4096, 1 << 20));
        m_blocks.emplace_back(new char[next]);
        m_capacity = next;
        m_used = 0;
    }
    const quint64 where = (quint64(m_blocks.size() - 1) << 32) | m_used;
    if (length) std::memcpy(m_blocks.back().get() + m_used, bytes, length);
    m_used += length;
    return where;
}

void ResultsModel::NameStore::clear()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_used = m_capacity = 0;
}

ResultsModel::ResultsModel(QObject *parent) : QAbstractTableModel(parent) { clear(); }

ResultsModel::~ResultsModel() = default;

size_t ResultsModel::RowBytes() { return sizeof(Stored); }

const char *ResultsModel::nameOf(const Stored &r) const { return r.nameLength ? m_names.at(r.nameAt) : ""; }

quint32 ResultsModel::folderIndex(const QByteArray &folder)
{
    if (m_folders[m_lastFolder] == folder) return m_lastFolder;
    const auto it = m_folderIndex.constFind(folder);
    if (it != m_folderIndex.constEnd()) return m_lastFolder = it.value();
    m_lastFolder = quint32(m_folders.size());
    m_folders.push_back(folder);
    m_folderIndex.insert(folder, m_lastFolder);
    return m_lastFolder;
}

quint32 ResultsModel::deviceIndex(quint64 device)
{
    for (size_t i = m_devices.size(); i-- > 0;)
        if (m_devices[i] == device) return quint32(i);
    m_devices.push_back(device);
    return quint32(m_devices.size() - 1);
}

void ResultsModel::setColumnTitles(const QStringList &titles)
{
    beginResetModel();
    m_titles = titles;
    endResetModel();
}

void ResultsModel::clear()
{
    beginResetModel();
    std::deque<Stored>().swap(m_rows); // its blocks given back
    m_names.clear();
    // Index 0 of each table is the empty folder and device 0, so that a browser-cache row
    // and a row handed over without them take no entry.
    m_folders.assign(1, QByteArray());
    m_folderIndex.clear();
    m_folderIndex.insert(QByteArray(), 0);
    m_lastFolder = 0;
    m_devices.assign(1, 0);
    m_reasons.clear();
    m_published = 0;
    endResetModel();
}

void ResultsModel::appendRow(const ResultRow &row)
{
    Stored s;
    s.nameLength = quint32(row.name.size());
    s.nameAt = m_names.add(row.name.constData(), s.nameLength);
    s.size = row.size;
    s.mtimeSecs = row.mtimeSecs;
    s.inode = row.inode;
    s.folder = folderIndex(row.folder);
    s.device = deviceIndex(row.device);
    s.reason = row.reason;
    s.entry = row.entry;
    s.icon = row.icon;
    s.sizeWidth = row.sizeWidth;
    m_rows.push_back(s);
}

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
    m_rows.erase(m_rows.begin() + r); // its name's bytes stay in the store until the list is cleared
    endRemoveRows();
}

void ResultsModel::removeMarked(const std::vector<char> &drop)
{
    beginResetModel();
    m_published = 0;
    // The names of the rows that stay are copied into a new store; the old one goes.
    NameStore names;
    size_t out = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (i < drop.size() && drop[i]) continue;
        Stored s = m_rows[i];
        s.nameAt = names.add(nameOf(s), s.nameLength);
        m_rows[out++] = s;
    }
    m_names = std::move(names);
    m_rows.resize(out);
    m_rows.shrink_to_fit();
    m_published = size();
    endResetModel();
}

void ResultsModel::setSizeAndTime(int i, double size, qint64 mtimeSecs)
{
    m_rows[size_t(i)].size = size;
    m_rows[size_t(i)].mtimeSecs = mtimeSecs;
}

void ResultsModel::setSizeWidth(int i, int width) { m_rows[size_t(i)].sizeWidth = quint8(width); }

void ResultsModel::setIcon(int i, qint16 icon) { m_rows[size_t(i)].icon = icon; }

QString ResultsModel::text(int i, int column) const
{
    if (i < 0 || i >= size()) return QString();
    const Stored &r = m_rows[size_t(i)];
    switch (column) {
    case ColName: return DisplayName(QByteArray::fromRawData(nameOf(r), qsizetype(r.nameLength)));
    case ColFolder: return DisplayName(m_folders[r.folder]);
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
    const Stored &r = m_rows[size_t(i)];
    if (r.icon != kIconByContent || !m_resolveIcon) return r.icon;
    // Resolved once: the row keeps its picture's index from now on (the store is the model's
    // own cache, so a shown row counts as unchanged). A resolver that cannot look now leaves
    // the row to be resolved when it is next shown.
    const int resolved = m_resolveIcon(Row(*this, r));
    if (resolved == kIconByContent) return -1;
    const_cast<Stored &>(r).icon = qint16(resolved);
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
    std::vector<quint32> to = column == ColName     ? orderByName(order)
                              : column == ColFolder ? orderByFolder(order)
                              : column == ColSize   ? orderBySize(order)
                              : column == ColDate   ? orderByDate(order)
                                                    : orderByText(column, order);
    applyOrder(to);
    emit layoutChanged();
}

std::vector<quint32> ResultsModel::orderByName(Qt::SortOrder order) const
{
    return StableOrder(m_rows.size(), order == Qt::AscendingOrder, [this](quint32 a, quint32 b) {
        const Stored &x = m_rows[a], &y = m_rows[b];
        return CompareNamesAsShown(nameOf(x), x.nameLength, nameOf(y), y.nameLength);
    });
}

std::vector<quint32> ResultsModel::orderByFolder(Qt::SortOrder order) const
{
    // The folders are put in order once; rows are compared by their folder's place, folders
    // with equal texts sharing one.
    const std::vector<quint32> folders = StableOrder(m_folders.size(), true, [this](quint32 a, quint32 b) {
        const QByteArray &x = m_folders[a], &y = m_folders[b];
        return CompareNamesAsShown(x.constData(), size_t(x.size()), y.constData(), size_t(y.size()));
    });
    std::vector<quint32> place(m_folders.size(), 0);
    for (size_t i = 1; i < folders.size(); ++i) {
        const QByteArray &x = m_folders[folders[i - 1]], &y = m_folders[folders[i]];
        const bool same = CompareNamesAsShown(x.constData(), size_t(x.size()), y.constData(), size_t(y.size())) == 0;
        place[folders[i]] = place[folders[i - 1]] + (same ? 0 : 1);
    }
    return StableOrder(m_rows.size(), order == Qt::AscendingOrder,
                       [&](quint32 a, quint32 b) { return Compare3(place[m_rows[a].folder], place[m_rows[b].folder]); });
}

std::vector<quint32> ResultsModel::orderBySize(Qt::SortOrder order) const
{
    // Texts padded to one width, none longer, are in the order of their numbers: a shorter
    // number has a blank where a longer one has its first digit, and numbers of one length
    // have their group separators in the same places. Otherwise the texts are compared.
    if (m_rows.empty()) return {};
    const int width = m_rows.front().sizeWidth;
    qlonglong largest = 0;
    for (const Stored &r : m_rows) {
        if (r.sizeWidth != width) return orderByText(ColSize, order);
        largest = std::max(largest, SizeShown(r.size));
    }
    if (SizeText(double(largest), width).size() > width || SizeText(0.5, width) != SizeText(0, width))
        return orderByText(ColSize, order);
    return StableOrder(m_rows.size(), order == Qt::AscendingOrder, [this](quint32 a, quint32 b) {
        return Compare3(SizeShown(m_rows[a].size), SizeShown(m_rows[b].size));
    });
}

std::vector<quint32> ResultsModel::orderByDate(Qt::SortOrder order) const
{
    // Texts of four-digit years have their fields in fixed places: their order is the order of
    // the fields' numbers. A row of another year has its texts compared.
    std::vector<qint64> keys(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        if ((keys[i] = DateOrderKey(m_rows[i].mtimeSecs)) < 0) return orderByText(ColDate, order);
    return StableOrder(m_rows.size(), order == Qt::AscendingOrder,
                       [&](quint32 a, quint32 b) { return Compare3(keys[a], keys[b]); });
}

std::vector<quint32> ResultsModel::orderByText(int column, Qt::SortOrder order) const
{
    std::vector<QString> keys(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) keys[i] = text(int(i), column);
    return StableOrder(m_rows.size(), order == Qt::AscendingOrder,
                       [&](quint32 a, quint32 b) { return keys[a].compare(keys[b], Qt::CaseInsensitive); });
}

void ResultsModel::applyOrder(std::vector<quint32> &to)
{
    // The rows are moved into their places where they are, following each cycle of the
    // order, not copied into a second list.
    constexpr quint32 kDone = 0xFFFFFFFFu;
    for (size_t start = 0; start < to.size(); ++start) {
        if (to[start] == start || to[start] == kDone) continue;
        const Stored held = m_rows[start];
        size_t p = start;
        while (to[p] != start) {
            const size_t from = to[p];
            m_rows[p] = m_rows[from];
            to[p] = kDone;
            p = from;
        }
        m_rows[p] = held;
        to[p] = kDone;
    }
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
