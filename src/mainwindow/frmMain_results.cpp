// SPDX-License-Identifier: GPL-3.0-or-later
// The results list: sorting, the current row, the context menu and the commands on rows.
#include "mainwindow/frmMain.h"

#include "engine/ResultsCsv.h"
#include "mainwindow/ProgressStrip.h"
#include "platform/Dialogs.h"
#include "platform/widgets/Shell.h"
#include "resources/Strings.h"
#include "common/GeneralUse.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTreeView>

namespace ruzadi {

// Keeps the results list's sorting, current row and row commands together. Menu actions, header
// clicks and keys are wired in buildResultsList and end in a few shared steps: sort changes go
// through applySort, and row removals run RemoveFiles and then LVItemSlected. The current row
// lives in m_state.CurrentItem, counted from 1 with 0 for none, while the model and the views
// count from 0. The selection is read from ListView1List's selection model in either view mode.
// After rows are removed, LVItemSlected has to run so that CurrentItem again names an existing
// row.
void frmMain::applySort()
{
    // ScanSetting turns sorting off for each new search, so until a sort or view command turns it
    // on, a changed column or order is only remembered.
    if (!m_sortingEnabled || m_results->columnCountSet() == 0) return;
    // With a single column there is only column 0 to sort by, but m_sortColumn keeps its value for
    // when more columns are set.
    m_results->sort(m_results->columnCountSet() == 1 ? 0 : m_sortColumn, m_sortOrder);
    ListView1Report->header()->setSortIndicatorShown(m_results->columnCountSet() > 1);
    ListView1Report->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    applyColumnWidths(); // the sorted column's header has its arrow beside the text
}

void frmMain::setSortColumn(int column)
{
    m_sortColumn = column;
    m_sortingEnabled = true;
    applySort();
}

// Unlike setSortColumn, this does not turn sorting on: after a fresh search the order is stored
// and takes effect with the next command that enables sorting.
void frmMain::setSortOrder(Qt::SortOrder order)
{
    m_sortOrder = order;
    applySort();
}

void frmMain::ColumnClick(int column)
{
    if (m_results->size() == 0) return;
    m_sortColumn = column;
    // With sorting on, a click reverses the direction even when the column changes: ascending by
    // name (0), a click on size (2) gives descending by size. With it off, only the column is
    // stored.
    if (m_sortingEnabled) m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    applySort();
}

// Takes the view's 0-based row and stores it 1-based: row 4 becomes CurrentItem 5. An empty list
// or a negative row resets it to 0.
void frmMain::ItemClick(int row)
{
    if (m_results->size() == 0 || row < 0) {
        m_state.CurrentItem = 0;
        return;
    }
    m_state.CurrentItem = row + 1;
    QAbstractItemView *v = m_viewMode == 3 ? static_cast<QAbstractItemView *>(ListView1Report) : ListView1List;
    // NoUpdate moves the focus without touching the selection, so a multiple selection survives.
    v->selectionModel()->setCurrentIndex(m_results->index(row, 0), QItemSelectionModel::NoUpdate);
    ListView1->setToolTip(m_results->text(row, 0));
}

QList<int> frmMain::selectedRows() const
{
    // A row counts as selected when its name is: the list view shows (and selects) the
    // name column alone, the report view every column.
    QList<int> rows;
    for (const QModelIndex &i : ListView1List->selectionModel()->selectedIndexes())
        if (i.column() == 0) rows << i.row();
    // The selection model promises no order for its indexes; sorting gives callers ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void frmMain::selectRow(int row, bool add)
{
    markRowSelected(row, add);
    ListView1List->selectionModel()->setCurrentIndex(m_results->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Without `add` the earlier selection is cleared first. The Rows flag extends the selection to the
// whole row, which includes the name column that selectedRows looks for.
void frmMain::markRowSelected(int row, bool add)
{
    ListView1List->selectionModel()->select(
        m_results->index(row, 0),
        (add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows);
}

// Brings CurrentItem back into range and selects its row. With CurrentItem 9 and three of ten rows
// removed, count is 7, so CurrentItem becomes 7 and row 6 is selected. A sole row becomes current
// even when none was.
void frmMain::LVItemSlected()
{
    const int count = m_results->size();
    if (count == 0) {
        m_state.CurrentItem = 0;
        return;
    }
    if (count == 1) m_state.CurrentItem = 1;
    else if (m_state.CurrentItem > count) m_state.CurrentItem = count;
    if (m_state.CurrentItem <= 0) {
        m_state.CurrentItem = 0;
        return;
    }
    // The row is selected; the focused row stays where the user put it (a right-click
    // focuses the row under the pointer, and the property sheet is that row's), unless
    // there is none, as after rows were removed.
    markRowSelected(m_state.CurrentItem - 1, true);
    if (!ListView1List->selectionModel()->currentIndex().isValid())
        ListView1List->selectionModel()->setCurrentIndex(m_results->index(m_state.CurrentItem - 1, 0),
                                                         QItemSelectionModel::NoUpdate);
}

void frmMain::ListViewMenu() { updateActions(); }

void frmMain::OpenFile()
{
    if (m_state.CurrentItem <= 0) return;
    const int r = m_state.CurrentItem - 1;
    if (r >= m_results->size() || !listHoldsFiles()) {
        msg(Str(197), int(MsgIcon::Error), int(MsgButtons::Ok));
        return;
    }
    const QByteArray path = m_results->row(r).fullPath();
    if (GetPathKind(path) != 2) return; // gone: nothing to say
    if (!m_services.shell || !m_services.shell->openPath(path))
        msg(Str(197), int(MsgIcon::Error), int(MsgButtons::Ok));
}

// Works from the focused index, not from CurrentItem as OpenFile does, so the two can refer to
// different rows.
void frmMain::ShowFileProperties()
{
    const QModelIndex cur = ListView1List->selectionModel()->currentIndex();
    if (!cur.isValid() || cur.row() >= m_results->size() || !listHoldsFiles() || !m_services.shell)
        return;
    m_services.shell->showProperties(m_results->row(cur.row()).fullPath(), this);
}

// Takes the selected rows off the list only; the files on disk are not touched. Cache rows leave
// TotalSize alone.
void frmMain::RemoveFiles()
{
    const bool cache = listHoldsCache();
    // Rows are marked first and removed in one go, so the row numbers from selectedRows stay valid
    // throughout the loop.
    std::vector<char> drop(size_t(m_results->size()), 0);
    for (int r : selectedRows()) {
        drop[size_t(r)] = 1;
        if (!cache) {
            const double size = m_results->row(r).size();
            // The size must be read before the row goes. The total stops at 0: 500 less 120 and 80
            // leaves 300, but 50 less 80 gives 0.
            m_state.TotalSize = m_state.TotalSize >= size ? m_state.TotalSize - size : 0;
        }
    }
    m_results->removeMarked(drop);
    const QString n = QString::number(m_results->size());
    if (cache) picProgress->setStatusText(Str(185) + n + Str(186));
    else picProgress->setStatusText(Str(202) + n + Str(186) + u'(' + FormatSize(m_state.TotalSize) + u')');
    ListView1->update();
}

void frmMain::ExportList()
{
    if (m_results->size() == 0 || !m_services.folderDialog) return;
    const QString path = m_services.folderDialog->chooseSaveFile(
        this, Str(956), QDir::homePath() + u'/' + Str(958), Str(957));
    if (path.isEmpty()) return;
    const bool files = listHoldsFiles(); // otherwise browser-cache rows
    std::vector<CsvRow> rows;
    rows.reserve(size_t(m_results->size()));
    for (int i = 0; i < m_results->size(); ++i) {
        const ResultsModel::Row r = m_results->row(i);
        // A negative size is raised to 0 first, because converting a negative double to an
        // unsigned integer is undefined.
        rows.push_back({r.name(), r.folder(), quint64(qMax(0.0, r.size())), r.mtimeSecs(), files,
                        m_results->reasons().text(r.reason())});
    }
    const QByteArray bytes = ResultsCsv(rows, Str(961), {Str(102), Str(103), Str(959), Str(105), Str(960)});
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // existing file at that path as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        msg(Str(962) + path + u'\n' + out.errorString(), int(MsgIcon::Error), int(MsgButtons::Ok));
        return;
    }
    msg(Str(963) + path, int(MsgIcon::Information), int(MsgButtons::Ok));
}

void frmMain::buildResultsList()
{
    mnuListView->addSeparator()->setObjectName(QStringLiteral("mnuDivider3"));
    mnuExport = mnuListView->addAction(Str(955));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    connect(mnuExport, &QAction::triggered, this, &frmMain::ExportList);
    connect(ListView1Report->header(), &QHeaderView::sectionClicked, this, &frmMain::ColumnClick);
    // The header emits sectionClicked only while its sections are clickable; without this
    // ColumnClick would not run.
    ListView1Report->header()->setSectionsClickable(true);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(ListView1List),
                                 static_cast<QAbstractItemView *>(ListView1Report)}) {
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { ItemClick(i.row()); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
            // Makes the double-clicked row current first, since OpenFile opens whatever
            // CurrentItem names.
            ItemClick(i.row());
            if (m_state.CurrentItem > 0) OpenFile();
        });
        connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &pos) {
            if (m_results->size() == 0) return;
            ListViewMenu();
            LVItemSlected();
            // Scroll areas report this position in viewport coordinates, so it is mapped from the
            // viewport rather than from the view.
            mnuListView->popup(v->viewport()->mapToGlobal(pos));
        });
        // Lets the window see both views' key events before they do, as resultsKeyPress needs.
        v->installEventFilter(this);
    }
    connect(mnuReport, &QAction::triggered, this, [this] {
        setListViewMode(3);
        m_sortingEnabled = true;
        applySort();
    });
    connect(mnuList, &QAction::triggered, this, [this] {
        setListViewMode(2);
        m_sortingEnabled = true;
        applySort();
    });
    connect(mnuSortByName, &QAction::triggered, this, [this] { setSortColumn(0); });
    connect(mnuSortByPath, &QAction::triggered, this, [this] { setSortColumn(1); });
    connect(mnuSortBySize, &QAction::triggered, this, [this] { setSortColumn(2); });
    connect(mnuSortByDate, &QAction::triggered, this, [this] { setSortColumn(3); });
    connect(mnuAscending, &QAction::triggered, this, [this] { setSortOrder(Qt::AscendingOrder); });
    connect(mnuDescending, &QAction::triggered, this, [this] { setSortOrder(Qt::DescendingOrder); });
    connect(mnuOpenFile, &QAction::triggered, this, [this] {
        if (m_state.CurrentItem > 0) OpenFile();
    });
    connect(mnuFileProperty, &QAction::triggered, this, &frmMain::ShowFileProperties);
    connect(mnuRemove, &QAction::triggered, this, [this] {
        if (m_results->size() == 0) return;
        RemoveFiles();
        LVItemSlected();
    });
}

// Handles Delete in either view by removing the selected rows from the list, and returns true to
// consume the key. Anything else, including Delete on an empty list, returns false. The type test
// comes first because the cast to QKeyEvent is valid only for key events.
bool frmMain::resultsKeyPress(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    if (watched != ListView1List && watched != ListView1Report) return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Delete || m_results->size() == 0) return false;
    RemoveFiles();
    LVItemSlected();
    return true;
}

} // namespace ruzadi
