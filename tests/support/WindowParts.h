// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls as a test reaches them: by their object names, as a user's
// tools (and screen readers) see them, never through the window's members. Ui(w).lstFolders
// is the control named "lstFolders"; a control that is not there fails the test at once.
#include "mainwindow/ProgressStrip.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>

namespace ruzadi::test {

// Turns a window's object tree into a struct of typed pointers: Ui() builds a MainParts, whose
// constructor resolves each control through Named(). A lookup searches all descendants of the
// window, not the window itself, and must match both the object name and the type T. Since a miss
// ends in qFatal, a finished MainParts holds no null pointer except ToolbarButton[0]. The controls
// must therefore exist and carry their names before Ui() is called.
template <class T>
T *Named(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    // Ends the whole test program, not just the current test, so callers use the result unchecked.
    // A control with the right name but another type, say a QLabel where a QListWidget is asked
    // for, ends here too.
    if (!found) qFatal("no control named %s", qPrintable(name));
    return found;
}

// Borrowed pointers, valid only while the window's controls live. After Harness::restart() the old
// window is gone, so take a new MainParts from the new one.
struct MainParts {
    // Each lookup runs on construction, so one missing control stops any test that calls Ui(),
    // even a test that never touches that control.
    explicit MainParts(const QObject &w)
        : Toolbar1(Named<QToolBar>(w, "Toolbar1")),
          fraList(Named<QFrame>(w, "fraList")),
          fraDriverType(Named<QFrame>(w, "fraDriverType")),
          fraDelete(Named<QFrame>(w, "fraDelete")),
          picProgress(Named<ProgressStrip>(w, "picProgress")),
          ListView1(Named<QStackedWidget>(w, "ListView1")),
          ListView1Report(Named<QTreeView>(w, "ListView1_Report")),
          ListView1List(Named<QListView>(w, "ListView1_List")),
          lblDrivers(Named<QLabel>(w, "lblDrivers")),
          lblFileTypes(Named<QLabel>(w, "lblFileTypes")),
          lblEditType(Named<QLabel>(w, "lblEditType")),
          lstDriver(Named<QListWidget>(w, "lstDriver")),
          lstFileTypes(Named<QListWidget>(w, "lstFileTypes")),
          lstFolders(Named<QListWidget>(w, "lstFolders")),
          txtEditType(Named<QLineEdit>(w, "txtEditType")),
          txtUserFiles(Named<QLineEdit>(w, "txtUserFiles")),
          lblFolders(Named<QLabel>(w, "lblFolders")),
          lblUserFiles(Named<QLabel>(w, "lblUserFiles")),
          cboUserFiles(Named<QComboBox>(w, "cboUserFiles")),
          chkRecycleBin(Named<QCheckBox>(w, "chkRecycleBin")),
          imgRecycleBin(Named<QLabel>(w, "imgRecycleBin")),
          mnuTypeList(Named<QMenu>(w, "mnuTypeList")),
          mnuFolderList(Named<QMenu>(w, "mnuFolderList")),
          mnuDriverList(Named<QMenu>(w, "mnuDriverList")),
          mnuListView(Named<QMenu>(w, "mnuListView")),
          mnuRemoveType(Named<QAction>(w, "mnuRemoveType")),
          mnuRemoveFolder(Named<QAction>(w, "mnuRemoveFolder")),
          mnuOpenFolder(Named<QAction>(w, "mnuOpenFolder")),
          mnuOpenDriver(Named<QAction>(w, "mnuOpenDriver")),
          mnuReport(Named<QAction>(w, "mnuReport")),
          mnuList(Named<QAction>(w, "mnuList")),
          mnuSortByName(Named<QAction>(w, "mnuSortByName")),
          mnuSortByPath(Named<QAction>(w, "mnuSortByPath")),
          mnuSortBySize(Named<QAction>(w, "mnuSortBySize")),
          mnuSortByDate(Named<QAction>(w, "mnuSortByDate")),
          mnuAscending(Named<QAction>(w, "mnuAscending")),
          mnuDescending(Named<QAction>(w, "mnuDescending")),
          mnuOpenFile(Named<QAction>(w, "mnuOpenFile")),
          mnuFileProperty(Named<QAction>(w, "mnuFileProperty")),
          mnuRemove(Named<QAction>(w, "mnuRemove")),
          mnuExport(Named<QAction>(w, "mnuExport"))
    {
        // The buttons' names count from 1 and the index keeps that number, so slot 0 has no
        // button; null keeps it from being indeterminate.
        ToolbarButton[0] = nullptr;
        for (int i = 1; i <= 9; ++i) ToolbarButton[i] = Named<QAction>(w, QStringLiteral("Toolbar1_Button%1").arg(i));
        // The index in parentheses is part of the object name: i = 1 looks up "cmdEditType(1)".
        // The bound must agree with the array sizes declared below.
        for (int i = 0; i < 2; ++i) {
            cmdEditType[i] = Named<QPushButton>(w, QStringLiteral("cmdEditType(%1)").arg(i));
            cmdUserFiles[i] = Named<QPushButton>(w, QStringLiteral("cmdUserFiles(%1)").arg(i));
            optUserFiles[i] = Named<QRadioButton>(w, QStringLiteral("optUserFiles(%1)").arg(i));
            optScanOption[i] = Named<QRadioButton>(w, QStringLiteral("optScanOption(%1)").arg(i));
            cmdRecycle[i] = Named<QPushButton>(w, QStringLiteral("cmdRecycle(%1)").arg(i));
        }
        // Three buttons here, so it cannot share the loop above.
        for (int i = 0; i < 3; ++i) cmdEditDir[i] = Named<QPushButton>(w, QStringLiteral("cmdEditDir(%1)").arg(i));
    }

    QToolBar *Toolbar1;
    QAction *ToolbarButton[10]; // 1..9
    QFrame *fraList, *fraDriverType, *fraDelete;
    ProgressStrip *picProgress;
    QStackedWidget *ListView1;
    QTreeView *ListView1Report;
    QListView *ListView1List;
    QLabel *lblDrivers, *lblFileTypes, *lblEditType;
    QListWidget *lstDriver, *lstFileTypes, *lstFolders;
    QLineEdit *txtEditType, *txtUserFiles;
    QPushButton *cmdEditType[2];
    QLabel *lblFolders, *lblUserFiles;
    QPushButton *cmdEditDir[3];
    QComboBox *cboUserFiles;
    QPushButton *cmdUserFiles[2];
    QRadioButton *optUserFiles[2];
    QRadioButton *optScanOption[2];
    QCheckBox *chkRecycleBin;
    QLabel *imgRecycleBin;
    QPushButton *cmdRecycle[2];
    QMenu *mnuTypeList, *mnuFolderList, *mnuDriverList, *mnuListView;
    QAction *mnuRemoveType, *mnuRemoveFolder, *mnuOpenFolder, *mnuOpenDriver;
    QAction *mnuReport, *mnuList, *mnuSortByName, *mnuSortByPath, *mnuSortBySize, *mnuSortByDate, *mnuAscending,
        *mnuDescending, *mnuOpenFile, *mnuFileProperty, *mnuRemove, *mnuExport;
};

// Repeats the full set of lookups on each call; keep the result when several controls of one
// window are needed.
inline MainParts Ui(const QObject &window) { return MainParts(window); }

} // namespace ruzadi::test
