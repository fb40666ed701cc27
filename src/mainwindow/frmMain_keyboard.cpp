// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard: the context menus of the lists on the Menu key and
// Shift+F10, and the palette's chosen swatch put on the focused control.
#include "mainwindow/frmMain.h"

#include "mainwindow/ProgressStrip.h"
#include "resources/Strings.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace ruzadi {

namespace {
// The Menu key, Shift+F10, or the context-menu request a platform makes of either.
bool isMenuKey(QEvent *event)
{
    if (event->type() == QEvent::ContextMenu)
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    if (event->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Menu && mods == Qt::NoModifier) || (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}
} // namespace

void frmMain::nameControls()
{
    // For screen readers: a list or a text box is named by the label above it and described
    // by its tool-tip; a picture or a frame, which shows no text, by what it stands for.
    const std::pair<QWidget *, QLabel *> labelled[] = {{lstDriver, lblDrivers}, {lstFileTypes, lblFileTypes},
                                                        {txtEditType, lblEditType}, {lstFolders, lblFolders},
                                                        {cboUserFiles, lblUserFiles}, {txtUserFiles, lblUserFiles}};
    for (const auto &[control, label] : labelled) control->setAccessibleName(label->text());
    for (QWidget *w : {static_cast<QWidget *>(ListView1), static_cast<QWidget *>(ListView1List),
                       static_cast<QWidget *>(ListView1Report), static_cast<QWidget *>(ListView1Report->header()),
                       static_cast<QWidget *>(fraList)})
        w->setAccessibleName(Str(106));
    fraDriverType->setAccessibleName(lblDrivers->text() + QStringLiteral(" / ") + lblFileTypes->text());
    fraDelete->setAccessibleName(lblFolders->text() + QStringLiteral(" / ") + lblUserFiles->text());
    centralWidget()->setAccessibleName(windowTitle());
    Toolbar1->setAccessibleName(windowTitle());
    mnuTypeList->setAccessibleName(lblFileTypes->text());
    mnuFolderList->setAccessibleName(lblFolders->text());
    mnuDriverList->setAccessibleName(lblDrivers->text());
    mnuListView->setAccessibleName(Str(106));
    imgRecycleBin->setAccessibleName(imgRecycleBin->toolTip());
    // What Qt builds into a control (a list's viewport and scroll bars, the toolbar's
    // overflow button) is named after the control it belongs to. A check box, option or push
    // button is named by its own caption, which may be given later (the trash check box's
    // comes with the settings): it never takes its frame's name.
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QToolButton *>(w)) continue;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
        if (!i || !i->text(QAccessible::Name).trimmed().isEmpty()) continue;
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            QAccessibleInterface *u = QAccessible::queryAccessibleInterface(up);
            const QString name = u ? u->text(QAccessible::Name) : QString();
            if (name.trimmed().isEmpty()) continue;
            w->setAccessibleName(name);
            break;
        }
    }
}

bool frmMain::followToolTip(QObject *watched, QEvent *event)
{
    // The trash picture's name is its tool-tip, which tells how full the trash is.
    if (watched != imgRecycleBin || event->type() != QEvent::ToolTipChange) return false;
    imgRecycleBin->setAccessibleName(imgRecycleBin->toolTip());
    return false;
}

void frmMain::buildKeyboard()
{
    imgRecycleBin->installEventFilter(this);
    for (QListWidget *l : {lstDriver, lstFileTypes, lstFolders}) l->installEventFilter(this);
    // The labels name the controls below them: the keyboard's caption drop and screen readers
    // find them so.
    lblDrivers->setBuddy(lstDriver);
    lblFileTypes->setBuddy(lstFileTypes);
    lblEditType->setBuddy(txtEditType);
    lblFolders->setBuddy(lstFolders);
    lblUserFiles->setBuddy(cboUserFiles);
    auto *toControl = new QAction(this);
    toControl->setObjectName(QStringLiteral("actColorToControl"));
    toControl->setShortcut(ColorToControlShortcut());
    connect(toControl, &QAction::triggered, this, [this] { DropColorOnFocus(false); });
    auto *toCaption = new QAction(this);
    toCaption->setObjectName(QStringLiteral("actColorToCaption"));
    toCaption->setShortcut(ColorToCaptionShortcut());
    connect(toCaption, &QAction::triggered, this, [this] { DropColorOnFocus(true); });
    // Only while the focus is in this window: the palette has the same key for its own controls.
    for (QAction *a : {toControl, toCaption}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        centralWidget()->addAction(a);
    }
}

bool frmMain::listMenuKey(QObject *watched, QEvent *event)
{
    if (!isMenuKey(event)) return false;
    const std::pair<QListWidget *, QMenu *> lists[] = {
        {lstFileTypes, mnuTypeList}, {lstFolders, mnuFolderList}, {lstDriver, mnuDriverList}};
    for (const auto &[list, menu] : lists) {
        if (watched != list) continue;
        // As with the mouse: an empty list has no menu; the menu acts on the current row.
        if (list->count() == 0 || menu->isVisible()) return true;
        const int row = list->currentRow();
        const QRect r = row >= 0 ? list->visualItemRect(list->item(row)) : QRect();
        menu->popup(list->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(0, 0)));
        return true;
    }
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(ListView1List),
                                 static_cast<QAbstractItemView *>(ListView1Report)}) {
        if (watched != v) continue;
        if (mnuListView->isVisible()) return true;
        // The focused row is the one the menu's commands act on, as a clicked row is.
        const QModelIndex cur = v->currentIndex();
        if (cur.isValid()) ItemClick(cur.row());
        emit v->customContextMenuRequested(cur.isValid() ? v->visualRect(cur).center() : QPoint(0, 0));
        return true;
    }
    return false;
}

void frmMain::DropColorOnFocus(bool caption)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !m_palette || f->window() != this) return;
    QWidget *target = f;
    if (f == ListView1 || ListView1->isAncestorOf(f)) {
        target = caption ? static_cast<QWidget *>(picProgress->lblStatus()) : static_cast<QWidget *>(ListView1);
    } else if (caption) {
        // The label that names the control; option buttons and the check box are their own.
        target = nullptr;
        for (QLabel *l : findChildren<QLabel *>())
            if (l->buddy() == f) target = l;
        if (!target && (qobject_cast<QRadioButton *>(f) || qobject_cast<QCheckBox *>(f))) target = f;
    }
    if (target) DropColor(target);
}

} // namespace ruzadi
