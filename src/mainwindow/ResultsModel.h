// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the results list. A file row keeps its exact folder and name bytes; the texts
// of its columns are derived from them. A browser-cache row is one URL.
#include "engine/ListReason.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace ruzadi {

struct ResultRow {
    QByteArray folder;  // ends in "/"
    QByteArray name;    // exact bytes
    double size = 0;    // bytes
    qint64 mtimeSecs = 0; // modification time (column 3 is made from it when shown)
    quint8 sizeWidth = 15; // column 2 is padded to this many characters
    qint16 icon = 0;    // index into the model's icon store, or kIconByContent
    qint32 entry = -1;  // a browser-cache row: its entry in the window's list of entries
    quint32 reason = 0; // why it is listed: an index into the model's reasons()
    quint64 device = 0, inode = 0; // the file that was listed
    QByteArray fullPath() const { return folder + name; }
};

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultsModel(QObject *parent = nullptr);

    // A row whose picture depends on its file's content (its name says nothing): the content
    // is looked at when the row is first shown, through the icon resolver, not when it is
    // listed, so that a search reads no file for rows nobody looks at.
    static constexpr qint16 kIconByContent = -2;
    // Gives a kIconByContent row its index in the icon store (adding a picture when needed),
    // or kIconByContent when the content cannot be looked at now (the row then shows no
    // picture until it is shown again).
    using IconResolver = std::function<int(const ResultRow &row)>;
    void setIconResolver(IconResolver resolver) { m_resolveIcon = std::move(resolver); }
    // The row's index in the icon store, resolved now if it waited for its content.
    int iconOf(int row) const;

    enum Columns { ColName = 0, ColFolder = 1, ColSize = 2, ColDate = 3 };

    // The column set: 0 columns, 1 (browser-cache rows) or 4 (file rows).
    void setColumnTitles(const QStringList &titles);
    int columnCountSet() const { return int(m_titles.size()); }

    // Drops every row and the reasons of the run.
    void clear();
    // Why each row is listed, for the run that fills the list (rows hold indexes into it).
    ListReasons &reasons() { return m_reasons; }
    const ListReasons &reasons() const { return m_reasons; }
    // A row's tool-tip: its name, then why it is listed; empty text when no reason is known
    // (the list's own tool-tip then shows).
    QString toolTip(int i) const;
    // Appends a row. Views learn of appended rows in batches, at flush() (a run calls it once
    // per folder and at its end), so that filling the list stays cheap.
    void appendRow(ResultRow row);
    void flush();
    void removeRowAt(int row);
    // Removes every row whose flag is set, in one pass (rows keep their order).
    void removeMarked(const std::vector<char> &drop);
    const ResultRow &row(int i) const { return m_rows[size_t(i)]; }
    ResultRow &rowRef(int i) { return m_rows[size_t(i)]; }
    int size() const { return int(m_rows.size()); }
    // The text of `column` of row `i`, as shown.
    QString text(int i, int column) const;

    // The icon store: one picture per key.
    int iconIndex(const QString &key) const;
    int addIcon(const QString &key, const QIcon &icon);
    void clearIcons();
    int iconCount() const { return int(m_icons.size()); }

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The padded size text of a file row: "###,###,###" grouping, "0" for 0 or less, blanks
    // on the left to `width` characters (a longer text is not cut).
    static QString SizeText(double size, int width = 15);
    // The date column: local time as "yyyy/MM/dd HH:mm" (24-hour clock), without the time when
    // it is exactly midnight; the same under every system locale.
    static QString DateText(qint64 secs);

private:
    QStringList m_titles;
    // Rows in blocks, not one array: a list of a million rows grows without copying itself
    // (an array that doubles holds one and a half times its rows at each growth).
    std::deque<ResultRow> m_rows;
    ListReasons m_reasons;
    int m_published = 0; // rows the views know of
    std::vector<std::pair<QString, QIcon>> m_icons;
    IconResolver m_resolveIcon;
};

} // namespace ruzadi
