// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the toolbar, the results list with its progress strip, the drive and
// file-type frame and the deletion frame. Its state is plain data (WindowState, read through
// state()); its controls are private and found by their object names; its operations keep
// the names of its design as public slots. Runs are built as a RunRequest from choices() and
// run on a worker; the window only shows what they report.
#include "appearance/frmColors.h"
#include "core/CacheRun.h"
#include "core/Choices.h"
#include "core/Questions.h"
#include "core/Runs.h"
#include "core/RunRequest.h"
#include "engine/deletion/Deleter.h"
#include "mainwindow/Geometry.h"
#include "mainwindow/MainServices.h"
#include "mainwindow/ResultsModel.h"
#include "platform/BrowserStores.h"
#include "platform/Mounts.h"
#include "platform/ProfileFile.h"
#include "common/AppValues.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QMimeType>
#include <QStringList>
#include <atomic>
#include <functional>
#include <set>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace ruzadi {

class Config;
class ProgressStrip;
struct FoundFile;
struct BrowserEntry;

class frmMain : public QMainWindow, public QuestionHost {
    Q_OBJECT
public:
    // What the window is doing and the settings it shows, as plain data: its controls show
    // it, updateActions() sets every action from it, and nothing is read back from a
    // control's text to learn it. Tests read it; only the window writes it.
    enum class ListRows { None, Files, CacheEntries }; // what the results list's rows stand for
    struct WindowState {
        bool locked = false;      // a run holds the window: toolbar, frames, sorting, close box
        bool stopOffered = false; // ... while Stop still answers
        ListRows rows = ListRows::None; // until the first run
        int HoverTypeIndex = -1;    // the row under the pointer, for its tool-tip
        int HoverFolderIndex = -1;
        int HoverDriveIndex = -1;
        bool ListMaximized = false;
        double TotalSize = 0;       // bytes of the listed rows
        long SubfolderCount = 0;    // sub-folders met by the last folder search
        int CurrentItem = 0;        // the row last clicked, 1-based (0: none)
        QStringList FixedProtectedNames; // of this session (StartupFixedProtectedNames)
    };

    frmMain(const AppValues &values, MainServices services, QWidget *parent = nullptr);
    ~frmMain() override;

    // The Load event. First the single-instance check: when another copy runs, the splash
    // (when given) is closed, the user is told, the window waits a second and returns false
    // without being shown; it then never
    // writes the configuration. Otherwise the window is set up from KVConfig.ini, shown, the
    // splash (when given) is closed, and true is returned.
    bool Load(QWidget *splash = nullptr);

    // True once Load completed: only then does closing write KVConfig.ini. A KVConfig.ini that
    // is there but could not be read at start (no permission, a folder, not INI text) is
    // reported then (text 973) and never written by this window: the user's settings are data.
    bool isStarted() const { return m_started; }

    // A request to end the program from outside (a signal, the session manager): the window
    // closes as its close box closes it, writing KVConfig.ini once. During a run, when the
    // close box is refused, the stop flag is set instead and the window closes as soon as the
    // run has given the window back (EnableAll), once the event loop runs again. From the
    // request on, no new run starts and message boxes are not shown: each is answered with its
    // escape button (OK for a box with OK alone, otherwise Cancel or No), as nobody is there to
    // answer. Asking again changes nothing.
    void RequestEnd();
    bool endRequested() const { return m_endRequested; }

    // Layout for the current mode (ListMaximized) and the list's columns rebuilt.
    void ResizeAll();
    // Locks the window during a run (toolbar, frames, list sorting, the close box) and
    // unlocks it afterwards.
    void DisableAll();
    void EnableAll();
    bool closeDisabled() const { return m_state.locked; }

    const WindowState &state() const { return m_state; }
    // Stop was pressed (or an end asked for) since the last command began.
    bool stopRequested() const { return StopRequested.load(); }

    // The user's choices: the window's own data, which its lists, box and options show. The
    // window's operations change them and then what shows them; a tick the user sets in a
    // list is written here as it is set. Saved as they are on close.
    const Choices &choices() const { return m_choices; }

public slots:
    // The window's operations, by the names of its design (what its buttons, menus and keys
    // run; tests run them too).
    // Catalogue operations (also reached from buttons and menus).
    void AddFileType();
    void RemoveType();
    void AddUserFile();
    void RemoveUserFile();
    void AddFolder();
    void RemoveFolder();
    void OpenFolder();
    void OpenDriver();
    // The hover tool-tips, by the row under a point of the list's viewport.
    void HoverFileTypes(const QPoint &viewportPos);
    void HoverFolders(const QPoint &viewportPos);
    void HoverDrivers(const QPoint &viewportPos);
    // ChooseFolder: the dialog, then the local-disk test and the folder checks.
    QString ChooseFolder(const QString &title);
    bool CheckFolder(const QString &path);

    // Settings controls.
    void ClickScanOption(int index);
    void ClickRecycleBin();
    void ClickUserFilesOption(int index);
    // The protected-names box's tool-tip: the current row's text (empty when none is current).
    void showCurrentUserFile();

public:
    // The row under a point of a list's viewport, as the Windows list box reports it: the
    // nearest row below the last one; -1 outside the list or when it has no rows.
    static int RowFromPoint(QListWidget *list, const QPoint &viewportPos);
    // The drive of a row of lstDriver (its mount point).
    QString DriveOfRow(int row) const;
    int DriveTypeOfRow(int row) const;

    const AppValues &values() const { return m_values; }
    MainServices &services() { return m_services; }
    ResultsModel *results() const { return m_results; }

    // The key of each toolbar command (1-9), named in its tool-tip.
    static QKeySequence ToolbarShortcut(int button);
    // Keys that put the palette's chosen swatch on the focused control: as a drop on the
    // control itself, or on its caption (the label that names it; the status line for the
    // results list).
    static QKeySequence ColorToControlShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V); }
    static QKeySequence ColorToCaptionShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T); }
    // Toolbar: every click (closes the palette, clears the stop flag, runs the command).
    void ToolbarClick(int button);
    // Shows a file error's message box over the window; its answer (IDRETRY, IDOK, IDCANCEL).
    int AskFileError(int number);
    // A folder row (or drive) a run does not walk, and why: a message box over the window.
    void ReportRowRefused(const QString &row, const QString &text);
    // A run's question, as a message box over the window (the escape button while it closes).
    int Ask(const Question &question) override;

public slots:
    // Runs (the list, the totals, the search itself). Every run (the searches, the deletions,
    // the browser cache, emptying the trash) does its work on a worker thread of its own
    // (WorkerRun.h) while the window keeps answering; each call returns once its run is over
    // and all it found is shown.
    void ScanSetting();
    bool ResetFileIcons();
    void StartScanDriver(const RunRequest &request);
    void StartScanFolder(const RunRequest &request);
    void AddFoundFile(const FoundFile &file);
    // Deletion of the listed files, the removal of duplicate rows and of sub-folders.
    void DeleteFiles();
    void RemoveDuplicates();
    void DeleteSubfolders(const QByteArray &folder, std::vector<PartlyTrashed> &partlyTrashed);
    // Tells which folders went to the trash as a whole copy while part of them stayed.
    void ReportPartlyTrashed(const std::vector<PartlyTrashed> &partlyTrashed);
    // The trash picture and count; the two trash buttons.
    qint64 QueryRecycleBin();
    void EmptyRecycleBinClicked();
    void ViewRecycleBinClicked();
    // The results list's own commands.
    void OpenFile();
    void ShowFileProperties();
    void RemoveFiles();
    // Writes every row of the list, in its order, to a CSV file the user chooses (see
    // engine/ResultsCsv.h); says where it went, or why it could not be written.
    void ExportList();
    void LVItemSlected();
    void ListViewMenu();
    void ColumnClick(int column);
    void ItemClick(int row);
    void setSortColumn(int column);
    void setSortOrder(Qt::SortOrder order);

public:
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    bool sortingEnabled() const { return m_sortingEnabled; }
    // The rows of the results list that are selected (0-based, ascending).
    QList<int> selectedRows() const;
    // Selects the row (`add`: keeping the other selected rows) and makes it the focused row.
    void selectRow(int row, bool add = true);

public slots:
    // The browser cache: the search run of the folder frame's first button, the listing
    // (deleting what is not a cookie when asked; returns the bytes listed) and the deletion of
    // the listed entries that the delete command runs while the list holds them. The deletion
    // reports success only when a fresh listing read every store to its end and found nothing.
    void CacheSearchRun();
    double ScanUrlCache(bool deleteFlag);
    void DeleteCacheEntries();

    // Colours: the palette dialog, drops on the window's controls, the 34 saved colours.
    void OpenPalette();
    void ClosePalette();
    // A drop of the dragged swatch on `target` (a control of the window, or a list's viewport).
    void DropColor(QWidget *target);
    void ShowAbout();
    void setListViewMode(int mode);
    // Removes all columns and adds the four file columns.
    void SetColumnHeaders();

public:
    frmColors *palette() const { return m_palette; }
    ColorDragState &dragState() { return m_drag; }
    qint32 colorValue(const QString &key) const { return m_colorValues.value(key); }
    // The view of the results list: 2 list, 3 report.
    int listViewMode() const { return m_viewMode; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void applyStartupGeometry();
    void setTwipsGeometry(QWidget *w, double left, double top, double width, double height);
    // Places a control of a frame by its design rectangle, kept for a change of scale.
    void place(QWidget *w, double left, double top, double width, double height);
    // Sets the scale from the window's font and its captions, and places the controls again.
    void fitScaleToTexts();
    void shareRow(const std::vector<QWidget *> &row);
    struct Placed {
        QWidget *control;
        TwipsRect design;
    };
    std::vector<Placed> m_placed;
    void applyColumnWidths();
    // The width a column of the report view needs: its header and its widest text.
    int columnNeed(int column);
    // Reads the choices from KVConfig.ini and shows them.
    void loadChoices(Config &config);
    // Shows the rows of one list of the choices (its current row cleared).
    void showCheckRows(QListWidget *list, const std::vector<CheckRow> &rows);
    // A tick set in a list, written into the choices.
    void tickChanged(QListWidget *list, std::vector<CheckRow> *rows, QListWidgetItem *item);
    void setCaptionsAndToolTips();
    // A toolbar button's tool-tip (`text` and its key) and accessible name (`text`).
    void setToolbarTip(int button, const QString &text);
    // The Menu key or Shift+F10 on a list: its context menu at its current row.
    bool listMenuKey(QObject *watched, QEvent *event);
    void buildKeyboard();
    // Accessible names of the controls that show no text of their own.
    void nameControls();
    bool followToolTip(QObject *watched, QEvent *event);
    // The keyboard's drop of the chosen swatch: on the focused control, or on its caption.
    void DropColorOnFocus(bool caption);
    void checkTempDocFiles();
    void SaveAll();
    void ApplySavedColors(Config &c);
    void SaveColors(Config &c);
    void setColorKey(const QString &key, qint32 value);
    void buildColorTargets();
    struct DropTarget {
        QWidget *control;      // takes the colour
        QObject *eventSource;  // where its drops arrive
        const char *textKey;   // null: no text colour
        const char *backKey;   // null: no background
        bool listView;
    };
    std::vector<DropTarget> m_dropTargets;
    QWidget *colorWidgetOf(const QString &key) const;
    bool colorDropEvent(QObject *watched, QEvent *event);
    void listMouseUp(QListWidget *list, Qt::MouseButton button, const QPoint &globalPos);
    void buildRuns();
    void buildResultsList();
    bool resultsKeyPress(QObject *watched, QEvent *event);
    void applySort();
    // Selects the whole row without moving the focused row.
    void markRowSelected(int row, bool add);
    // Sets every action's enabled state (and the list menu's file commands' visibility) from
    // m_state: the one place that does.
    void updateActions();
    // A run takes the window: everything locked but Stop.
    void lockForRun();
    bool listHoldsFiles() const { return m_state.rows == ListRows::Files; }
    bool listHoldsCache() const { return m_state.rows == ListRows::CacheEntries; }
    void fitListColumns();
    // The widest name (the list view's font) and size text (the report view's) among the
    // list's first kMeasuredRows rows, measured as rows are added, so that fitting the
    // columns at a run's end measures no row again. `rows` is how many are measured, -1 after
    // rows went away (all measured again when next asked for).
    static constexpr int kMeasuredRows = 20000;
    struct RowMeasure {
        int rows = 0;
        int name = 0;
        double size = 0;
    };
    RowMeasure m_measure;
    void measureRows(int first, int last);
    const RowMeasure &rowMeasure();
    // The end of a drive (1) or folder (2) search: status line, caption and message; `size`
    // empty when the search did not run.
    void reportRunEnd(int button, const QString &size);
    // A confirmed drive (1) or folder (2) search: prepare, run, report. `reasons`: the table
    // the request's pattern reasons index.
    void runSearch(int button, const RunRequest &request, const ListReasons &reasons);
    QString iconKeyFor(const QByteArray &path, const QByteArray &name, quint64 size, QIcon *icon);
    // The picture of a file row: its index in the results list's icon store (added when new).
    int iconIndexFor(const QByteArray &path, const QByteArray &name, quint64 size);
    struct MimeKey;
    // What the name alone says of a file's type (an invalid type: nothing), cached.
    const MimeKey &mimeKeyByName(const QByteArray &name);
    // What the runs need of the system, and a run's request from the choices (the pattern
    // reasons added to `reasons`).
    RunSystem runSystem() const;
    RunRequest runRequest(RunRequest::Kind kind, ListReasons &reasons) const;
    // Once a search is over: how many folders could not be read, with the first and its
    // file-error text (nothing when every folder was read).
    void reportUnreadableFolders(const RunTotals &totals);
    RunTotals m_searchTotals; // of the last search
public:
    // Twips to the window's pixels and back, at the scale its font gives.
    double twips(double px) const;
    int px(double twips) const;
    double twipsPerPixel() const { return m_twipsPerPixel; }

private:
    double innerWidthTwips() const;
    double innerHeightTwips() const;
    int msg(const QString &text, int icon, int buttons);

    WindowState m_state;
    // Set by Stop (and by an end request), read by the run's worker at its fixed points.
    std::atomic<bool> StopRequested{false};
    friend class WindowSearchHost; // the window's own host of a search run
    ProgressStrip *progress() const { return picProgress; }

    // Controls, named as in the design (and found by these object names: see buildControls).
    QToolBar *Toolbar1 = nullptr;
    QAction *ToolbarButton[10] = {}; // 1..9
    QFrame *fraList = nullptr;
    QFrame *fraDriverType = nullptr;
    QFrame *fraDelete = nullptr;
    ProgressStrip *picProgress = nullptr;
    QStackedWidget *ListView1 = nullptr;
    QTreeView *ListView1Report = nullptr;
    QListView *ListView1List = nullptr;
    QLabel *lblDrivers = nullptr, *lblFileTypes = nullptr, *lblEditType = nullptr;
    QListWidget *lstDriver = nullptr, *lstFileTypes = nullptr, *lstFolders = nullptr;
    QLineEdit *txtEditType = nullptr, *txtUserFiles = nullptr;
    QPushButton *cmdEditType[2] = {};
    QLabel *lblFolders = nullptr, *lblUserFiles = nullptr;
    QPushButton *cmdEditDir[3] = {};
    QComboBox *cboUserFiles = nullptr;
    QPushButton *cmdUserFiles[2] = {};
    QRadioButton *optUserFiles[2] = {};
    QRadioButton *optScanOption[2] = {};
    QCheckBox *chkRecycleBin = nullptr;
    QLabel *imgRecycleBin = nullptr;
    QPushButton *cmdRecycle[2] = {};
    QMenu *mnuTypeList = nullptr, *mnuFolderList = nullptr, *mnuDriverList = nullptr, *mnuListView = nullptr;
    QAction *mnuRemoveType = nullptr, *mnuRemoveFolder = nullptr, *mnuOpenFolder = nullptr,
            *mnuOpenDriver = nullptr;
    QAction *mnuReport = nullptr, *mnuList = nullptr, *mnuSortByName = nullptr, *mnuSortByPath = nullptr,
            *mnuSortBySize = nullptr, *mnuSortByDate = nullptr, *mnuAscending = nullptr,
            *mnuDescending = nullptr, *mnuOpenFile = nullptr, *mnuFileProperty = nullptr, *mnuRemove = nullptr;
    QAction *mnuExport = nullptr; // the list's rows to a CSV file


    const AppValues &m_values;
    MainServices m_services;
    ProfileFile m_profile;
    bool m_configUnreadable = false; // KVConfig.ini could not be read at start: never written
    ResultsModel *m_results = nullptr;
    Choices m_choices;                 // the rows of lstDriver, lstFileTypes, lstFolders, cboUserFiles, the options
    std::vector<MountEntry> m_mounts;  // the mount table read at start-up
    bool m_started = false;
    QObject *m_releaseToList = nullptr; // a list viewport receiving a mouse release we handed on
    // A run's worker is at work: the close box is refused and no other run starts.
    bool m_runActive = false;
    // The listed files (or the folders that hold them) are being deleted: the window opens
    // none of them (to read its type) meanwhile.
    bool m_deletingListed = false;
    // Runs `work` on a worker thread (RunOnWorker) while the window keeps answering.
    void runOnWorker(const std::function<void()> &work);
    bool m_endRequested = false;
    void closeForEnd();
    bool m_sortingEnabled = true;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_viewMode = 2;
    double m_twipsPerPixel = 15; // from the window's font and its captions
    QSize m_innerSize;
    ColorDragState m_drag;
    QPointer<frmColors> m_palette;
    QHash<QString, qint32> m_colorValues;
    CacheListing m_cache; // the last browser-cache listing: what the cache rows stand for
    struct MimeKey {
        QMimeType type; // invalid: the name says nothing
        QString key;    // the type name in small letters
        bool program = false, shortcut = false;
    };
    QHash<QByteArray, MimeKey> m_mimeByName; // by name ending, for the list's pictures
    QHash<QString, MimeKey> m_mimeByType; // by type, for names that say nothing
};

} // namespace ruzadi
