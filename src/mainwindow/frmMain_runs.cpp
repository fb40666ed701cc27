// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the main window: the toolbar's commands, the drive and folder searches, the
// deletion of the listed files and the trash.
#include "mainwindow/frmMain.h"

#include "engine/FileError.h"
#include "engine/deletion/Deleter.h"
#include "core/Runs.h"
#include "core/RunRequest.h"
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
    m_results->setIconResolver([this](const ResultsModel::Row &r) {
        if (m_deletingListed) return int(ResultsModel::kIconByContent);
        return iconIndexFor(r.fullPath(), r.name(), quint64(r.size()));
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
    case 1:
    case 2: {
        // The run's request, built once from the choices: checked, confirmed, then run.
        const RunRequest::Kind kind = button == 1 ? RunRequest::Kind::Drives : RunRequest::Kind::Folders;
        ListReasons reasons;
        const RunRequest request = runRequest(kind, reasons);
        WindowSearchHost host(*this);
        const int refusal = CheckRunRequest(request, host);
        if (refusal < 0) {
            EnableAll();
            reportRunEnd(1, QString()); // nothing was searched: the report without a size
            return;
        }
        if (refusal > 0) {
            msg(Str(refusal), int(MsgIcon::Error), int(MsgButtons::Ok));
            return;
        }
        if (!Confirmed(*this, SearchQuestion(request.options.deleteNow))) return;
        runSearch(button, request, reasons);
        return;
    }
    case 3: {
        if (m_results->size() == 0) return;
        if (listHoldsCache()) { // browser-cache entries: their own deletion
            DeleteCacheEntries();
            return;
        }
        if (!Confirmed(*this, DeletionQuestion(m_choices.recycleBin))) return;
        DeleteFiles();
        if (StopRequested || m_state.SubfolderCount <= 0) return;
        if (!Confirmed(*this, SubfolderQuestion())) return;
        std::vector<PartlyTrashed> partly;
        for (const CheckRow &f : m_choices.folders)
            if (f.checked) DeleteSubfolders(QFile::encodeName(f.text), partly);
        ReportPartlyTrashed(partly);
        return;
    }
    case 4: StopRequested = true; return;
    case 5:
        m_state.ListMaximized = !m_state.ListMaximized;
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

void frmMain::runSearch(int button, const RunRequest &request, const ListReasons &reasons)
{
    picProgress->setStatusText(Str(button == 1 ? 232 : 238));
    setWindowTitle(m_values.title + u' ' + Str(button == 1 ? 232 : 239));
    ScanSetting();
    SetColumnHeaders();
    m_searchTotals = RunTotals();
    m_state.rows = ListRows::Files;
    m_results->reasons() = reasons; // the patterns' reasons (a folder search adds its rows')
    if (button == 1) StartScanDriver(request);
    else StartScanFolder(request);
    const QString size = FormatSize(m_state.TotalSize);
    EnableAll();
    reportUnreadableFolders(m_searchTotals);
    reportRunEnd(button, size);
}

void frmMain::reportRunEnd(int button, const QString &size)
{
    // A drive search keeps its caption; a folder search gives the window its title back.
    if (button == 2) setWindowTitle(m_values.title);
    if (m_choices.scanOption == 0) {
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
    m_state.TotalSize = 0;
    m_state.SubfolderCount = 0;
    picProgress->ProgressText.clear();
    lockForRun();
}

bool frmMain::ResetFileIcons()
{
    m_results->clearIcons();
    m_results->addIcon(QStringLiteral("dummy"), QIcon());
    return true;
}

RunSystem frmMain::runSystem() const
{
    RunSystemSources src;
    src.trash = m_services.trash;
    src.packageDatabase = m_services.packageDatabase;
    src.dataHome = m_services.dataHome;
    if (m_services.mounts) src.mounts = m_services.mounts->mounts();
    src.folders = m_values.folders;
    const PathEnvironment pe = PathEnvironment::fromSystem();
    src.home = pe.home;
    src.configHome = pe.configHome;
    src.cacheHome = pe.cacheHome;
    return BuildRunSystem(src);
}

RunRequest frmMain::runRequest(RunRequest::Kind kind, ListReasons &reasons) const
{
    FaceChoices face;
    face.deleteWhileSearching = m_choices.scanOption == 1;
    face.fixedProtectedNames = m_state.FixedProtectedNames;
    face.tempDir = m_values.folders.TempDir;
    return BuildRunRequest(kind, m_choices, face, runSystem(), reasons);
}

void frmMain::StartScanDriver(const RunRequest &request)
{
    if (!ResetFileIcons()) {
        m_state.SubfolderCount = 0;
        return;
    }
    WindowSearchHost host(*this);
    RunTotals totals;
    ListReasons reasons = m_results->reasons(); // a drive search adds none of its own
    runOnWorker([&] {
        totals = RunSearch(request, host, reasons);
        host.finish();
    });
    m_searchTotals = totals;
    m_state.TotalSize = totals.bytes;
    m_state.SubfolderCount = 0;
}

void frmMain::StartScanFolder(const RunRequest &request)
{
    if (!ResetFileIcons()) return;
    // The run adds each row's reason to a table of its own; the host brings them to the list.
    ListReasons reasons = m_results->reasons();
    WindowSearchHost host(*this, &reasons);
    RunTotals totals;
    runOnWorker([&] {
        totals = RunSearch(request, host, reasons);
        host.finish();
    });
    m_searchTotals = totals;
    m_state.TotalSize = totals.bytes;
    m_state.SubfolderCount = long(totals.subfolders);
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
    lockForRun();
    picProgress->ProgressStartAndStop(listHoldsCache());
    const int n = m_results->size();
    picProgress->ShowBar();
    std::vector<ListedFile> files(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const ResultsModel::Row row = m_results->row(r);
        files[size_t(r)] = {row.fullPath(), row.inode() ? FileId{row.device(), row.inode()} : FileId{0, 0}};
    }
    // The rows are deleted on the worker; the strip shows how many are left, handed over at
    // most every 30 ms and at the last row.
    Handover<int> shown(this, [this, n](std::vector<int> &done, const std::optional<QString> &) {
        if (done.empty()) return;
        picProgress->ProgressText = Str(274) + QString::number(n - done.back()) + Str(186);
        picProgress->ProgressUpdate(n > 0 ? double(done.back()) / n : 1.0);
    });
    const int flags = m_choices.deleteFlags();
    const RunSystem system = runSystem();
    // Once the deletion is over, rows whose file is gone (or is no longer the file that was
    // listed) leave the list; the rows that stay show their file as it is now.
    DeletionOutcome outcome;
    m_deletingListed = true;
    runOnWorker([&] {
        outcome = DeleteListedRows(files, flags, system, [&](int done, int row) {
            shown.replace(done);
            shown.offer(row + 1 >= n);
            return StopRequested.load(std::memory_order_relaxed);
        });
        shown.offer(true);
    });
    m_deletingListed = false;
    const std::vector<PartlyTrashed> &partly = outcome.report.partlyTrashed;
    if (outcome.stopped) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RemoveDuplicates();
        QApplication::restoreOverrideCursor();
        EnableAll();
        QueryRecycleBin();
        picProgress->setStatusText(Str(246));
        msg(Str(246), int(MsgIcon::Warning), int(MsgButtons::Ok));
        ReportPartlyTrashed(partly);
        picProgress->ProgressStartAndStop(listHoldsCache());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int r = 0; r < m_results->size() && size_t(r) < outcome.gone.size(); ++r) {
        if (outcome.gone[size_t(r)]) continue;
        m_results->setSizeAndTime(r, double(outcome.now[size_t(r)].size), outcome.now[size_t(r)].mtimeSecs);
    }
    m_results->removeMarked(outcome.gone);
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
            m_results->setSizeWidth(r, 20);
            sum += m_results->row(r).size();
        }
        emit m_results->dataChanged(m_results->index(0, 0), m_results->index(m - 1, 3));
        EnableAll();
        QueryRecycleBin();
        picProgress->setStatusText(Str(275) + QString::number(m) + Str(276) + u'(' + FormatSize(sum) + u')');
        msg(StayingRowsText(outcome, m), int(MsgIcon::Error), int(MsgButtons::Ok));
    }
    ReportPartlyTrashed(partly);
    picProgress->ProgressStartAndStop(listHoldsCache());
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
        m_state.TotalSize = qMax(0.0, m_state.TotalSize - m_results->row(r).size());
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
    const int flags = m_choices.deleteFlags();
    const RunSystem system = runSystem();
    m_deletingListed = true; // the files that stayed may be below them
    runOnWorker([&] {
        DeleteSubfoldersOf(QFile::decodeName(folder), flags, system, partlyTrashed,
                           [this] { return StopRequested.load(std::memory_order_relaxed); });
    });
    m_deletingListed = false;
}

} // namespace ruzadi
