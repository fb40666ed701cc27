// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard alone: the toolbar's commands, the lists' context menus, and
// the palette's swatches put on controls.
#include "appearance/frmColors.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"
#include "resources/Strings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "support/MainHarness.h"
#include "support/WindowParts.h"

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
void addRows(frmMain &w, int n)
{
    for (int i = 0; i < n; ++i) {
        ResultRow row;
        row.folder = "/tmp/";
        row.name = "file" + QByteArray::number(i) + ".tmp";
        row.size = 10 * i;
        w.results()->appendRow(row);
    }
    w.results()->flush();
    w.SetColumnHeaders();
}

bool activate(QWidget &w)
{
    w.activateWindow();
    // A tool window counts as active with its owner: wait for the application to agree.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &w; ++i) QTest::qWait(10);
    return QApplication::activeWindow() == &w;
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    // Each toolbar command has its key, named in its tool-tip, and the key works wherever the
    // focus is, text boxes included: none of them is a key a text box keeps for itself.
    void toolbarCommandsByKey_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("tip");
        QTest::newRow("search-drives-ctrl-f") << 1 << QKeySequence(Qt::CTRL | Qt::Key_F) << 111;
        QTest::newRow("search-folders-ctrl-shift-f") << 2 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) << 112;
        QTest::newRow("delete-files-ctrl-d") << 3 << QKeySequence(Qt::CTRL | Qt::Key_D) << 113;
        QTest::newRow("stop-escape") << 4 << QKeySequence(Qt::Key_Escape) << 114;
        QTest::newRow("switch-view-f11") << 5 << QKeySequence(Qt::Key_F11) << 115;
        QTest::newRow("colours-ctrl-shift-c") << 6 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << 116;
        QTest::newRow("help-f1") << 7 << QKeySequence(Qt::Key_F1) << 117;
        QTest::newRow("about-shift-f1") << 8 << QKeySequence(Qt::SHIFT | Qt::Key_F1) << 118;
        QTest::newRow("leave-ctrl-q") << 9 << QKeySequence(Qt::CTRL | Qt::Key_Q) << 282;
    }
    void toolbarCommandsByKey()
    {
        QFETCH(int, button);
        QFETCH(QKeySequence, keys);
        QFETCH(int, tip);
        Harness h;
        frmMain &w = h.start();
        QVERIFY(activate(w));
        QAction *a = Ui(w).ToolbarButton[button];
        QCOMPARE(a->toolTip(), Str(tip) + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
        a->disconnect(&w); // the key is what is tested here, not the command
        QSignalSpy triggered(a, &QAction::triggered);
        Ui(w).txtUserFiles->setText(QStringLiteral("abc"));
        for (QWidget *focus : {static_cast<QWidget *>(Ui(w).lstFileTypes), static_cast<QWidget *>(Ui(w).txtEditType),
                               static_cast<QWidget *>(Ui(w).txtUserFiles), static_cast<QWidget *>(Ui(w).cboUserFiles)}) {
            focus->setFocus();
            QVERIFY(focus->hasFocus());
            triggered.clear();
            QTest::keySequence(focus, keys);
            QVERIFY2(triggered.size() == 1, qPrintable(focus->objectName()));
        }
        QCOMPARE(Ui(w).txtUserFiles->text(), QStringLiteral("abc")); // the text box lost nothing
    }

    // Escape stops a deletion: the key reaches the stop command at the run's fixed points.
    void escapeStopsADeletion()
    {
        Harness h;
        for (int i = 0; i < 5; ++i) h.dir.add("tmp/f" + QByteArray::number(i) + ".txt", "x");
        frmMain &w = h.start();
        QVERIFY(activate(w));
        for (int i = 0; i < Ui(w).lstFolders->count(); ++i)
            Ui(w).lstFolders->item(i)->setCheckState(Ui(w).lstFolders->item(i)->text() == h.tmp() ? Qt::Checked : Qt::Unchecked);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 5);
        h.messages.answers = {IDOK, IDOK};
        QTimer::singleShot(0, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); }); // during the first row
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(246));
        QCOMPARE(w.results()->size(), 5);
    }

    // The Menu key and Shift+F10 open a list's own context menu at its current row, and its
    // commands act on that row.
    void contextMenusByKey_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("shiftF10");
        for (bool f10 : {false, true}) {
            const QByteArray k = f10 ? "-shift-f10" : "-menu-key";
            QTest::newRow("file-types" + k) << "lstFileTypes" << "mnuTypeList" << f10;
            QTest::newRow("folders" + k) << "lstFolders" << "mnuFolderList" << f10;
            QTest::newRow("drives" + k) << "lstDriver" << "mnuDriverList" << f10;
            QTest::newRow("results-list-view" + k) << "ListView1_List" << "mnuListView" << f10;
            QTest::newRow("results-report-view" + k) << "ListView1_Report" << "mnuListView" << f10;
        }
    }
    void contextMenusByKey()
    {
        QFETCH(QString, list);
        QFETCH(QString, menu);
        QFETCH(bool, shiftF10);
        Harness h;
        frmMain &w = h.start();
        QVERIFY(activate(w));
        addRows(w, 3);
        w.setListViewMode(list == QLatin1String("ListView1_Report") ? 3 : 2);
        auto *view = w.findChild<QAbstractItemView *>(list);
        auto *m = w.findChild<QMenu *>(menu);
        QVERIFY(view && m);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        if (shiftF10) QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        else QTest::keyClick(view, Qt::Key_Menu);
        QVERIFY(m->isVisible());
        // It stands at the current row.
        const QRect row = view->visualRect(view->currentIndex());
        QVERIFY(qAbs(m->pos().y() - view->viewport()->mapToGlobal(row.topLeft()).y()) <= row.height() + 1);
        if (list == QLatin1String("lstFolders")) {
            m->close();
            Ui(w).mnuOpenFolder->trigger();
            QCOMPARE(h.shell.opened, QStringList({Ui(w).lstFolders->item(1)->text()}));
        } else if (list.startsWith(QLatin1String("ListView1"))) {
            QCOMPARE(w.state().CurrentItem, 2);
        }
        m->close();
    }

    // The palette by keyboard: the arrows walk the swatches, Space chooses one, and keys in the
    // main window put it on the focused control or on its caption.
    void swatchesAndDropsByKey()
    {
        Harness h;
        frmMain &w = h.start();
        QVERIFY(activate(w));
        QTest::keySequence(Ui(w).lstFileTypes, w.ToolbarShortcut(6));
        frmColors *p = w.palette();
        QVERIFY(p);
        QCOMPARE(p->lblColor[0]->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(p->lblColor[1]->focusPolicy(), Qt::ClickFocus); // one Tab stop for the grid
        QVERIFY(activate(*p));
        p->lblColor[0]->setFocus();
        QTest::keyClick(p->lblColor[0], Qt::Key_Right);
        QVERIFY(p->lblColor[1]->hasFocus());
        QTest::keyClick(p->lblColor[1], Qt::Key_Down);
        QVERIFY(p->lblColor[9]->hasFocus());
        QCOMPARE(p->lblColor[9]->focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(p->lblColor[9], Qt::Key_Up);
        QTest::keyClick(p->lblColor[1], Qt::Key_Left);
        QTest::keyClick(p->lblColor[0], Qt::Key_Left); // the first stays the first
        QVERIFY(p->lblColor[0]->hasFocus());
        QTest::keyClick(p->lblColor[0], Qt::Key_End);
        QVERIFY(p->lblColor[51]->hasFocus());
        QTest::keyClick(p->lblColor[51], Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(p->lblColor[3]->hasFocus());
        QTest::keyClick(p->lblColor[3], Qt::Key_Space);
        QCOMPARE(w.dragState().DragSwatchIndex, 3);
        const qint32 chosen = p->SwatchValue(3);

        QVERIFY(activate(w));
        // A list takes it as its background (the palette's first option), its label as text.
        Ui(w).lstFileTypes->setFocus();
        QTest::keySequence(Ui(w).lstFileTypes, frmMain::ColorToControlShortcut());
        QCOMPARE(w.colorValue("TypeList1"), chosen);
        QTest::keySequence(Ui(w).lstFileTypes, frmMain::ColorToCaptionShortcut());
        QCOMPARE(w.colorValue("FileType"), chosen);
        // An option button is its own caption; a button takes it as its face.
        Ui(w).optScanOption[1]->setFocus();
        QTest::keySequence(Ui(w).optScanOption[1], frmMain::ColorToCaptionShortcut());
        QCOMPARE(w.colorValue("ScanOption1"), chosen);
        Ui(w).cmdEditDir[1]->setFocus();
        QTest::keySequence(Ui(w).cmdEditDir[1], frmMain::ColorToControlShortcut());
        QCOMPARE(w.colorValue("FolderBtn1"), chosen);
        // The results list's caption is the status line.
        Ui(w).ListView1List->setFocus();
        QTest::keySequence(Ui(w).ListView1List, frmMain::ColorToCaptionShortcut());
        QCOMPARE(w.colorValue("Status"), chosen);
        // In the palette, its own close button.
        QVERIFY(activate(*p));
        p->cmdClose->setFocus();
        QTest::keySequence(p->cmdClose, frmColors::DropShortcut());
        w.ClosePalette();
        QVERIFY(h.ini().contains("\n" + QByteArray(PaletteColorKeys()[8].key) + "=" + QByteArray::number(chosen) + "\n"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
