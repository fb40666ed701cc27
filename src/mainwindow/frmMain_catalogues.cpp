// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues of the main window: file types, protected names, folders and drives.
#include "mainwindow/frmMain.h"

#include "engine/FileError.h"
#include "platform/DirList.h"
#include "platform/Dialogs.h"
#include "platform/widgets/Shell.h"
#include "resources/Strings.h"
#include "settings/Catalogues.h"
#include "common/GeneralUse.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QCheckBox>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace ruzadi {

namespace {
// Blanks (not tabs) at both ends, as the catalogue entries are trimmed.
QString trimBlanks(const QString &s)
{
    // b stops at the first non-blank and e one past the last: "  *.tmp " has 8 characters, b ends
    // at 2 and e at 7, so mid(2, 5) gives "*.tmp". Blanks alone leave b equal to e and give an
    // empty string.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

void removeRowKeepPlace(QListWidget *list, int row)
{
    // takeItem() takes the item out of the list and gives up its ownership, so it has to be
    // deleted here.
    delete list->takeItem(row);
    list->update();
    const int n = list->count();
    // The current row stays at the same position: with 5 rows, removing row 1 leaves row 1
    // current, the one that followed. Removing row 4 leaves n at 4, and qMin(4, 3) picks the new
    // last row. An emptied list gets -1, no current row.
    list->setCurrentRow(n == 0 ? -1 : qMin(row, n - 1));
}

void setListToolTip(QListWidget *list, const QString &text)
{
    // The viewport is a child widget of its own and the one under the pointer. Both get the text,
    // so that the list and its viewport do not disagree.
    list->setToolTip(text);
    list->viewport()->setToolTip(text);
}

// The row under the pointer for a list's tool-tip, kept in `hover`; -1, with the tool-tip
// cleared, over no row. An empty list clears its tool-tip and leaves `hover` alone.
int hoverRow(QListWidget *list, const QPoint &pos, int &hover)
{
    if (list->count() == 0) {
        setListToolTip(list, QString());
        return -1;
    }
    // hover refers to a field of the window's state, so the row outlives this call: listMouseUp
    // reads it to choose the current row.
    hover = frmMain::RowFromPoint(list, pos);
    if (hover < 0) setListToolTip(list, QString());
    return hover;
}
} // namespace

// ---- File types -------------------------------------------------------------------------

void frmMain::AddFileType()
{
    const QString typed = txtEditType->text();
    // The length is taken before trimming, so blanks count towards the three characters. Shorter
    // input is dropped without a message.
    if (typed.size() < 3) return;
    const QString trimmed = trimBlanks(typed);
    if (trimmed.compare(QStringLiteral("*.*"), Qt::CaseInsensitive) == 0) {
        // Marks the text from the third character to the end. For "*.*" that is setSelection(2,
        // 1), the last star, so the user can type an extension straight over it.
        txtEditType->setSelection(2, typed.size() - 2);
        txtEditType->setFocus();
        msg(Str(190), int(MsgIcon::Error), int(MsgButtons::Ok));
        return;
    }
    // Case is ignored, so "*.TMP" is refused while "*.tmp" is listed. The row already there
    // becomes current before the message appears, and the text stays selected for correction.
    for (int i = 0; i < lstFileTypes->count(); ++i) {
        if (lstFileTypes->item(i)->text().compare(trimmed, Qt::CaseInsensitive) == 0) {
            lstFileTypes->setCurrentRow(i);
            txtEditType->selectAll();
            txtEditType->setFocus();
            msg(Str(191), int(MsgIcon::Error), int(MsgButtons::Ok));
            return;
        }
    }
    // m_choices.fileTypes and the list's rows match by index. Both grow at the end here, and
    // RemoveType erases the same index from both; a change to one alone would shift the entries
    // after it.
    m_choices.fileTypes.push_back({typed, true});
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(typed, lstFileTypes);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The flag only lets the user toggle the box; the list draws one once a check state is set.
    item->setCheckState(Qt::Checked);
    lstFileTypes->setCurrentRow(lstFileTypes->count() - 1);
    txtEditType->selectAll();
    txtEditType->setFocus();
}

void frmMain::RemoveType()
{
    const int row = lstFileTypes->currentRow();
    if (lstFileTypes->count() == 0 || row < 0) return;
    // The built-in types fill the first rows. With a builtInTypeCount of 10, rows 0 to 9 are
    // refused and row 10 is the first that can be removed.
    if (row < m_choices.builtInTypeCount) {
        msg(Str(254), int(MsgIcon::Error), int(MsgButtons::Ok));
        return;
    }
    // Erasing at or past the end of the vector is undefined, hence the bound. The cast is sound
    // because a negative row has already returned.
    if (size_t(row) < m_choices.fileTypes.size()) m_choices.fileTypes.erase(m_choices.fileTypes.begin() + row);
    removeRowKeepPlace(lstFileTypes, row);
    txtEditType->clear();
}

void frmMain::HoverFileTypes(const QPoint &pos)
{
    // A result of 0 or more means that HoverTypeIndex has just been set to an existing row, so
    // item() below does not return null.
    if (hoverRow(lstFileTypes, pos, m_state.HoverTypeIndex) < 0) return;
    setListToolTip(lstFileTypes, FileTypeToolTip(lstFileTypes->item(m_state.HoverTypeIndex)->text()));
}

// ---- Protected names ----------------------------------------------------------------------

void frmMain::AddUserFile()
{
    const QString typed = txtUserFiles->text();
    if (typed.isEmpty()) return;
    const QString name = trimBlanks(typed);
    // A name that differs only in case counts as a duplicate: its entry becomes current and the
    // message names it.
    for (int i = 0; i < cboUserFiles->count(); ++i) {
        if (cboUserFiles->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            cboUserFiles->setCurrentIndex(i);
            showCurrentUserFile();
            txtUserFiles->selectAll();
            txtUserFiles->setFocus();
            msg(Str(192) + name, int(MsgIcon::Error), int(MsgButtons::Ok));
            return;
        }
    }
    // Entry i of userFiles is row i of the combo box. RemoveUserFile depends on this, as it
    // removes one index from both.
    m_choices.userFiles << name;
    cboUserFiles->addItem(name);
    cboUserFiles->setCurrentIndex(cboUserFiles->count() - 1);
    showCurrentUserFile();
    txtUserFiles->selectAll();
    txtUserFiles->setFocus();
}

void frmMain::RemoveUserFile()
{
    const int row = cboUserFiles->currentIndex();
    if (cboUserFiles->count() == 0 || row < 0) return;
    if (row < m_choices.userFiles.size()) m_choices.userFiles.removeAt(row);
    cboUserFiles->removeItem(row);
    const int n = cboUserFiles->count();
    // The index is set explicitly so that the position is kept: removing row 2 of 3 leaves n at 2,
    // and qMin(2, 1) picks row 1.
    cboUserFiles->setCurrentIndex(n == 0 ? -1 : qMin(row, n - 1));
    showCurrentUserFile();
    txtUserFiles->clear();
}

void frmMain::showCurrentUserFile()
{
    // The tool-tip does not follow the current entry by itself, so AddUserFile and RemoveUserFile
    // call this after they change the index.
    cboUserFiles->setToolTip(cboUserFiles->currentText()); // empty when no row is current
}

void frmMain::ClickUserFilesOption(int index)
{
    // The index is stored as the choice and also picks the button, so it has to be 0 or 1.
    m_choices.tempOnly = index;
    optUserFiles[index]->setToolTip(Str(index == 0 ? 137 : 138));
}

// ---- Folders ------------------------------------------------------------------------------

void frmMain::AddFolder()
{
    const QString path = TrimAtNul(ChooseFolder(Str(189)));
    // Empty stands for a cancelled dialog as well as a folder refused by ChooseFolder, which shows
    // its own messages; nothing is added in either case.
    if (path.isEmpty()) return;
    // Row i of the list is entry i of m_choices.folders, so both are appended together;
    // RemoveFolder erases by the same index.
    m_choices.folders.push_back({path, true});
    auto *item = new QListWidgetItem(path, lstFolders);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    lstFolders->update();
    lstFolders->setCurrentRow(lstFolders->count() - 1);
    item->setCheckState(Qt::Checked);
}

// Returns a folder that passed the checks below, or an empty string. The order matters: the drive
// type and the lookup come first, then links are resolved and the drive type is tested again, and
// CheckFolder judges the final path.
QString frmMain::ChooseFolder(const QString &title)
{
    if (!m_services.folderDialog) return QString();
    QString path = TrimAtNul(m_services.folderDialog->chooseFolder(this, title));
    if (path.isEmpty() || path == QLatin1String(".") || path == QLatin1String("..")) return QString();
    // Works on the text alone: "/home/a//b/../c/" becomes "/home/a/c". Doubled or trailing slashes
    // therefore cause no difference when the path is compared with the resolved one below.
    path = QDir::cleanPath(path);
    // Without the mounts service the drive type is not tested, here or after the link is resolved.
    // With it, only DRIVE_FIXED passes.
    if (m_services.mounts) {
        const int type = DriveTypeOfPath(path, m_services.mounts->mounts(), m_services.mounts->devices());
        if (type != DRIVE_FIXED) {
            msg(Str(257), int(MsgIcon::Warning), int(MsgButtons::Ok));
            return QString();
        }
    }
    // Look the folder up once: an unreadable disk fails here, with Retry where it helps.
    while (true) {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) break;
        // errno is copied at once because later library calls may overwrite it.
        const int err = errno;
        if (!m_services.messages) return QString();
        // Retry goes round to stat() again; another answer gives up with an empty path.
        if (ShowFileError(*m_services.messages, this, FileErrorFromErrno(err, true)) != IDRETRY) return QString();
    }
    // The checks, and every later run, concern the folder itself: a link to /usr is /usr.
    const QString real = RealFolderPath(path);
    // A link on a fixed disk may lead to another drive: /home/a/stick can point to /media/stick.
    // The first test saw only the link's own path, so the type is tested again on the target. An
    // empty result keeps the cleaned path.
    if (!real.isEmpty() && real != path) {
        path = real;
        if (m_services.mounts
            && DriveTypeOfPath(path, m_services.mounts->mounts(), m_services.mounts->devices()) != DRIVE_FIXED) {
            msg(Str(257), int(MsgIcon::Warning), int(MsgButtons::Ok));
            return QString();
        }
    }
    return CheckFolder(path) ? path : QString();
}

// Collects the rows, mounts and special folders into env and leaves the decision to
// CheckFolderRules. This method only turns the verdict into a message, a question or a selected
// row, and returns true when the folder may be added.
bool frmMain::CheckFolder(const QString &path)
{
    FolderCheckEnv env;
    for (int i = 0; i < lstFolders->count(); ++i) env.rows << lstFolders->item(i)->text();
    if (m_services.mounts) env.mounts = m_services.mounts->mounts();
    env.folders = m_values.folders;
    const PathEnvironment pe = PathEnvironment::fromSystem();
    env.home = pe.home;
    env.dataHome = pe.dataHome;
    env.configHome = pe.configHome;
    env.cacheHome = pe.cacheHome;
    env.userHomes = UserHomes();
    const FolderCheckResult r = CheckFolderRules(path, env, ReadFolderAttributes(path));
    switch (r.verdict) {
    case FolderCheckResult::Accept: return true;
    case FolderCheckResult::RefuseSilently: return false;
    case FolderCheckResult::Refuse:
        // A matchingRow of 0 or more is the row the refusal is about, and it is made current
        // before the message; a negative value leaves the selection as it was.
        if (r.matchingRow >= 0) lstFolders->setCurrentRow(r.matchingRow);
        msg(r.message, int(r.icon), int(MsgButtons::Ok));
        return false;
    case FolderCheckResult::Ask:
        // The folder is accepted on Yes alone.
        return msg(r.message, int(MsgIcon::Warning), int(MsgButtons::YesNo)) == IDYES;
    }
    return false;
}

void frmMain::RemoveFolder()
{
    const int row = lstFolders->currentRow();
    if (lstFolders->count() == 0 || row < 0) return;
    // The default folders fill the first defaultFolderCount rows and cannot be removed; with a
    // count of 4, row 4 is the first that can.
    if (row >= m_choices.defaultFolderCount) {
        if (size_t(row) < m_choices.folders.size()) m_choices.folders.erase(m_choices.folders.begin() + row);
        removeRowKeepPlace(lstFolders, row);
        return;
    }
    msg(Str(253), int(MsgIcon::Error), int(MsgButtons::Ok));
}

void frmMain::OpenFolder()
{
    const int row = lstFolders->currentRow();
    if (row < 0 || !m_services.shell) return;
    m_services.shell->openPath(QFile::encodeName(lstFolders->item(row)->text()));
}

void frmMain::HoverFolders(const QPoint &pos)
{
    if (hoverRow(lstFolders, pos, m_state.HoverFolderIndex) < 0) return;
    const QString row = lstFolders->item(m_state.HoverFolderIndex)->text();
    const SpecialFolders &f = m_values.folders;
    QString tip = row;
    // TempDir is compared without its last character, so "/tmp/" matches the row "/tmp"; the other
    // two are compared whole. The test for empty has to come first, since chopped(1) needs at
    // least one character.
    if (!f.TempDir.isEmpty() && row == f.TempDir.chopped(1)) tip = Str(220);
    else if (!f.RecentDir.isEmpty() && row == f.RecentDir) tip = Str(221);
    else if (!f.CookiesDir.isEmpty() && row == f.CookiesDir) tip = Str(222);
    setListToolTip(lstFolders, tip);
}

// ---- Drives -------------------------------------------------------------------------------

void frmMain::HoverDrivers(const QPoint &pos)
{
    if (hoverRow(lstDriver, pos, m_state.HoverDriveIndex) < 0) return;
    const QString drive = DriveOfRow(m_state.HoverDriveIndex);
    // For a removable drive the tip stops at its name, and its space is not queried.
    if (DriveTypeOfRow(m_state.HoverDriveIndex) == DRIVE_REMOVABLE) {
        setListToolTip(lstDriver, Str(205) + drive + Str(206));
        return;
    }
    DiskSpace s;
    if (m_services.mounts) m_services.mounts->diskSpace(drive, s);
    // Used space is total less totalFree. qMin caps the free part, so a total of 100 with 120 free
    // gives 0 used instead of a negative or wrapped number. The last figure is freeToCaller, a
    // separate value, so used and free need not add up to the total.
    setListToolTip(lstDriver, Str(205) + drive + Str(207) + FormatSize(double(s.total)) + Str(208)
                                  + FormatSize(double(s.total - qMin(s.total, s.totalFree))) + Str(209)
                                  + FormatSize(double(s.freeToCaller)));
}

void frmMain::OpenDriver()
{
    const int row = lstDriver->currentRow();
    if (row < 0) return; // the menu can pop up over no row: nothing to open
    const QString root = DriveOfRow(row);
    // Probe: read the root folder once. A drive that cannot be read is not ready.
    while (true) {
        std::vector<DirEntry> entries;
        // Only success counts here; the entries are discarded. Each retry starts with a new, empty
        // vector.
        if (ListDirectory(QFile::encodeName(root), entries, StatMode::KindOnly)) break;
        if (!m_services.messages || ShowFileError(*m_services.messages, this, 71) != IDRETRY) return;
    }
    // openPath is tried again as long as it fails and the user picks Retry. Without a shell
    // service the loop ends at once and nothing opens.
    while (m_services.shell && !m_services.shell->openPath(QFile::encodeName(root))) {
        if (!m_services.messages || ShowFileError(*m_services.messages, this, 75) != IDRETRY) return;
    }
}

// ---- Settings controls --------------------------------------------------------------------

void frmMain::ClickScanOption(int index)
{
    m_choices.scanOption = index;
    // Only the button that is checked has its caption and tool-tip set; the other keeps what it
    // had.
    if (optScanOption[0]->isChecked()) {
        optScanOption[0]->setText(Str(223));
        optScanOption[0]->setToolTip(Str(224));
    } else {
        optScanOption[1]->setText(Str(225));
        optScanOption[1]->setToolTip(Str(226));
    }
}

void frmMain::ClickRecycleBin()
{
    if (chkRecycleBin->isChecked()) {
        m_choices.recycleBin = true;
        chkRecycleBin->setToolTip(Str(183));
    } else {
        m_choices.recycleBin = false;
        chkRecycleBin->setToolTip(Str(181));
    }
}

// ---- Mouse over the lists -----------------------------------------------------------------

int frmMain::RowFromPoint(QListWidget *list, const QPoint &pos)
{
    const int n = list->count();
    // pos is in viewport coordinates, the same as indexAt() and visualItemRect() use.
    if (n == 0 || !list->viewport()->rect().contains(pos)) return -1;
    const QModelIndex idx = list->indexAt(pos);
    if (idx.isValid()) return idx.row();
    // Below the last row the list reports the nearest row, the last one.
    const QRect last = list->visualItemRect(list->item(n - 1));
    // With three rows of 20 pixels from the top, last.bottom() is 59, so y = 60 and below gives
    // row 2. A point above the first row gives row 0, and one that fits neither case gives -1.
    if (pos.y() > last.bottom()) return n - 1;
    const QRect first = list->visualItemRect(list->item(0));
    if (pos.y() < first.top()) return 0;
    return -1;
}

void frmMain::listMouseUp(QListWidget *list, Qt::MouseButton button, const QPoint &globalPos)
{
    // hoverRow leaves the stored index alone for an empty list, so it may be an old one here and
    // must not be used.
    if (list->count() == 0) return;
    int hover = -1;
    QMenu *menu = nullptr;
    if (list == lstFileTypes) {
        hover = m_state.HoverTypeIndex;
        menu = mnuTypeList;
    } else if (list == lstFolders) {
        hover = m_state.HoverFolderIndex;
        menu = mnuFolderList;
    } else {
        hover = m_state.HoverDriveIndex;
        menu = mnuDriverList;
    }
    // The row goes in before the menu opens because commands such as RemoveFolder and OpenFolder
    // act on the current row. A hover of -1 leaves no row current.
    list->setCurrentRow(hover);
    if (button == Qt::RightButton) menu->popup(globalPos);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // sendEvent() below brings the same release through this filter again. Without this test it
    // would be sent on again and again; false lets the list have it.
    if (watched == m_releaseToList) return false; // the release handed on below
    if (resultsKeyPress(watched, event)) return true;
    if (listMenuKey(watched, event)) return true;
    followToolTip(watched, event);
    // This has to come before the loop, which refuses each drag and drop over the three lists: the
    // other way round, no swatch could be dropped on them.
    if (colorDropEvent(watched, event)) return true;
    for (QListWidget *list : {lstFileTypes, lstFolders, lstDriver}) {
        if (watched != list->viewport()) continue;
        // The lists take colour swatches only (above): rows come from the window's own
        // operations, never from a drop, so that the choices and the rows shown stay one.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint pos = me->position().toPoint();
            // The hover method runs before listMouseUp, which takes its row from the index stored
            // here. A mere move then goes on to the list as usual.
            if (list == lstFileTypes) HoverFileTypes(pos);
            else if (list == lstFolders) HoverFolders(pos);
            else HoverDrivers(pos);
            if (event->type() == QEvent::MouseButtonRelease) {
                // The list handles the release first (it toggles a check box, and a release
                // below the rows clears its selection), then the hovered row becomes current
                // and selected.
                m_releaseToList = watched;
                // sendEvent() returns only after the list has handled the release, so the marker
                // can be cleared right after it.
                QCoreApplication::sendEvent(watched, event);
                m_releaseToList = nullptr;
                listMouseUp(list, me->button(), me->globalPosition().toPoint());
                // The list has already had this release, and letting it through would deliver it
                // twice.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ruzadi
