// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/frmMain.h"

#include "core/Choices.h"

#include "mainwindow/Geometry.h"
#include "mainwindow/ProgressStrip.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLock.h"
#include "platform/widgets/TextFit.h"
#include "platform/Twips.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "settings/Catalogues.h"
#include "settings/Config.h"
#include "common/GeneralUse.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace ruzadi {

namespace {
// The design: frames and controls in twips (left, top, width, height).
constexpr double kToolbarHeight = 600;
constexpr TwipsRect kFraList{120, 600, 5925, 3645};
constexpr TwipsRect kFraDriverType{6150, 600, 2565, 3645};
constexpr TwipsRect kFraDelete{120, 4260, 8616, 2055};
constexpr TwipsRect kPicProgress{60, 150, 0, 255};
constexpr double kListViewLeft = 30;
} // namespace

frmMain::frmMain(const AppValues &values, MainServices services, QWidget *parent)
    : QMainWindow(parent), m_values(values), m_services(std::move(services)),
      m_profile(values.ConfigFile)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(m_values.title);
    setWindowIcon(AppIcon());
    // Fixed single border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The window keeps the desktop's font; the design is scaled to it.
    m_twipsPerPixel = TwipsPerPixelForFont(FontPixels(font(), this));
    m_results = new ResultsModel(this);
    connect(m_results, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { measureRows(first, last); });
    connect(m_results, &QAbstractItemModel::rowsRemoved, this, [this] { m_measure.rows = -1; });
    connect(m_results, &QAbstractItemModel::dataChanged, this, [this] { m_measure.rows = -1; });
    connect(m_results, &QAbstractItemModel::modelReset, this,
            [this] { m_measure = m_results->size() == 0 ? RowMeasure() : RowMeasure{-1, 0, 0}; });
    buildControls();
    buildMenus();
    setCaptionsAndToolTips();
    fitScaleToTexts();
    buildRuns();
    buildResultsList();
    buildColorTargets();
    buildKeyboard();
}

frmMain::~frmMain() = default;

double frmMain::twips(double p) const { return p * m_twipsPerPixel; }
int frmMain::px(double t) const { return int(std::lround(t / m_twipsPerPixel)); }

void frmMain::setTwipsGeometry(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void frmMain::place(QWidget *w, double left, double top, double width, double height)
{
    m_placed.push_back({w, TwipsRect{left, top, width, height}});
    setTwipsGeometry(w, left, top, width, height);
}

void frmMain::shareRow(const std::vector<QWidget *> &row)
{
    // Buttons side by side share their row's width: when one caption is too long for its
    // button and the others can spare the room, each gets what its caption needs and the rest
    // is shared out evenly; the row keeps its place, width and gaps.
    std::vector<Placed *> cells;
    for (QWidget *w : row)
        for (Placed &p : m_placed)
            if (p.control == w) cells.push_back(&p);
    if (cells.size() < 2) return;
    const double left = cells.front()->design.left;
    const double right = cells.back()->design.left + cells.back()->design.width;
    double gaps = 0, needs = 0;
    bool tooLong = false;
    std::vector<double> need;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) gaps += cells[i]->design.left - (cells[i - 1]->design.left + cells[i - 1]->design.width);
        auto *b = qobject_cast<QAbstractButton *>(cells[i]->control);
        const QFontMetricsF fm(b->font(), b);
        const double chrome = b->width() - TextRoomWidth(b);
        const double px = std::ceil(fm.horizontalAdvance(b->text())) + 2 + chrome; // a pixel of rounding each side
        need.push_back(twips(px));
        needs += need.back();
        tooLong = tooLong || need.back() > cells[i]->design.width;
    }
    const double spare = right - left - gaps - needs;
    if (!tooLong || spare < 0) return; // all fit, or the scale must grow instead
    double x = left;
    for (size_t i = 0; i < cells.size(); ++i) {
        const double gap = i + 1 < cells.size() ? cells[i + 1]->design.left - (cells[i]->design.left + cells[i]->design.width) : 0;
        cells[i]->design.left = x;
        cells[i]->design.width = need[i] + spare / double(cells.size());
        x += cells[i]->design.width + gap;
    }
}

void frmMain::fitScaleToTexts()
{
    // The scale the font gives, raised until every caption fits its control whole: a font
    // whose letters run wider than the design font's gets a larger window, in proportion.
    // Captions that change later are measured too.
    const QHash<QWidget *, QStringList> later = {
        {optScanOption[0], {Str(223)}}, {optScanOption[1], {Str(225)}}, {chkRecycleBin, {Str(109)}}};
    shareRow({cmdEditDir[0], cmdEditDir[1], cmdEditDir[2]});
    ScaleFit fit(kDesignTwipsPerPixel / m_twipsPerPixel);
    for (const Placed &p : m_placed) {
        QStringList texts = later.value(p.control);
        if (auto *l = qobject_cast<QLabel *>(p.control)) texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(p.control)) texts << b->text();
        fit.need(p.control, p.design.width, p.design.height, texts);
    }
    // The status line shows one line of text in the strip.
    fit.need(picProgress->lblStatus(), kDesignTwipsPerPixel * 1000, kPicProgress.height, {Str(199)});
    m_twipsPerPixel = kDesignTwipsPerPixel / fit.scale();
    for (const Placed &p : m_placed) setTwipsGeometry(p.control, p.design.left, p.design.top, p.design.width, p.design.height);
    // The trash picture grows with the window, as the toolbar's pictures do.
    imgRecycleBin->setScaledContents(true);
    imgRecycleBin->setFixedSize(px(480), px(480));
    imgRecycleBin->move(px(6300), px(1180));
    Toolbar1->setIconSize(QSize(px(480), px(480)));
    Toolbar1->setFixedHeight(px(kToolbarHeight));
}

QKeySequence frmMain::ToolbarShortcut(int button)
{
    // The desktop's habits where it has one (help, stop, quit, find); none of them is a key
    // that a text box or the combo box takes for itself.
    switch (button) {
    case 1: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case 2: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    case 3: return QKeySequence(Qt::CTRL | Qt::Key_D);
    case 4: return QKeySequence(Qt::Key_Escape);
    case 5: return QKeySequence(Qt::Key_F11);
    case 6: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    case 7: return QKeySequence(Qt::Key_F1);
    case 8: return QKeySequence(Qt::SHIFT | Qt::Key_F1);
    case 9: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    default: return QKeySequence();
    }
}

void frmMain::setToolbarTip(int button, const QString &text)
{
    QAction *a = ToolbarButton[button];
    a->setToolTip(text + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + u')');
    // A screen reader names the button by what it does; its shortcut it learns from the action.
    if (QWidget *b = Toolbar1->widgetForAction(a)) {
        b->setAccessibleName(text);
        b->setAccessibleDescription(a->toolTip());
    }
}

int frmMain::msg(const QString &text, int icon, int buttons)
{
    if (m_endRequested) { // nobody is there to answer: the escape button
        switch (MsgButtons(buttons)) {
        case MsgButtons::Ok: return IDOK;
        case MsgButtons::YesNo: return IDNO;
        default: return IDCANCEL;
        }
    }
    if (!m_services.messages) return IDOK;
    return m_services.messages->show(this, text, MsgIcon(icon), MsgButtons(buttons), m_values.title);
}

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(px(480), px(480)));
    Toolbar1->setFixedHeight(px(kToolbarHeight));
    Toolbar1->toggleViewAction()->setEnabled(false);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (int i = 1; i <= 9; ++i) {
        ToolbarButton[i] = Toolbar1->addAction(ToolbarIcon(i), QString());
        ToolbarButton[i]->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i));
        ToolbarButton[i]->setShortcut(ToolbarShortcut(i));
        ToolbarButton[i]->setShortcutContext(Qt::WindowShortcut);
    }

    auto frame = [&](const char *name) {
        auto *f = new QFrame(central);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    // Frame tops are relative to the area below the toolbar.
    fraList = frame("fraList");
    fraDriverType = frame("fraDriverType");
    fraDelete = frame("fraDelete");

    picProgress = new ProgressStrip(fraList);
    ListView1 = new QStackedWidget(fraList);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1List = new QListView(ListView1);
    ListView1List->setObjectName(QStringLiteral("ListView1_List"));
    ListView1List->setModel(m_results);
    ListView1List->setViewMode(QListView::ListMode);
    ListView1List->setFlow(QListView::TopToBottom);
    ListView1List->setWrapping(true);
    ListView1List->setResizeMode(QListView::Adjust);
    ListView1List->setUniformItemSizes(true);
    ListView1List->setIconSize(QSize(16, 16));
    // A row is selected as a whole in either view, so that switching views keeps it selected.
    ListView1List->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1Report = new QTreeView(ListView1);
    ListView1Report->setObjectName(QStringLiteral("ListView1_Report"));
    ListView1Report->setModel(m_results);
    ListView1Report->setSelectionModel(ListView1List->selectionModel());
    ListView1Report->setRootIsDecorated(false);
    ListView1Report->setUniformRowHeights(true);
    ListView1Report->setAllColumnsShowFocus(true);
    ListView1Report->header()->setStretchLastSection(false);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(ListView1List),
                                 static_cast<QAbstractItemView *>(ListView1Report)}) {
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers); // never edited in place
        v->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    ListView1->addWidget(ListView1List);
    ListView1->addWidget(ListView1Report);

    // The drive and file-type frame.
    auto label = [](QWidget *parent, const char *name) {
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto checkList = [](QWidget *parent, const char *name) {
        auto *l = new QListWidget(parent);
        l->setObjectName(QLatin1String(name));
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->viewport()->setMouseTracking(true);
        return l;
    };
    auto button = [](QWidget *parent, const QString &name) {
        auto *b = new QPushButton(parent);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    lblDrivers = label(fraDriverType, "lblDrivers");
    lstDriver = checkList(fraDriverType, "lstDriver");
    lblFileTypes = label(fraDriverType, "lblFileTypes");
    lstFileTypes = checkList(fraDriverType, "lstFileTypes");
    lblEditType = label(fraDriverType, "lblEditType");
    txtEditType = new QLineEdit(fraDriverType);
    txtEditType->setObjectName(QStringLiteral("txtEditType"));
    for (int i = 0; i < 2; ++i) cmdEditType[i] = button(fraDriverType, QStringLiteral("cmdEditType(%1)").arg(i));

    // The deletion frame.
    lblFolders = label(fraDelete, "lblFolders");
    lstFolders = checkList(fraDelete, "lstFolders");
    for (int i = 0; i < 3; ++i) {
        cmdEditDir[i] = button(fraDelete, QStringLiteral("cmdEditDir(%1)").arg(i));
        // These three are drawn a point smaller than the window's font, as designed.
        cmdEditDir[i]->setFont(ScaledFont(font(), 8.0 / 9.0));
    }
    lblUserFiles = label(fraDelete, "lblUserFiles");
    cboUserFiles = new QComboBox(fraDelete);
    cboUserFiles->setObjectName(QStringLiteral("cboUserFiles"));
    txtUserFiles = new QLineEdit(fraDelete);
    txtUserFiles->setObjectName(QStringLiteral("txtUserFiles"));
    for (int i = 0; i < 2; ++i) cmdUserFiles[i] = button(fraDelete, QStringLiteral("cmdUserFiles(%1)").arg(i));
    auto *userGroup = new QButtonGroup(this);
    auto *scanGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optUserFiles[i] = new QRadioButton(fraDelete);
        optUserFiles[i]->setObjectName(QStringLiteral("optUserFiles(%1)").arg(i));
        userGroup->addButton(optUserFiles[i], i);
        optScanOption[i] = new QRadioButton(fraDelete);
        optScanOption[i]->setObjectName(QStringLiteral("optScanOption(%1)").arg(i));
        scanGroup->addButton(optScanOption[i], i);
    }
    optUserFiles[0]->setChecked(true);
    optScanOption[0]->setChecked(true);
    chkRecycleBin = new QCheckBox(fraDelete);
    chkRecycleBin->setObjectName(QStringLiteral("chkRecycleBin"));
    imgRecycleBin = new QLabel(fraDelete);
    imgRecycleBin->setObjectName(QStringLiteral("imgRecycleBin"));
    imgRecycleBin->setFixedSize(32, 32);
    for (int i = 0; i < 2; ++i) cmdRecycle[i] = button(fraDelete, QStringLiteral("cmdRecycle(%1)").arg(i));

    // Geometry inside the frames (twips).
    place(lblDrivers, 100, 150, 2365, 240);
    place(lstDriver, 100, 390, 2365, 690);
    place(lblFileTypes, 100, 1130, 2365, 240);
    place(lstFileTypes, 100, 1370, 2365, 1320);
    place(lblEditType, 100, 2730, 2365, 240);
    place(txtEditType, 100, 2975, 2365, 300);
    place(cmdEditType[0], 100, 3310, 1150, 300);
    place(cmdEditType[1], 1315, 3310, 1150, 300);

    place(lblFolders, 120, 120, 3400, 240);
    place(lstFolders, 120, 375, 3400, 1110);
    for (int i = 0; i < 3; ++i) place(cmdEditDir[i], 120 + i * 1140, 1560, 1100, 360);
    place(lblUserFiles, 3660, 120, 2480, 240);
    place(cboUserFiles, 3660, 375, 2480, 330);
    place(txtUserFiles, 3660, 760, 2480, 300);
    place(cmdUserFiles[0], 3660, 1110, 1200, 330);
    place(cmdUserFiles[1], 4940, 1110, 1200, 330);
    place(optUserFiles[0], 3660, 1500, 2480, 240);
    place(optUserFiles[1], 3660, 1740, 2480, 240);
    place(optScanOption[0], 6260, 120, 2280, 260);
    place(optScanOption[1], 6260, 400, 2280, 260);
    place(chkRecycleBin, 6260, 700, 2280, 260);
    imgRecycleBin->move(px(6300), px(1180));
    place(cmdRecycle[0], 6900, 1180, 780, 360);
    place(cmdRecycle[1], 7740, 1180, 780, 360);

    // Enter in a text box moves on to the next control.
    connect(txtEditType, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(txtUserFiles, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    connect(cmdEditType[0], &QPushButton::clicked, this, &frmMain::AddFileType);
    connect(cmdEditType[1], &QPushButton::clicked, this, [this] {
        RemoveType();
        txtEditType->clear();
    });
    connect(cmdUserFiles[0], &QPushButton::clicked, this, &frmMain::AddUserFile);
    connect(cmdUserFiles[1], &QPushButton::clicked, this, &frmMain::RemoveUserFile);
    // The tool-tip names the current row (empty when there is none), whatever made it current:
    // a click, an addition, a refused duplicate or a removal.
    connect(cboUserFiles, &QComboBox::activated, this, &frmMain::showCurrentUserFile);
    connect(cmdEditDir[1], &QPushButton::clicked, this, &frmMain::AddFolder);
    connect(cmdEditDir[2], &QPushButton::clicked, this, &frmMain::RemoveFolder);
    connect(scanGroup, &QButtonGroup::idClicked, this, &frmMain::ClickScanOption);
    connect(userGroup, &QButtonGroup::idClicked, this, &frmMain::ClickUserFilesOption);
    connect(chkRecycleBin, &QCheckBox::clicked, this, &frmMain::ClickRecycleBin);

    for (QListWidget *l : {lstDriver, lstFileTypes, lstFolders}) l->viewport()->installEventFilter(this);
    // A tick the user sets (mouse, Space) goes into the choices at once.
    connect(lstDriver, &QListWidget::itemChanged, this, [this](QListWidgetItem *i) { tickChanged(lstDriver, nullptr, i); });
    connect(lstFileTypes, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *i) { tickChanged(lstFileTypes, &m_choices.fileTypes, i); });
    connect(lstFolders, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *i) { tickChanged(lstFolders, &m_choices.folders, i); });
}

void frmMain::buildMenus()
{
    auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [](QMenu *m, const char *name) {
        QAction *a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuTypeList = menu("mnuTypeList");
    mnuRemoveType = item(mnuTypeList, "mnuRemoveType");
    mnuFolderList = menu("mnuFolderList");
    mnuRemoveFolder = item(mnuFolderList, "mnuRemoveFolder");
    mnuOpenFolder = item(mnuFolderList, "mnuOpenFolder");
    mnuDriverList = menu("mnuDriverList");
    mnuOpenDriver = item(mnuDriverList, "mnuOpenDriver");
    mnuListView = menu("mnuListView");
    mnuReport = item(mnuListView, "mnuReport");
    mnuList = item(mnuListView, "mnuList");
    mnuListView->addSeparator()->setObjectName(QStringLiteral("mnuDivider1"));
    mnuSortByName = item(mnuListView, "mnuSortByName");
    mnuSortByPath = item(mnuListView, "mnuSortByPath");
    mnuSortBySize = item(mnuListView, "mnuSortBySize");
    mnuSortByDate = item(mnuListView, "mnuSortByDate");
    mnuAscending = item(mnuListView, "mnuAscending");
    mnuDescending = item(mnuListView, "mnuDescending");
    mnuListView->addSeparator()->setObjectName(QStringLiteral("mnuDivider2"));
    mnuOpenFile = item(mnuListView, "mnuOpenFile");
    mnuFileProperty = item(mnuListView, "mnuFileProperty");
    mnuRemove = item(mnuListView, "mnuRemove");

    connect(mnuRemoveType, &QAction::triggered, this, &frmMain::RemoveType);
    connect(mnuRemoveFolder, &QAction::triggered, this, &frmMain::RemoveFolder);
    connect(mnuOpenFolder, &QAction::triggered, this, &frmMain::OpenFolder);
    connect(mnuOpenDriver, &QAction::triggered, this, &frmMain::OpenDriver);
}

void frmMain::setListViewMode(int mode)
{
    m_viewMode = mode == 3 ? 3 : 2;
    ListView1->setCurrentWidget(m_viewMode == 3 ? static_cast<QWidget *>(ListView1Report)
                                                : static_cast<QWidget *>(ListView1List));
}

double frmMain::innerWidthTwips() const { return twips(m_innerSize.width()); }
double frmMain::innerHeightTwips() const { return twips(m_innerSize.height()); }

void frmMain::applyStartupGeometry()
{
    const StartupGeometry g = ComputeStartupGeometry(kToolbarHeight, kFraDriverType.width, kFraDriverType.height,
                                                     kFraList.width, kFraList.height, kFraDelete.height);
    // Tops inside the central area, which starts below the toolbar.
    const double below = kToolbarHeight;
    setTwipsGeometry(fraDriverType, kFraDriverType.left, g.fraDriverTypeTop - below, kFraDriverType.width,
                     kFraDriverType.height);
    setTwipsGeometry(fraList, kFraList.left, g.fraListTop - below, kFraList.width, g.fraListHeight);
    setTwipsGeometry(fraDelete, kFraDelete.left, g.fraDeleteTop - below, kFraDelete.width, kFraDelete.height);
    lstFolders->setFixedHeight(px(g.lstFoldersHeight));
    lstDriver->setFixedHeight(px(g.lstDriverHeight));
    lstFileTypes->setFixedHeight(px(g.lstFileTypesHeight));
    m_innerSize = QSize(px(g.windowWidth - kBorderWidthTwips), px(g.windowHeight - kBorderHeightTwips));
    setFixedSize(m_innerSize);
}

int frmMain::columnNeed(int column)
{
    // The header's text in the room the style leaves it (beside the sort arrow when the column
    // is the sorted one), and the widest text the column shows with the style's margins.
    QHeaderView *h = ListView1Report->header();
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.state |= QStyle::State_Horizontal;
    opt.rect = QRect(0, 0, 1000, h->sizeHint().height());
    opt.section = column;
    opt.sortIndicator = h->isSortIndicatorShown() && h->sortIndicatorSection() == column ? QStyleOptionHeader::SortDown
                                                                                         : QStyleOptionHeader::None;
    const int headerChrome = 1000 - h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h).width();
    const QFontMetricsF hm(h->font(), h);
    int need = int(std::ceil(hm.horizontalAdvance(m_results->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()))) + headerChrome + 1;
    const QFontMetricsF fm(ListView1Report->font(), ListView1Report);
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1Report) + 1) + 1;
    double widest = 0;
    if (column == ResultsModel::ColSize) {
        // Sizes up to some gigabytes at least, so that a run's new rows fit as they come.
        widest = qMax(fm.horizontalAdvance(ResultsModel::SizeText(9999999999.0, 13)), rowMeasure().size);
    } else if (column == ResultsModel::ColDate) {
        // Every date has the same pattern; the widest digit stands for all of them.
        QChar wide = u'0';
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(wide)) wide = QChar(d);
        widest = fm.horizontalAdvance(QStringLiteral("0000/00/00 00:00").replace(u'0', wide));
    }
    if (widest > 0) need = qMax(need, int(std::ceil(widest)) + margin);
    return need;
}

void frmMain::applyColumnWidths()
{
    const int n = m_results->columnCountSet();
    QHeaderView *h = ListView1Report->header();
    if (n == 1) {
        h->resizeSection(0, int(ListView1->width() * 0.957));
    } else if (n >= 2) {
        // The columns share what the view shows beside a vertical scroll bar. The size and the
        // date take their design shares, or what their texts need when that is more; name
        // and folder share the rest as designed, each at least as wide as its header.
        const int w = ListView1->width() - 2 * ListView1Report->frameWidth()
                      - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1Report);
        const double f[] = {0.24, 0.39, 0.16, 0.2};
        const double total = f[0] + f[1] + f[2] + f[3];
        const int sizeW = qMax(int(w * f[2] / total), columnNeed(2));
        const int dateW = qMax(int(w * f[3] / total), columnNeed(3));
        const int rest = qMax(0, w - sizeW - dateW);
        const int nameW = qMax(int(rest * f[0] / (f[0] + f[1])), columnNeed(0));
        h->resizeSection(0, nameW);
        h->resizeSection(1, qMax(rest - nameW, columnNeed(1)));
        h->resizeSection(2, sizeW);
        h->resizeSection(3, dateW);
    }
}

void frmMain::SetColumnHeaders()
{
    m_results->setColumnTitles({Str(102), Str(103), Str(104) + QStringLiteral("(Bytes)"), Str(105)});
    ListView1Report->header()->setSortIndicatorShown(true);
    applyColumnWidths();
}

void frmMain::ResizeAll()
{
    const double inner = innerHeightTwips();
    if (kToolbarHeight < inner) {
        ToolbarButton[5]->setIcon(ToolbarIcon(m_state.ListMaximized ? 10 : 5));
        setToolbarTip(5, Str(m_state.ListMaximized ? 201 : 200));
        const ListLayout l = ComputeListLayout(m_state.ListMaximized, innerWidthTwips(), inner, kToolbarHeight, kFraList.left,
                                               kFraDriverType.height, kPicProgress.top, kPicProgress.height);
        fraList->resize(px(l.fraListWidth), px(l.fraListHeight));
        if (m_state.ListMaximized) fraList->raise();
        setTwipsGeometry(ListView1, kListViewLeft, l.listTop, l.listWidth, l.listHeight);
        setTwipsGeometry(picProgress, kPicProgress.left, kPicProgress.top, l.progressWidth, kPicProgress.height);
        fraDelete->setVisible(!m_state.ListMaximized);
        fraDriverType->setVisible(!m_state.ListMaximized);
    }
    const int n = m_results->columnCountSet();
    if (n == 1) m_results->setColumnTitles({Str(184)});
    else if (n >= 2) SetColumnHeaders();
    applyColumnWidths();
}

void frmMain::updateActions()
{
    const bool idle = !m_state.locked;
    for (int i = 1; i <= 9; ++i) ToolbarButton[i]->setEnabled(idle || (i == 4 && m_state.stopOffered));
    for (QFrame *f : {fraList, fraDriverType, fraDelete}) f->setEnabled(idle);
    m_sortingEnabled = idle;
    const bool files = listHoldsFiles();
    for (QAction *a : {mnuSortByName, mnuSortByPath, mnuSortBySize, mnuSortByDate, mnuOpenFile, mnuFileProperty})
        a->setVisible(files);
}

void frmMain::DisableAll()
{
    m_state.locked = true;
    m_state.stopOffered = false;
    updateActions();
}

void frmMain::lockForRun()
{
    m_state.locked = true;
    m_state.stopOffered = true;
    updateActions();
}

void frmMain::EnableAll()
{
    m_state.locked = false;
    m_state.stopOffered = false;
    updateActions();
    applySort();
    fitListColumns();
    ListView1->update();
    // An end was asked for during the run: close once the run has returned.
    if (m_endRequested) QMetaObject::invokeMethod(this, &frmMain::closeForEnd, Qt::QueuedConnection);
}

void frmMain::RequestEnd()
{
    m_endRequested = true;
    StopRequested = true; // a run stops at its next fixed point
    closeForEnd();
}

void frmMain::closeForEnd()
{
    if (!isVisible() && !m_started) return; // closed already
    // A dialog waiting for an answer (a message box, the folder dialog, About) is closed
    // first, as its own close box would; the code that opened it finishes, then we return.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->close();
        QTimer::singleShot(100, this, &frmMain::closeForEnd);
        return;
    }
    if (!m_state.locked) close(); // otherwise EnableAll comes back here
}

void frmMain::fitListColumns()
{
    // The list view shows names in columns as wide as the longest name (measured over the
    // first rows, so that a huge list stays quick).
    const QFontMetrics fm(ListView1List->font());
    const int widest = rowMeasure().name;
    const int iconWidth = ListView1List->iconSize().width();
    ListView1List->setGridSize(QSize(qMin(widest + iconWidth + 16, qMax(200, ListView1->width() - 24)),
                                     qMax(fm.height(), ListView1List->iconSize().height()) + 4));
    // ...and the report view's size column as wide as its widest size.
    applyColumnWidths();
}

void frmMain::measureRows(int first, int last)
{
    if (m_measure.rows != first) { // not the next rows: all measured again when asked for
        if (m_measure.rows < kMeasuredRows) m_measure.rows = -1;
        return;
    }
    const QFontMetrics names(ListView1List->font());
    const QFontMetricsF sizes(ListView1Report->font(), ListView1Report);
    for (int r = first; r <= last && m_measure.rows < kMeasuredRows; ++r, ++m_measure.rows) {
        m_measure.name = qMax(m_measure.name, names.horizontalAdvance(m_results->text(r, ResultsModel::ColName)));
        m_measure.size = qMax(m_measure.size, sizes.horizontalAdvance(m_results->text(r, ResultsModel::ColSize)));
    }
}

const frmMain::RowMeasure &frmMain::rowMeasure()
{
    if (m_measure.rows < 0) {
        m_measure = RowMeasure();
        measureRows(0, m_results->size() - 1);
    }
    return m_measure;
}

bool frmMain::Load(QWidget *splash)
{
    // 1. One running copy only.
    setWindowTitle(m_values.title);
    if (m_services.instanceLock && !m_services.instanceLock->tryAcquire()) {
        // The splash goes first: it stays on top, and the notice stands where it was.
        if (splash) splash->close();
        msg(m_values.title + u' ' + Str(101), int(MsgIcon::Warning), int(MsgButtons::Ok));
        if (m_services.wait) m_services.wait(1.0);
        return false;
    }
    // 2-6. Frames, the results list and its columns.
    applyStartupGeometry();
    setListViewMode(2);
    ResizeAll();
    SetColumnHeaders();
    ListView1->setToolTip(Str(106));
    m_sortingEnabled = true;

    // 7-11. The catalogues and the settings, from KVConfig.ini.
    m_profile.reload();
    if (const int why = Config::ReadFailureTextId(m_profile)) {
        // The window starts with the defaults and leaves the file as it is.
        m_configUnreadable = true;
        msg(Str(973).arg(m_profile.path(), Str(why)), int(MsgIcon::Warning), int(MsgButtons::Ok));
    }
    Config config(m_profile);
    loadChoices(config);

    // 12. The saved colours.
    ApplySavedColors(config);

    // 13-16. Tool-tips, captions and menu texts.
    setCaptionsAndToolTips();

    // 17-18. Recycle bin picture and the progress strip.
    QueryRecycleBin();
    picProgress->ProgressStartAndStop();

    // 19-20. Show the window centred and close the splash.
    if (QScreen *s = screen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - width()) / 2, a.top() + (a.height() - height()) / 2);
    }
    show();
    if (splash) splash->close();
    m_started = true;

    // 21. The compound-document file that appeared while the program started.
    checkTempDocFiles();
    return true;
}

namespace {
QListWidgetItem *addCheckRow(QListWidget *list, const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}
} // namespace

void frmMain::loadChoices(Config &config)
{
    if (m_services.mounts) {
        m_mounts = m_services.mounts->mounts();
        m_choices = LoadChoices(config, m_values.folders, m_mounts, m_services.mounts->devices());
    } else {
        m_choices = LoadChoices(config, m_values.folders, {}, SysBlockDevices()); // no mount table: no drive rows
    }
    // The lists show the rows; a tick set there is written back by tickChanged.
    lstDriver->clear();
    for (const DriveRow &d : m_choices.drives) addCheckRow(lstDriver, d.text, d.checked);
    lstDriver->setCurrentRow(-1);
    showCheckRows(lstFileTypes, m_choices.fileTypes);
    showCheckRows(lstFolders, m_choices.folders);
    cboUserFiles->clear();
    cboUserFiles->addItems(m_choices.userFiles);
    cboUserFiles->setCurrentIndex(cboUserFiles->count() > 0 ? 0 : -1);
    optScanOption[m_choices.scanOption]->setChecked(true);
    chkRecycleBin->setChecked(m_choices.recycleBin);
    chkRecycleBin->setText(Str(109));
    chkRecycleBin->setToolTip(Str(m_choices.recycleBin ? 110 : 108));
    optUserFiles[m_choices.tempOnly]->setChecked(true);
}

void frmMain::showCheckRows(QListWidget *list, const std::vector<CheckRow> &rows)
{
    list->clear();
    for (const CheckRow &r : rows) addCheckRow(list, r.text, r.checked);
    list->setCurrentRow(-1);
}

void frmMain::tickChanged(QListWidget *list, std::vector<CheckRow> *rows, QListWidgetItem *item)
{
    const int row = list->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    if (row < 0) return;
    if (rows) {
        if (size_t(row) < rows->size()) (*rows)[size_t(row)].checked = checked;
    } else if (size_t(row) < m_choices.drives.size()) {
        m_choices.drives[size_t(row)].checked = checked;
    }
}

QString frmMain::DriveOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_choices.drives.size() ? m_choices.drives[size_t(row)].mountPoint : QString();
}

int frmMain::DriveTypeOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_choices.drives.size() ? m_choices.drives[size_t(row)].type : DRIVE_UNKNOWN;
}

void frmMain::setCaptionsAndToolTips()
{
    const int tips[] = {0, 111, 112, 113, 114, 115, 116, 117, 118, 282};
    for (int i = 1; i <= 9; ++i) setToolbarTip(i, Str(tips[i]));

    lblDrivers->setText(Str(119));
    lblFileTypes->setText(Str(120));
    lblEditType->setText(Str(121));
    txtEditType->setToolTip(Str(122));
    cmdEditType[0]->setText(Str(123));
    cmdEditType[0]->setToolTip(Str(124));
    cmdEditType[1]->setText(Str(125));
    cmdEditType[1]->setToolTip(Str(126));
    lblFolders->setText(Str(127));
    cmdEditDir[0]->setText(Str(128));
    // The browser's cache folder, when there is one, then what the button does.
    const QString cacheDir = m_values.folders.InternetCacheDir;
    cmdEditDir[0]->setToolTip(cacheDir.isEmpty() ? Str(129) : cacheDir + u' ' + Str(129));
    cmdEditDir[1]->setText(Str(130));
    cmdEditDir[1]->setToolTip(Str(131));
    cmdEditDir[2]->setText(Str(132));
    cmdEditDir[2]->setToolTip(Str(133));
    lblUserFiles->setText(Str(134));
    optUserFiles[0]->setText(Str(135));
    optUserFiles[0]->setToolTip(Str(137));
    optUserFiles[1]->setText(Str(136));
    optUserFiles[1]->setToolTip(Str(138));
    txtUserFiles->setToolTip(Str(139));
    cboUserFiles->setToolTip(Str(140));
    cmdUserFiles[0]->setText(Str(123));
    cmdUserFiles[0]->setToolTip(Str(141));
    cmdUserFiles[1]->setText(Str(125));
    cmdUserFiles[1]->setToolTip(Str(142));
    optScanOption[0]->setText(Str(143));
    optScanOption[0]->setToolTip(Str(144));
    optScanOption[1]->setText(Str(145));
    optScanOption[1]->setToolTip(Str(146));
    cmdRecycle[0]->setText(Str(147));
    cmdRecycle[0]->setToolTip(Str(148));
    cmdRecycle[1]->setText(Str(283));
    cmdRecycle[1]->setToolTip(Str(149));

    const std::pair<QAction *, int> menus[] = {
        {mnuReport, 150}, {mnuList, 151}, {mnuSortByName, 152}, {mnuSortByPath, 153}, {mnuSortBySize, 154},
        {mnuSortByDate, 155}, {mnuAscending, 156}, {mnuDescending, 157}, {mnuOpenFile, 158},
        {mnuFileProperty, 159}, {mnuRemove, 160}, {mnuRemoveType, 161}, {mnuRemoveFolder, 161},
        {mnuOpenFolder, 162}, {mnuOpenDriver, 163}};
    for (const auto &m : menus) m.first->setText(Str(m.second));
    nameControls();
}

void frmMain::checkTempDocFiles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_state.FixedProtectedNames = StartupFixedProtectedNames(m_values.folders.TempDir, m_values.StartupTempFiles);
    QApplication::restoreOverrideCursor();
}

void frmMain::SaveAll()
{
    // Other programs (or the user) may have changed the file since start-up: start from what
    // is on disk now, rewrite our sections, and replace the file once. A file that could not
    // be read, at start or now, is left as it is (save() refuses the latter by itself).
    if (m_configUnreadable) return;
    m_profile.reload();
    Config c(m_profile);
    SaveChoices(c, m_choices);
    SaveColors(c);
    m_profile.save();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_state.locked || m_runActive) { // a run's worker still uses what the window holds
        event->ignore();
        return;
    }
    if (m_started) {
        m_state.FixedProtectedNames.clear();
        SaveAll();
        m_started = false;
    }
    ClosePalette(); // it writes its own colours as it closes
    event->accept();
}

} // namespace ruzadi
