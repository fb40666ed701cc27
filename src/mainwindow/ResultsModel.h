// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the results list. A file row keeps its exact folder and name bytes; the texts
// of its columns are derived from them. A browser-cache row is one URL.
#include "engine/ListReason.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace ruzadi {

// A row as it is handed to the list (ResultsModel::appendRow).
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
};

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
    struct Stored;

public:
    explicit ResultsModel(QObject *parent = nullptr);
    ~ResultsModel() override;

    // A listed row as its users read it: a handle on the model's row, valid until rows are
    // added, removed or sorted. The model keeps a row small (56 bytes and its name's bytes):
    // its folder is an index into a table of the run's folders, its name's bytes sit in a
    // store shared by all rows, and its device is an index into a table of devices; the
    // handle gives them back as they were handed over.
    class Row {
    public:
        QByteArray folder() const;   // ends in "/"; empty for a browser-cache row
        QByteArray name() const;     // exact bytes (a copy)
        QByteArray fullPath() const; // folder() + name()
        double size() const;
        qint64 mtimeSecs() const;
        int sizeWidth() const;
        qint16 icon() const;
        qint32 entry() const;
        quint32 reason() const;
        quint64 device() const;
        quint64 inode() const;

    private:
        friend class ResultsModel;
        Row(const ResultsModel &model, const Stored &row) : m_model(&model), m_row(&row) {}
        const ResultsModel *m_model;
        const Stored *m_row;
    };

    // A row whose picture depends on its file's content (its name says nothing): the content
    // is looked at when the row is first shown, through the icon resolver, not when it is
    // listed, so that a search reads no file for rows nobody looks at.
    static constexpr qint16 kIconByContent = -2;
    // Gives a kIconByContent row its index in the icon store (adding a picture when needed),
    // or kIconByContent when the content cannot be looked at now (the row then shows no
    // picture until it is shown again).
    using IconResolver = std::function<int(const Row &row)>;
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
    // per folder and at its end), so that filling the list stays cheap. Rows of one folder
    // handed over one after the other share its entry in the table of folders.
    void appendRow(const ResultRow &row);
    void flush();
    void removeRowAt(int row);
    // Removes every row whose flag is set, in one pass (rows keep their order).
    void removeMarked(const std::vector<char> &drop);
    Row row(int i) const { return Row(*this, m_rows[size_t(i)]); }
    int size() const { return int(m_rows.size()); }
    // A row's fields that change after it is listed (the views are not told: the caller is).
    void setSizeAndTime(int i, double size, qint64 mtimeSecs);
    void setSizeWidth(int i, int width);
    void setIcon(int i, qint16 icon);
    // The text of `column` of row `i`, as shown.
    QString text(int i, int column) const;
    // The bytes one row takes in the list (its name's bytes and the tables aside).
    static size_t RowBytes();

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
    // Sorts by the texts of `column` as shown, without regard to case, and stably: the order
    // of OrderByText() on every row's text(i, column). The rows are compared by their bytes
    // and numbers (no text is made for a row whose name or folder is plain ASCII), and moved
    // into their places where they are.
    void sort(int column, Qt::SortOrder order) override;

    // The padded size text of a file row: "###,###,###" grouping, "0" for 0 or less, blanks
    // on the left to `width` characters (a longer text is not cut).
    static QString SizeText(double size, int width = 15);
    // The date column: local time as "yyyy/MM/dd HH:mm" (24-hour clock), without the time when
    // it is exactly midnight; the same under every system locale.
    static QString DateText(qint64 secs);

private:
    // A row as the list keeps it: 56 bytes.
    struct Stored {
        quint64 nameAt;      // in m_names
        double size;
        qint64 mtimeSecs;
        quint64 inode;
        quint32 nameLength;
        quint32 folder;      // in m_folders
        quint32 device;      // in m_devices
        quint32 reason;
        qint32 entry;
        qint16 icon;
        quint8 sizeWidth;
    };

    // The bytes of every row's name, in blocks that never move: a row holds where its name
    // starts and how long it is.
    class NameStore {
    public:
        quint64 add(const char *bytes, quint32 length);
        const char *at(quint64 where) const
        {
            return m_blocks[size_t(where >> 32)].get() + (where & 0xFFFFFFFFu);
        }
        void clear();

    private:
        std::vector<std::unique_ptr<char[]>> m_blocks;
        size_t m_used = 0, m_capacity = 0; // in the last block
    };

    const char *nameOf(const Stored &r) const;
    quint32 folderIndex(const QByteArray &folder);
    quint32 deviceIndex(quint64 device);
    // The stable order of the rows by a column's texts: place p is for row order[p].
    std::vector<quint32> orderByName(Qt::SortOrder order) const;
    std::vector<quint32> orderByFolder(Qt::SortOrder order) const;
    std::vector<quint32> orderBySize(Qt::SortOrder order) const;
    std::vector<quint32> orderByDate(Qt::SortOrder order) const;
    std::vector<quint32> orderByText(int column, Qt::SortOrder order) const; // texts made and held
    // Moves the rows so that place p holds the row that was at order[p] (order is used up).
    void applyOrder(std::vector<quint32> &order);

    QStringList m_titles;
    // Rows in blocks, not one array: a list of a million rows grows without copying itself
    // (an array that doubles holds one and a half times its rows at each growth).
    std::deque<Stored> m_rows;
    NameStore m_names;
    std::vector<QByteArray> m_folders; // a row's folder is an index into it
    QHash<QByteArray, quint32> m_folderIndex;
    quint32 m_lastFolder = 0;
    std::vector<quint64> m_devices; // a row's device is an index into it
    ListReasons m_reasons;
    int m_published = 0; // rows the views know of
    std::vector<std::pair<QString, QIcon>> m_icons;
    IconResolver m_resolveIcon;
};

} // namespace ruzadi
