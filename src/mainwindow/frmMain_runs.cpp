// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the main window: the toolbar's commands, the drive and folder searches, the
// deletion of the listed files and the trash.
#include "mainwindow/frmMain.h"

#include "engine/FileError.h"
#include "engine/deletion/Deleter.h"
#include "core/Runs.h"
#include "core/TrashRun.h"
#include "engine/search/Search.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/WindowSearchHost.h"
#include "mainwindow/WorkerRun.h"
#include "platform/DirList.h"
#include "platform/PackageFiles.h"
#include "platform/SpecialPaths.h"
#include "settings/Catalogues.h"
#include "platform/Dialogs.h"
#include "platform/widgets/Shell.h"
#include "engine/deletion/Trash.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "common/GeneralUse.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

namespace ruzadi {

namespace {

QMimeDatabase &mimeDb()
{
    static QMimeDatabase db;
    return db;
}

// The type by the file's content; an empty file has nothing to read.
QMimeType contentType(const QString &path, quint64 size)
{
    if (size == 0) return mimeDb().mimeTypeForName(QStringLiteral("application/x-zerosize"));
    return mimeDb().mimeTypeForFile(path, QMimeDatabase::MatchContent);
}

QIcon themeIcon(const QMimeType &m)
{
    QIcon i = QIcon::fromTheme(m.iconName());
    if (i.isNull()) i = QIcon::fromTheme(m.genericIconName());
    if (i.isNull()) i = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return i;
}

} // namespace

void frmMain::buildRuns()
{
    for (int i = 1; i <= 9; ++i) {
        ToolbarButton[i]->disconnect(this);
        connect(ToolbarButton[i], &QAction::triggered, this, [this, i] { ToolbarClick(i); });
    }
    connect(cmdRecycle[0], &QPushButton::clicked, this, &frmMain::EmptyRecycleBinClicked);
    connect(cmdEditDir[0], &QPushButton::clicked, this, &frmMain::CacheSearchRun);
    connect(cmdRecycle[1], &QPushButton::clicked, this, &frmMain::ViewRecycleBinClicked);
    // A found file whose name says nothing gets its picture from its content when it is shown;
    // never while listed files are being deleted: a file the window holds open to read its
    // type is a file in use, and its deletion would fail.
    m_results->setIconResolver([this](const ResultRow &r) {
        if (m_deletingListed) return int(ResultsModel::kIconByContent);
        return iconIndexFor(r.folder + r.name, r.name, quint64(r.size));
    });
}

void frmMain::runOnWorker(const std::function<void()> &work)
{
    m_runActive = true;
    RunOnWorker(work);
    m_runActive = false;
    // An end asked for during the run: close now that the run has given the window back.
    if (m_endRequested) QMetaObject::invokeMethod(this, &frmMain::closeForEnd, Qt::QueuedConnection);
}

int frmMain::Ask(const Question &question) { return msg(question.text, int(question.icon), int(question.buttons)); }

int frmMain::AskFileError(int number)
{
    return m_services.messages ? ShowFileError(*m_services.messages, this, number) : IDCANCEL;
}

void frmMain::ReportRowRefused(const QString &row, const QString &text)
{
    msg(row + u'\n' + text, int(MsgIcon::Error), int(MsgButtons::Ok));
}

void frmMain::reportUnreadableFolders(const RunTotals &totals)
{
    if (totals.unreadableFolders == 0 || totals.firstUnreadable.empty()) return;
    const UnreadableFolder &first = totals.firstUnreadable.front();
    msg(Str(974).arg(totals.unreadableFolders) + u'\n' + QFile::decodeName(first.path) + u'\n'
            + Str(FileErrorTextId(FileErrorFromErrno(first.err, true))),
        int(MsgIcon::Error), int(MsgButtons::Ok));
}

void frmMain::ToolbarClick(int button)
{
    if (m_endRequested) return; // the window is closing: no new run
    if (m_runActive) { // while a run's worker is at work, only Stop acts
        if (button == 4) StopRequested = true;
        return;
    }
    if (button != 6) ClosePalette();
    StopRequested = false;
    switch (button) {
    case 1: {
        QStringList ticked;
        for (int i = 0; i < lstDriver->count(); ++i)
            if (lstDriver->item(i)->checkState() == Qt::Checked) ticked << DriveOfRow(i);
        WindowSearchHost host(*this);
        const int refusal = CheckDriveSearch(lstDriver->count(), ticked, anyChecked(lstFileTypes) ? 1 : 0, host);
        if (refusal < 0) {
            EnableAll();
            reportRunEnd(1, QString()); // nothing was searched: the report without a size
            return;
        }
        if (refusal > 0) {
            msg(Str(refusal), int(MsgIcon::Error), int(MsgButtons::Ok));
            return;
        }
        if (!Confirmed(*this, SearchQuestion(!optScanOption[0]->isChecked()))) return;
        runSearch(1);
        return;
    }
    case 2: {
        if (!anyChecked(lstFolders)) {
            msg(Str(237), int(MsgIcon::Error), int(MsgButtons::Ok));
            return;
        }
        if (!Confirmed(*this, SearchQuestion(!optScanOption[0]->isChecked()))) return;
        runSearch(2);
        return;
    }
    case 3: {
        if (m_results->size() == 0) return;
        if (picProgress->hasCacheMark()) { // browser-cache entries: their own deletion
            DeleteCacheEntries();
            return;
        }
        if (!Confirmed(*this, DeletionQuestion(chkRecycleBin->isChecked()))) return;
        DeleteFiles();
        if (StopRequested || SubfolderCount <= 0) return;
        if (!Confirmed(*this, SubfolderQuestion())) return;
        std::vector<PartlyTrashed> partly;
        for (int i = 0; i < lstFolders->count(); ++i)
            if (lstFolders->item(i)->checkState() == Qt::Checked)
                DeleteSubfolders(QFile::encodeName(lstFolders->item(i)->text()), partly);
        ReportPartlyTrashed(partly);
        return;
    }
    case 4: StopRequested = true; return;
    case 5:
        ListMaximized = !ListMaximized;
        ResizeAll();
        return;
    case 7: {
        const QString help = m_values.HelpFile.isEmpty() ? m_values.AppPath + QStringLiteral("help.html") : m_values.HelpFile;
        if (GetPathKind(help) == 2 && m_services.shell) m_services.shell->openPath(QFile::encodeName(help));
        return;
    }
    case 6: OpenPalette(); return;
    case 8: ShowAbout(); return;
    case 9: close(); return;
    default: return;
    }
}

bool frmMain::anyChecked(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) return true;
    return false;
}

void frmMain::runSearch(int button)
{
    picProgress->setStatusText(Str(button == 1 ? 232 : 238));
    setWindowTitle(m_values.title + u' ' + Str(button == 1 ? 232 : 239));
    ScanSetting();
    SetColumnHeaders();
    m_searchTotals = RunTotals();
    if (button == 1) StartScanDriver();
    else StartScanFolder();
    const QString size = FormatSize(TotalSize);
    EnableAll();
    reportUnreadableFolders(m_searchTotals);
    reportRunEnd(button, size);
}

void frmMain::reportRunEnd(int button, const QString &size)
{
    // A drive search keeps its caption; a folder search gives the window its title back.
    if (button == 2) setWindowTitle(m_values.title);
    if (ScanOption == 0) {
        QString status = Str(button == 1 ? 233 : 240) + QString::number(m_results->size()) + Str(186);
        if (!size.isEmpty()) status += u'(' + size + u')';
        picProgress->setStatusText(status);
        msg(Str(button == 1 ? 234 : 241), int(MsgIcon::Information), int(MsgButtons::Ok));
    } else {
        picProgress->setStatusText(Str(button == 1 ? 235 : 242));
        QueryRecycleBin();
        msg(Str(button == 1 ? 236 : 243), int(MsgIcon::Information), int(MsgButtons::Ok));
    }
}

void frmMain::ScanSetting()
{
    ListView1->setToolTip(QString());
    m_results->clear();
    m_results->clearIcons();
    m_sortingEnabled = false;
    TotalSize = 0;
    SubfolderCount = 0;
    picProgress->ProgressText.clear();
    DisableAll();
    ToolbarButton[4]->setEnabled(true);
}

bool frmMain::ResetFileIcons()
{
    m_results->clearIcons();
    m_results->addIcon(QStringLiteral("dummy"), QIcon());
    return true;
}

RunSystem frmMain::runSystem() const
{
    RunSystem sys;
    sys.trash = m_services.trash;
    sys.packageDatabase = m_services.packageDatabase;
    sys.dataHome = m_services.dataHome;
    if (m_services.mounts) {
        sys.mounts = m_services.mounts->mounts();
        sys.folderChecks.mounts = sys.mounts;
    }
    sys.folderChecks.folders = m_values.folders;
    const PathEnvironment pe = PathEnvironment::fromSystem();
    sys.folderChecks.home = pe.home;
    sys.folderChecks.dataHome = pe.dataHome;
    sys.folderChecks.configHome = pe.configHome;
    sys.folderChecks.cacheHome = pe.cacheHome;
    sys.folderChecks.userHomes = UserHomes();
    return sys;
}

SearchOptions frmMain::searchOptions() const
{
    SearchOptions o;
    o.fixedProtectedNames = FixedProtectedNames;
    o.deleteNow = !optScanOption[0]->isChecked();
    o.deleteFlags = DeleteFlags;
    o.tempDir = QFile::encodeName(m_values.folders.TempDir);
    return o;
}

void frmMain::StartScanDriver()
{
    SelectedPatterns.clear();
    std::vector<quint32> reasons; // why each pattern lists its files
    for (int i = 0; i < lstFileTypes->count(); ++i)
        if (lstFileTypes->item(i)->checkState() == Qt::Checked) {
            SelectedPatterns << lstFileTypes->item(i)->text();
            reasons.push_back(m_results->reasons().add(ListReason::pattern(SelectedPatterns.last(), i < BuiltInTypeCount)));
        }
    UserProtectedNames.clear();
    for (int i = 0; i < cboUserFiles->count(); ++i) UserProtectedNames << cboUserFiles->itemText(i);
    SearchOptions options = searchOptions();
    options.userProtectedNames = UserProtectedNames;
    options.deleteInTemp = optUserFiles[0]->isChecked();
    if (!ResetFileIcons()) {
        SubfolderCount = 0;
        return;
    }
    QStringList drives;
    for (int i = 0; i < lstDriver->count(); ++i)
        if (lstDriver->item(i)->checkState() == Qt::Checked) drives << DriveOfRow(i);
    WindowSearchHost host(*this);
    const QStringList patterns = SelectedPatterns;
    const RunSystem system = runSystem();
    RunTotals totals;
    runOnWorker([&] {
        totals = RunDriveSearch(patterns, drives, options, system, host, reasons);
        host.finish();
    });
    m_searchTotals = totals;
    TotalSize = totals.bytes;
    SubfolderCount = 0;
}

void frmMain::StartScanFolder()
{
    SelectedPatterns = {QStringLiteral("*.*")};
    if (!ResetFileIcons()) return;
    QStringList rows;
    for (int i = 0; i < lstFolders->count(); ++i)
        if (lstFolders->item(i)->checkState() == Qt::Checked) rows << lstFolders->item(i)->text();
    // The run adds each row's reason to a table of its own; the host brings them to the list.
    ListReasons reasons = m_results->reasons();
    WindowSearchHost host(*this, &reasons);
    const SearchOptions options = searchOptions();
    const RunSystem system = runSystem();
    RunTotals totals;
    runOnWorker([&] {
        totals = RunFolderSearch(rows, options, system, host, &reasons);
        host.finish();
    });
    m_searchTotals = totals;
    TotalSize = totals.bytes;
    SubfolderCount = long(totals.subfolders);
}

const frmMain::MimeKey &frmMain::mimeKeyByName(const QByteArray &name)
{
    // By the name (a glob lookup, no file access), cached by its last two extensions, taken
    // as bytes ("." is the same byte in every encoding): "x.tar.gz" for "a.b.tar.gz", "x.bak"
    // for ".bak", the whole name when it has no dot.
    const qsizetype last = name.lastIndexOf('.');
    const qsizetype before = last > 0 ? name.lastIndexOf('.', last - 1) : -1;
    const QByteArray probe = last < 0 ? name : "x." + name.mid(before >= 0 ? before + 1 : last + 1);
    auto cached = m_mimeByName.constFind(probe);
    if (cached != m_mimeByName.constEnd()) return *cached;
    const QList<QMimeType> byName = mimeDb().mimeTypesForFileName(QFile::decodeName(probe));
    MimeKey k;
    if (!byName.isEmpty()) {
        k.type = byName.first();
        k.program = k.type.inherits(QStringLiteral("application/x-executable"))
                    || k.type.inherits(QStringLiteral("application/x-sharedlib"));
        k.shortcut = k.type.inherits(QStringLiteral("application/x-desktop"));
        k.key = FileTypeName(k.type).toLower();
    }
    return *m_mimeByName.insert(probe, k);
}

QString frmMain::iconKeyFor(const QByteArray &path, const QByteArray &name, quint64 size, QIcon *icon)
{
    const QString p = QFile::decodeName(path);
    // By the name; by the content only when the name says nothing.
    const MimeKey &cached = mimeKeyByName(name);
    if (!icon) {
        const MimeKey *k = &cached;
        if (!k->type.isValid()) {
            // The name says nothing: the content decides (its facts cached by type).
            const QMimeType byContent = contentType(p, size);
            auto known = m_mimeByType.constFind(byContent.name());
            if (known == m_mimeByType.constEnd()) {
                MimeKey nk;
                nk.type = byContent;
                nk.program = byContent.inherits(QStringLiteral("application/x-executable"))
                             || byContent.inherits(QStringLiteral("application/x-sharedlib"));
                nk.shortcut = byContent.inherits(QStringLiteral("application/x-desktop"));
                nk.key = FileTypeName(byContent).toLower();
                known = m_mimeByType.insert(byContent.name(), nk);
            }
            k = &*known;
        }
        if (k->program) return QStringLiteral("DOSExeIcon");
        if (k->shortcut) return QString::fromUtf8(name);
        return k->key;
    }
    QMimeType m = cached.type.isValid() ? cached.type : contentType(p, size);
    if (m.inherits(QStringLiteral("application/x-executable")) || m.inherits(QStringLiteral("application/x-sharedlib"))) {
        if (icon) *icon = QIcon::fromTheme(QStringLiteral("application-x-executable"), themeIcon(m));
        return QStringLiteral("DOSExeIcon"); // no Windows version: one picture for all programs
    }
    if (m.inherits(QStringLiteral("application/x-desktop"))) {
        if (icon) {
            // A shortcut shows its own icon.
            QFile f(p);
            QString iconName;
            if (f.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : f.read(65536).split('\n'))
                    if (line.startsWith("Icon=")) {
                        iconName = QString::fromUtf8(line.mid(5)).trimmed();
                        break;
                    }
            }
            *icon = QIcon::fromTheme(iconName, themeIcon(m));
        }
        return QString::fromUtf8(name);
    }
    if (icon) *icon = themeIcon(m);
    return FileTypeName(m).toLower();
}

int frmMain::iconIndexFor(const QByteArray &path, const QByteArray &name, quint64 size)
{
    const QString key = iconKeyFor(path, name, size, nullptr);
    int idx = m_results->iconIndex(key);
    if (idx < 0) {
        QIcon icon;
        iconKeyFor(path, name, size, &icon);
        idx = m_results->addIcon(key, icon);
    }
    return idx;
}

void frmMain::AddFoundFile(const FoundFile &f)
{
    ResultRow row;
    row.folder = f.folder;
    row.name = f.name;
    row.size = double(f.size);
    row.mtimeSecs = f.mtimeSecs;
    row.device = f.id.first;
    row.inode = f.id.second;
    row.reason = f.reason;
    // A file whose name says nothing is not opened now: its content is looked at when its row
    // is shown (an empty one has no content to look at and is settled at once).
    const MimeKey &k = mimeKeyByName(f.name);
    if (!k.type.isValid() && f.size > 0) {
        row.icon = ResultsModel::kIconByContent;
    } else {
        // A type whose picture is in the store already is settled by its key alone.
        int idx = -1;
        if (k.type.isValid() && !k.shortcut) idx = m_results->iconIndex(k.program ? QStringLiteral("DOSExeIcon") : k.key);
        if (idx < 0) idx = iconIndexFor(f.folder + f.name, f.name, f.size);
        row.icon = qint16(idx);
    }
    m_results->appendRow(std::move(row));
}

qint64 frmMain::QueryRecycleBin()
{
    const qint64 n = m_services.trash ? m_services.trash->count() : 0;
    if (n != 0) {
        imgRecycleBin->setPixmap(RecycleBinPixmap(true));
        imgRecycleBin->setToolTip(Str(255) + QString::number(n) + Str(186));
    } else {
        imgRecycleBin->setPixmap(RecycleBinPixmap(false));
        imgRecycleBin->setToolTip(Str(256));
    }
    return n;
}

void frmMain::EmptyRecycleBinClicked()
{
    if (m_runActive) return;
    QueryRecycleBin();
    if (!m_services.trash) {
        msg(Str(196), int(MsgIcon::Information), int(MsgButtons::Ok));
        return;
    }
    // The question is asked by the window while the worker waits; the cursor is the window's.
    struct AskingWindow : QuestionHost {
        frmMain *w;
        int Ask(const Question &q) override { return AskOnWindow(w, [this, &q] { return w->Ask(q); }); }
    } asking;
    asking.w = this;
    TrashService &trash = *m_services.trash;
    TrashEmptying e;
    runOnWorker([&] {
        e = EmptyEveryTrash(trash, asking, [this](bool busy) {
            QMetaObject::invokeMethod(this, [busy] {
                if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
                else QApplication::restoreOverrideCursor();
            }, Qt::QueuedConnection);
        });
    });
    QueryRecycleBin();
    if (e.before <= 0) msg(Str(196), int(MsgIcon::Information), int(MsgButtons::Ok));
    else if (!e.emptied) return;
    else if (e.after != 0) msg(QString::number(e.after) + Str(195), int(MsgIcon::Warning), int(MsgButtons::Ok));
    else msg(Str(194), int(MsgIcon::Information), int(MsgButtons::Ok));
}

void frmMain::ViewRecycleBinClicked()
{
    if (m_runActive) return;
    if (m_services.shell) m_services.shell->showTrash();
    QueryRecycleBin();
}

void frmMain::DeleteFiles()
{
    DisableAll();
    ToolbarButton[4]->setEnabled(true);
    picProgress->ProgressStartAndStop();
    const int n = m_results->size();
    picProgress->ShowBar();
    std::vector<ListedFile> files(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const ResultRow &row = m_results->row(r);
        files[size_t(r)] = {row.fullPath(), row.inode ? FileId{row.device, row.inode} : FileId{0, 0}};
    }
    // The rows are deleted on the worker; the strip shows how many are left, handed over at
    // most every 30 ms and at the last row.
    Handover<int> shown(this, [this, n](std::vector<int> &done, const std::optional<QString> &) {
        if (done.empty()) return;
        picProgress->ProgressText = Str(274) + QString::number(n - done.back()) + Str(186);
        picProgress->ProgressUpdate(n > 0 ? double(done.back()) / n : 1.0);
    });
    const int flags = DeleteFlags;
    const RunSystem system = runSystem();
    DeletionReport report;
    bool stopped = false;
    // Once the deletion is over: rows whose file is gone (or is no longer the file that was
    // listed) leave the list. The deletion says so of the rows it deleted or found missing; the
    // others are looked at again, and what they are now is what the rows that stay show.
    std::vector<char> gone;
    std::vector<DirEntry> now;
    m_deletingListed = true;
    runOnWorker([&] {
        report = DeleteListedFiles(files, flags, system, [&](int done, int row) {
            shown.replace(done);
            shown.offer(row + 1 >= n);
            return StopRequested.load(std::memory_order_relaxed);
        });
        shown.offer(true);
        stopped = StopRequested.load();
        if (stopped) return;
        gone.assign(files.size(), 0);
        now.resize(files.size());
        for (size_t r = 0; r < files.size(); ++r) {
            if (r < report.gone.size() && report.gone[r]) {
                gone[r] = 1;
                continue;
            }
            const ListedFile &f = files[r];
            const bool there = StatPath(f.path, now[r]);
            gone[r] = !there || (f.id.second && (now[r].device != f.id.first || now[r].inode != f.id.second));
        }
    });
    m_deletingListed = false;
    const std::vector<PartlyTrashed> &partly = report.partlyTrashed;
    const std::vector<int> &failure = report.failure;
    if (stopped) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RemoveDuplicates();
        QApplication::restoreOverrideCursor();
        EnableAll();
        QueryRecycleBin();
        picProgress->setStatusText(Str(246));
        msg(Str(246), int(MsgIcon::Warning), int(MsgButtons::Ok));
        ReportPartlyTrashed(partly);
        picProgress->ProgressStartAndStop();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The reasons of the rows that stay, in the order first met: a file in use keeps the
    // list's usual wording, any other failure is named by its own text.
    std::vector<std::pair<int, int>> reasons; // text number, rows
    for (size_t r = 0; r < gone.size() && r < failure.size(); ++r) {
        if (gone[r]) continue;
        const int err = failure[r];
        const int text = DeletionFailureTextId(err);
        auto it = std::find_if(reasons.begin(), reasons.end(), [text](const auto &p) { return p.first == text; });
        if (it == reasons.end()) reasons.push_back({text, 1});
        else ++it->second;
    }
    // The rows that stay show their file as it is now.
    for (int r = 0; r < m_results->size() && size_t(r) < gone.size(); ++r) {
        if (gone[size_t(r)]) continue;
        ResultRow &row = m_results->rowRef(r);
        row.size = double(now[size_t(r)].size);
        row.mtimeSecs = now[size_t(r)].mtimeSecs;
    }
    m_results->removeMarked(gone);
    RemoveDuplicates();
    QApplication::restoreOverrideCursor();
    const int m = m_results->size();
    if (m == 0) {
        EnableAll();
        QueryRecycleBin();
        picProgress->setStatusText(Str(278));
        msg(Str(278), int(MsgIcon::Information), int(MsgButtons::Ok));
    } else {
        double sum = 0;
        for (int r = 0; r < m; ++r) {
            ResultRow &row = m_results->rowRef(r);
            row.sizeWidth = 20;
            sum += row.size;
        }
        emit m_results->dataChanged(m_results->index(0, 0), m_results->index(m - 1, 3));
        EnableAll();
        QueryRecycleBin();
        picProgress->setStatusText(Str(275) + QString::number(m) + Str(276) + u'(' + FormatSize(sum) + u')');
        QString text;
        if (reasons.size() <= 1) {
            text = QString::number(m) + Str(276) + Str(reasons.empty() ? 277 : reasons.front().first);
        } else {
            for (const auto &[reason, rows] : reasons) {
                if (!text.isEmpty()) text += u'\n';
                text += QString::number(rows) + Str(276) + Str(reason);
            }
        }
        msg(text, int(MsgIcon::Error), int(MsgButtons::Ok));
    }
    ReportPartlyTrashed(partly);
    picProgress->ProgressStartAndStop();
}

void frmMain::RemoveDuplicates()
{
    // The first of several rows with one full path stays; later ones go, their size with them.
    std::vector<QByteArray> paths;
    paths.reserve(size_t(m_results->size()));
    for (int r = 0; r < m_results->size(); ++r) paths.push_back(m_results->row(r).fullPath());
    const std::vector<char> drop = DuplicateRows(paths);
    bool any = false;
    for (int r = 0; r < m_results->size(); ++r) {
        if (!drop[size_t(r)]) continue;
        TotalSize = qMax(0.0, TotalSize - m_results->row(r).size);
        any = true;
    }
    if (any) m_results->removeMarked(drop);
}

void frmMain::ReportPartlyTrashed(const std::vector<PartlyTrashed> &partlyTrashed)
{
    if (!partlyTrashed.empty()) msg(PartlyTrashedText(partlyTrashed), int(MsgIcon::Warning), int(MsgButtons::Ok));
}

void frmMain::DeleteSubfolders(const QByteArray &folder, std::vector<PartlyTrashed> &partlyTrashed)
{
    // On the worker; before each sub-folder it looks at the stop flag.
    const int flags = DeleteFlags;
    const RunSystem system = runSystem();
    m_deletingListed = true; // the files that stayed may be below them
    runOnWorker([&] {
        DeleteSubfoldersOf(QFile::decodeName(folder), flags, system, partlyTrashed,
                           [this] { return StopRequested.load(std::memory_order_relaxed); });
    });
    m_deletingListed = false;
}

} // namespace ruzadi
