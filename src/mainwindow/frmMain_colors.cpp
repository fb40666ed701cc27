// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's colours: the palette, the drop targets and the 34 saved colours; the
// About dialog.
#include "mainwindow/frmMain.h"

#include "about/frmAbout.h"
#include "mainwindow/ProgressStrip.h"
#include "platform/Dialogs.h"
#include "resources/Strings.h"
#include "settings/Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>

namespace ruzadi {

// Fills m_dropTargets, the table searched by colorWidgetOf, DropColor and colorDropEvent. The
// controls must exist by then, and it has to run before ApplySavedColors, as a colour whose target
// is not in the table is recorded but not painted.
void frmMain::buildColorTargets()
{
    // control takes the colour and source is the object whose drag events are watched; for a list
    // that is its viewport. A null key means the target has no colour of that kind.
    auto add = [this](QWidget *control, QObject *source, const char *textKey, const char *backKey, bool lv = false) {
        m_dropTargets.push_back({control, source, textKey, backKey, lv});
    };
    // Labels, the check box and option buttons: text colour.
    add(picProgress->lblStatus(), picProgress->lblStatus(), "Status", nullptr);
    add(lblDrivers, lblDrivers, "Driver", nullptr);
    add(lblFileTypes, lblFileTypes, "FileType", nullptr);
    add(lblEditType, lblEditType, "EditType", nullptr);
    add(lblFolders, lblFolders, "Folder", nullptr);
    add(lblUserFiles, lblUserFiles, "UserFile", nullptr);
    add(chkRecycleBin, chkRecycleBin, "Recycle", nullptr);
    add(optUserFiles[0], optUserFiles[0], "UserFile0", nullptr);
    add(optUserFiles[1], optUserFiles[1], "UserFile1", nullptr);
    add(optScanOption[0], optScanOption[0], "ScanOption0", nullptr);
    add(optScanOption[1], optScanOption[1], "ScanOption1", nullptr);
    // Lists, text boxes and the combo box: by the palette's option.
    add(lstDriver, lstDriver->viewport(), "DriverList", "DriverList1");
    add(lstFileTypes, lstFileTypes->viewport(), "TypeList", "TypeList1");
    add(lstFolders, lstFolders->viewport(), "FolderList", "FolderList1");
    add(txtEditType, txtEditType, "TypeText", "TypeText1");
    add(txtUserFiles, txtUserFiles, "UserFileText", "UserFileText1");
    add(cboUserFiles, cboUserFiles, "UserFileList", "UserFileList1");
    // Buttons: their face.
    add(cmdEditType[0], cmdEditType[0], nullptr, "TypeBtn0");
    add(cmdEditType[1], cmdEditType[1], nullptr, "TypeBtn1");
    add(cmdEditDir[0], cmdEditDir[0], nullptr, "FolderBtn0");
    add(cmdEditDir[1], cmdEditDir[1], nullptr, "FolderBtn1");
    add(cmdEditDir[2], cmdEditDir[2], nullptr, "FolderBtn2");
    add(cmdUserFiles[0], cmdUserFiles[0], nullptr, "UserFileBtn0");
    add(cmdUserFiles[1], cmdUserFiles[1], nullptr, "UserFileBtn1");
    add(cmdRecycle[0], cmdRecycle[0], nullptr, "RecycleBtn0");
    add(cmdRecycle[1], cmdRecycle[1], nullptr, "RecycleBtn1");
    // The results list: by option, with the empty-list rule.
    add(ListView1, ListView1List->viewport(), "ListView", "ListView1", true);
    // Both views share one control and one pair of keys, so a drop on either colours the two
    // alike.
    add(ListView1, ListView1Report->viewport(), "ListView", "ListView1", true);
    for (const DropTarget &t : m_dropTargets) {
        auto *w = qobject_cast<QWidget *>(t.eventSource);
        w->setAcceptDrops(true);
        // Brings the drags to eventFilter, which passes them to colorDropEvent. For the list
        // viewports it brings the mouse events as well, which the hover tool-tips need.
        w->installEventFilter(this);
    }
}

QWidget *frmMain::colorWidgetOf(const QString &key) const
{
    for (const DropTarget &t : m_dropTargets)
        if ((t.textKey && key == QLatin1String(t.textKey)) || (t.backKey && key == QLatin1String(t.backKey)))
            return t.control;
    return nullptr;
}

void frmMain::setColorKey(const QString &key, qint32 value)
{
    // Recorded before the widget is looked up, so that SaveColors also writes the value of a key
    // without a control.
    m_colorValues[key] = value;
    QWidget *w = colorWidgetOf(key);
    if (!w) return;
    // The key table tells which property a key colours; a key not found there is applied as text
    // colour.
    ColorProperty prop = ColorProperty::Text;
    for (const ColorKey &k : MainWindowColorKeys())
        if (key == QLatin1String(k.key)) prop = k.property;
    // ListView1 stands for two views, and each has to be coloured so that they match whichever is
    // shown.
    if (w == ListView1) {
        ApplyColor(ListView1List, prop, value);
        ApplyColor(ListView1Report, prop, value);
    } else {
        ApplyColor(w, prop, value);
    }
}

void frmMain::ApplySavedColors(Config &c)
{
    for (const ColorKey &k : MainWindowColorKeys()) {
        const QString key = QLatin1String(k.key);
        // Going through setColorKey updates the stored value and the control together.
        setColorKey(key, ParseColorValue(c.ReadSavedData(Sections::Color, key), MainWindowColorDefault(key)));
    }
}

void frmMain::SaveColors(Config &c)
{
    for (const ColorKey &k : MainWindowColorKeys()) {
        const QString key = QLatin1String(k.key);
        // A key with no value yet is written with its default, so the whole table ends up in the
        // section.
        c.WriteString(Sections::Color, key, ColorValueText(m_colorValues.value(key, k.defaultValue)));
    }
}

// target may be a control or its event source. The first match in the table decides, and a widget
// that is not in the table changes nothing.
void frmMain::DropColor(QWidget *target)
{
    if (!m_palette) return;
    const qint32 c = m_palette->SwatchValue(m_drag.DragSwatchIndex);
    for (const DropTarget &t : m_dropTargets) {
        if (t.control != target && t.eventSource != target) continue;
        if (t.listView) {
            if (!m_drag.DropAsBackColor) {
                setColorKey(QLatin1String(t.textKey), c);
                return;
            }
            // A new background needs an empty results list. Answering No returns before the rows
            // or the colour have changed; the text colour above has no such condition.
            if (m_results->size() > 0) {
                if (msg(Str(203) + u'\n' + Str(204), int(MsgIcon::Warning), int(MsgButtons::YesNo)) == IDNO) return;
                m_results->clear(); // the rows only: no file is deleted
            }
            setColorKey(QLatin1String(t.backKey), c);
            return;
        }
        // DropAsBackColor matters only where both keys exist. With a single key that one is used:
        // a label changes its text colour and a button its face, whatever the option says.
        if (t.textKey && t.backKey) setColorKey(QLatin1String(m_drag.DropAsBackColor ? t.backKey : t.textKey), c);
        else setColorKey(QLatin1String(t.textKey ? t.textKey : t.backKey), c);
        return;
    }
}

void frmMain::OpenPalette()
{
    // One palette at a time: an open one is brought to the front.
    if (m_palette) {
        m_palette->raise();
        m_palette->activateWindow();
        return;
    }
    m_palette = new frmColors(m_drag, m_values.ConfigFile, this);
    m_palette->show();
}

void frmMain::ClosePalette()
{
    if (!m_palette) return;
    m_palette->close(); // saves its colours; deletes itself later
    // Forgets the pointer at once, though the window is deleted later, so that OpenPalette builds
    // a new palette and DropColor finds none.
    m_palette.clear();
}

void frmMain::ShowAbout()
{
    frmAbout about(m_values.AppVersion, m_services.shell, QStringLiteral(RUZADI_HOMEPAGE),
                   QStringLiteral(RUZADI_SUPPORT_EMAIL), this);
    // exec() returns once the dialog is closed, so a local object lives long enough.
    about.exec();
}

bool frmMain::colorDropEvent(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    // The cast holds for all three types, since Qt derives the drag enter and drag move events
    // from QDropEvent; the type test above has to stay in front of it.
    auto *e = static_cast<QDropEvent *>(event);
    // Drags without the swatch format are left to the rest of eventFilter.
    if (!e->mimeData()->hasFormat(QLatin1String(frmColors::kSwatchMime))) return false;
    for (const DropTarget &t : m_dropTargets) {
        if (t.eventSource != watched) continue;
        // Enter and move have to be accepted too, or Qt would not deliver the drop.
        e->acceptProposedAction();
        if (event->type() == QEvent::Drop) DropColor(t.control);
        return true;
    }
    return false;
}

} // namespace ruzadi
