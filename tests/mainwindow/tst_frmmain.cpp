// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"
#include "resources/Strings.h"
#include "settings/Catalogues.h"
#include "common/GeneralUse.h"
#include "support/Fakes.h"
#include "support/WindowParts.h"
#include "support/TestDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLocale>
#include <QTest>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

#include "support/MainHarness.h"

namespace {

// Reads the row texts from top to bottom, so an index into the result is also a row number. The
// tests rely on that when they skip the built-in file types with mid(25) or the two default
// folders with mid(2).
QStringList rows(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
// Keeps list order but leaves out every row that is not fully ticked, so an index here is no
// longer a row number. Tests compare the texts or the size of this list, not positions in it.
QStringList checkedRows(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) out << l->item(i)->text();
    return out;
}
// The point is in viewport coordinates, the same ones the Hover functions and clicks on the
// viewport take. It depends on the current scrolling, so a row far down must be scrolled into view
// before its centre is asked for.
QPoint rowCentre(QListWidget *l, int row) { return l->visualItemRect(l->item(row)).center(); }

// The rows a first start adds after the 25 built-in ones.
const QStringList kLinuxJunk = {"*~",     ".*.swp", ".*.swo",         "*.kate-swp", "*.orig",
                                "*.rej",  "*.part",  "*.crdownload", "Thumbs.db",  ".DS_Store", "core"};

} // namespace

// Drives the real main window through its controls and compares what it shows, what choices()
// holds and what it writes to the configuration file. Each test builds its own Harness, sets up
// files, fake mounts or queued dialog answers on it, and then calls start(); anything the window
// reads while starting must be in place before that call. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row. A failed QCOMPARE or QVERIFY
// returns from the function it stands in, so later steps of that test do not run.
class TestFrmMain : public QObject {
    Q_OBJECT
private slots:
    // Nothing is saved before this start, so every value checked here is a default. The second
    // half closes the window and checks the text of the file piece by piece, since the order of
    // sections and lines is part of what is pinned down.
    void firstStartGivesTheDefaultsAndCloseWritesThem()
    {
        Harness h;
        frmMain &w = h.start();
        QCOMPARE(w.windowTitle(), QStringLiteral("Ruzadi"));
        // 36 is the 25 built-in types plus the 11 entries of kLinuxJunk. builtInTypeCount stays at
        // 25, and that boundary decides which rows may be removed later.
        QCOMPARE(Ui(w).lstFileTypes->count(), 36);
        QCOMPARE(w.choices().builtInTypeCount, 25);
        QCOMPARE(rows(Ui(w).lstFileTypes).mid(25), kLinuxJunk);
        QCOMPARE(checkedRows(Ui(w).lstFileTypes).size(), 36);
        // No row is current after a start. Tests that remove or open something therefore have to
        // set the current row themselves first.
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), -1);
        QCOMPARE(rows(Ui(w).lstFolders), QStringList({h.tmp(), h.dir.filePath("recent")}));
        QCOMPARE(w.choices().defaultFolderCount, 2);
        QCOMPARE(checkedRows(Ui(w).lstFolders).size(), 2);
        QCOMPARE(rows(Ui(w).lstDriver), QStringList({"/  SYSTEM", "/media/usb"}));
        // The fixed drive starts ticked and the removable one unticked. The row text of the first
        // drive carries more than its path, whereas the file is keyed by the path alone, as the
        // "/=True" line below shows.
        QCOMPARE(checkedRows(Ui(w).lstDriver), QStringList({"/  SYSTEM"}));
        QVERIFY(Ui(w).optScanOption[0]->isChecked());
        QVERIFY(Ui(w).optUserFiles[0]->isChecked());
        QVERIFY(!Ui(w).chkRecycleBin->isChecked());
        QCOMPARE(Ui(w).chkRecycleBin->toolTip(), Str(108));
        // 20 is the value with the trash box unticked. Ticking it gives 84, which other tests use
        // to see that the box really reached the choices.
        QCOMPARE(w.choices().deleteFlags(), 20);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(199));
        QCOMPARE(Ui(w).cboUserFiles->count(), 0);
        QCOMPARE(Ui(w).cmdEditDir[0]->toolTip(), Str(129)); // no browser profile: no folder, no blank before the text
        QCOMPARE(Ui(w).ToolbarButton[8]->toolTip(), Str(118) + QStringLiteral(" (Shift+F1)")); // with its key
        QCOMPARE(w.state().FixedProtectedNames, QStringList({"INDEX.DAT", "Desktop.ini", "Schedlog.txt"}));

        w.close();
        const QByteArray ini = h.ini();
        QVERIFY(ini.startsWith("[LocalDriver]\n/=True\n/media/usb=False\n[FileType]\n"));
        // Only rows after the built-in ones get a numbered TypeN line, counted from 0, so the 11
        // added rows end at Type10. The tick lines follow for all rows in list order: the last
        // built-in type, *LOG.TXT, is directly followed by *~.
        QVERIFY(ini.contains("[FileType]\nType0=*~\nType1=.*.swp\n"));
        QVERIFY(ini.contains("Type9=.DS_Store\nType10=core\n*.TMP=True\n"));
        QVERIFY(ini.contains("*LOG.TXT=True\n*~=True\n"));
        QVERIFY(ini.contains(".DS_Store=True\ncore=True\n[Folders]\n" + QFile::encodeName(h.tmp()) + "=True\n"));
        QVERIFY(ini.contains("[Settings]\nScanOption=0\nRecycleBin=0\nTempOnly=0\n[Color]\nStatus=-2147483630\n"));
        // With no protected names the section is left out altogether, not written empty.
        QVERIFY(!ini.contains("[UserFiles]"));
        QVERIFY(!ini.contains("Type11"));
    }

    // The rows a first start adds are the user's from then on: removed or unticked, they stay
    // so; they are never added a second time.
    void firstStartJunkRowsAreOrdinaryUserRows()
    {
        Harness h;
        frmMain &w = h.start();
        // .DS_Store is entry 9 of kLinuxJunk, so its row is 25 + 9 = 34. The position is worked
        // out from the list so that the test still holds when entries are added before it.
        const int dsStore = 25 + int(kLinuxJunk.indexOf(".DS_Store"));
        Ui(w).lstFileTypes->setCurrentRow(dsStore);
        QTest::mouseClick(Ui(w).cmdEditType[1], Qt::LeftButton);
        QCOMPARE(h.messages.shown.size(), 0); // no "built-in rows cannot be removed"
        // *.part stands at row 25 + 6 = 31, above the row just removed, so the removal has not
        // shifted it. For an entry after .DS_Store this sum would be one too high.
        Ui(w).lstFileTypes->item(25 + int(kLinuxJunk.indexOf("*.part")))->setCheckState(Qt::Unchecked);

        // The restart makes the window save and a new one load. The old reference w must not be
        // used after it, which is why the new window gets its own name.
        h.restart();
        frmMain &r = *h.w;
        QStringList expected = kLinuxJunk;
        expected.removeAll(".DS_Store");
        QCOMPARE(rows(Ui(r).lstFileTypes).mid(25), expected);
        QCOMPARE(r.choices().builtInTypeCount, 25);
        QVERIFY(!checkedRows(Ui(r).lstFileTypes).contains("*.part"));
        // 36 rows, less the one removed and the one unticked, leaves 34 ticked.
        QCOMPARE(checkedRows(Ui(r).lstFileTypes).size(), 34);

        // One of them typed again, in another case, is a duplicate like any other row.
        Ui(r).txtEditType->setText("*.ORIG");
        QTest::mouseClick(Ui(r).cmdEditType[0], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(191));
        // The refused duplicate does not change the existing row's spelling; it only makes that
        // row current.
        QCOMPARE(Ui(r).lstFileTypes->currentItem()->text(), QStringLiteral("*.orig"));

        // Hovering one shows what it finds.
        const int swp = 25 + int(expected.indexOf(".*.swp"));
        Ui(r).lstFileTypes->scrollToItem(Ui(r).lstFileTypes->item(swp));
        r.HoverFileTypes(rowCentre(Ui(r).lstFileTypes, swp));
        QCOMPARE(Ui(r).lstFileTypes->toolTip(), ".*.swp File - " + Str(941));

        h.restart();
        QCOMPARE(rows(Ui(*h.w).lstFileTypes).mid(25), expected);
    }

    // The thumbnail cache, offered on a first start after the default folders and ticked, is
    // the user's first own row: written as Dir0, and once removed it stays removed.
    void firstStartThumbnailRowIsAnOrdinaryUserRow()
    {
        Harness h;
        const QString thumbnails = h.dir.filePath("cache/thumbnails");
        // The folder has to be named before start(), since the row is offered only while a first
        // start builds the list.
        h.values.folders.ThumbnailDir = thumbnails;
        frmMain &w = h.start();
        QCOMPARE(rows(Ui(w).lstFolders), QStringList({h.tmp(), h.dir.filePath("recent"), thumbnails}));
        // Three rows but still two defaults: the thumbnail row lies past the default count, which
        // is what makes it removable below.
        QCOMPARE(w.choices().defaultFolderCount, 2);
        QCOMPARE(checkedRows(Ui(w).lstFolders).size(), 3);
        h.restart();
        QVERIFY(h.ini().contains("[Folders]\nDir0=" + QFile::encodeName(thumbnails) + "\n"));
        QVERIFY(h.ini().contains(QFile::encodeName(thumbnails) + "=True\n"));
        frmMain &r = *h.w;
        QCOMPARE(rows(Ui(r).lstFolders).last(), thumbnails);
        // Row 2 is the first one after the two default folders, rows 0 and 1.
        Ui(r).lstFolders->setCurrentRow(2);
        QTest::mouseClick(Ui(r).cmdEditDir[2], Qt::LeftButton);
        QCOMPARE(h.messages.shown.size(), 0); // no "default rows cannot be removed"
        QCOMPARE(Ui(r).lstFolders->count(), 2);
        // The file now exists without a Dir0 line. ThumbnailDir is still set, so this shows that a
        // later start does not offer the row again.
        h.restart();
        QCOMPARE(rows(Ui(*h.w).lstFolders), QStringList({h.tmp(), h.dir.filePath("recent")}));
        QVERIFY(!h.ini().contains("Dir0="));
    }

    // A configuration file that exists, whatever it holds, is the user's: no row is added to
    // it, and closing writes back only what it had.
    void existingConfigGetsNoJunkRows_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("userRows");
        // The file exists but has no content. It must count as an existing configuration, not as a
        // first start.
        QTest::newRow("empty-file") << QByteArray() << QStringList();
        QTest::newRow("settings-only") << QByteArray("[Settings]\nScanOption=1\n") << QStringList();
        QByteArray saved = "[FileType]\nType0=*.abc\n";
        // Every built-in type gets a tick line as well, so the file looks like one a window has
        // saved. Its one user row, *.abc, is numbered Type0 and saved unticked.
        for (const BuiltInType &b : BuiltInTypes()) saved += QByteArray(b.pattern) + "=True\n";
        saved += "*.abc=False\n";
        QTest::newRow("its-own-user-row") << saved << QStringList({"*.abc"});
    }
    void existingConfigGetsNoJunkRows()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, userRows);
        Harness h;
        h.writeIni(ini);
        // A thumbnail folder is available here too, so its missing row is due to the existing file
        // and not to there being nothing to offer.
        h.values.folders.ThumbnailDir = h.dir.filePath("cache/thumbnails");
        frmMain &w = h.start();
        QCOMPARE(rows(Ui(w).lstFileTypes).mid(25), userRows);
        QVERIFY(!rows(Ui(w).lstFolders).contains(h.values.folders.ThumbnailDir));
        QCOMPARE(h.ini(), ini); // starting reads, never writes
        w.close();
        // Each row is saved with a line of the form pattern=True or pattern=False, so looking for
        // the pattern followed by "=" would reveal an added row whether ticked or not.
        for (const QString &p : kLinuxJunk) QVERIFY2(!h.ini().contains(p.toUtf8() + "="), qPrintable(p));
    }

    // The choices are the window's own data: after every edit (ticks, rows added and removed
    // in the middle, the options) they hold exactly what the controls show, row by row, so a
    // tick after a removal lands on the row the user sees.
    void choicesFollowEveryEdit()
    {
        Harness h;
        h.dir.add("data/Work/");
        h.dir.add("data/Play/");
        frmMain &w = h.start();
        // Compares text and tick of each row. The sizes are compared first, so that the index into
        // rows cannot run past its end.
        const auto same = [](QListWidget *list, const std::vector<CheckRow> &rows) {
            if (size_t(list->count()) != rows.size()) return false;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() != rows[size_t(i)].text
                    || (list->item(i)->checkState() == Qt::Checked) != rows[size_t(i)].checked)
                    return false;
            return true;
        };
        // Run after each group of edits. QCOMPARE and QVERIFY return only from this lambda, so a
        // mismatch is recorded as a failure but the test goes on with its next edit.
        const auto check = [&] {
            QVERIFY(same(Ui(w).lstFileTypes, w.choices().fileTypes));
            QVERIFY(same(Ui(w).lstFolders, w.choices().folders));
            // Drives are compared by number and tick only, because the text of a drive row is not
            // simply its path.
            QCOMPARE(int(w.choices().drives.size()), Ui(w).lstDriver->count());
            for (int i = 0; i < Ui(w).lstDriver->count(); ++i)
                QCOMPARE(w.choices().drives[size_t(i)].checked, Ui(w).lstDriver->item(i)->checkState() == Qt::Checked);
            QStringList shown;
            for (int i = 0; i < Ui(w).cboUserFiles->count(); ++i) shown << Ui(w).cboUserFiles->itemText(i);
            QCOMPARE(w.choices().userFiles, shown);
        };
        check();
        for (const char *t : {"*.ABC", "*.DEF", "*.GHI"}) {
            Ui(w).txtEditType->setText(t);
            QTest::mouseClick(Ui(w).cmdEditType[0], Qt::LeftButton);
        }
        // The three new types are at the end: 36 rows become 39, so *.ABC is at 36, *.DEF at 37
        // and *.GHI at 38.
        const int abc = Ui(w).lstFileTypes->count() - 3;
        Ui(w).lstFileTypes->setCurrentRow(abc + 1); // *.DEF, in the middle
        Ui(w).mnuRemoveType->trigger();
        // Removing row 37 moved *.GHI from 38 to 37. Had the choices kept the old order, this tick
        // change would land on another type than the one shown.
        Ui(w).lstFileTypes->item(abc + 1)->setCheckState(Qt::Unchecked); // now *.GHI
        check();
        QCOMPARE(w.choices().fileTypes[size_t(abc + 1)].text, QStringLiteral("*.GHI"));
        QVERIFY(!w.choices().fileTypes[size_t(abc + 1)].checked);
        for (const char *n : {"one", "two", "three"}) {
            Ui(w).txtUserFiles->setText(n);
            QTest::mouseClick(Ui(w).cmdUserFiles[0], Qt::LeftButton);
        }
        // Index 1 is "two", the middle one, so a removal that took the first or last name by
        // mistake would show in the comparison below.
        Ui(w).cboUserFiles->setCurrentIndex(1);
        QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton);
        check();
        QCOMPARE(w.choices().userFiles, QStringList({"one", "three"}));
        // Two answers are queued for the two clicks that follow. Both folders were created at the
        // top because a path that does not exist is refused, as folderChecksThroughTheDialog
        // shows.
        h.folderDialog.next << h.dir.filePath("data/Work") << h.dir.filePath("data/Play");
        QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        // Two defaults and two new folders make four rows, so Work is at 2 and Play at 3. After
        // the removal Play is at 2, the index that is then unticked.
        const int work = Ui(w).lstFolders->count() - 2;
        Ui(w).lstFolders->setCurrentRow(work);
        Ui(w).mnuRemoveFolder->trigger();
        Ui(w).lstFolders->item(work)->setCheckState(Qt::Unchecked); // now data/Play
        Ui(w).lstDriver->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        check();
        QCOMPARE(w.choices().folders.back().text, h.dir.filePath("data/Play"));
        QVERIFY(!w.choices().folders.back().checked);
        QCOMPARE(w.choices().scanOption, 1);
        QCOMPARE(w.choices().recycleBin, Ui(w).chkRecycleBin->isChecked());
    }

    // Rows dragged from another list are not taken by the window's lists (only colour swatches
    // are): a row shown there that the choices do not hold would be searched, ticked and saved
    // out of step.
    void listsTakeNoDroppedRows()
    {
        Harness h;
        frmMain &w = h.start();
        QListWidget other;
        other.addItem(QStringLiteral("dropped"));
        // mimeData() hands its result to the caller, hence the unique_ptr. It must outlive all the
        // events below, which only hold a plain pointer to it.
        std::unique_ptr<QMimeData> data(other.model()->mimeData({other.model()->index(0, 0)}));
        for (QListWidget *list : {Ui(w).lstDriver, Ui(w).lstFileTypes, Ui(w).lstFolders}) {
            const int before = list->count();
            const QPoint at = list->visualItemRect(list->item(0)).center();
            // Enter, move and drop are sent in the order of a real drag. They go to the viewport,
            // which is where Qt delivers drag events for a scrolling list, and sendEvent handles
            // each one before it returns, so events on the stack are fine.
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(list->viewport(), &drop);
            QCOMPARE(list->count(), before);
            // The unchanged row count alone would not show that the drop was refused; the event
            // itself must be left unaccepted too.
            QVERIFY(!drop.isAccepted());
        }
        QCOMPARE(int(w.choices().drives.size()), Ui(w).lstDriver->count());
    }

    // Changes each kind of choice away from its default, restarts, and checks both the file and
    // the new window. Using values other than the defaults matters: a setting that was not saved
    // would otherwise come back right by chance.
    void everyChoiceSurvivesARestart()
    {
        Harness h;
        h.dir.add("data/Work/");
        frmMain &w = h.start();
        for (const char *t : {"*.ABC", "*.XYZ"}) {
            Ui(w).txtEditType->setText(t);
            QTest::mouseClick(Ui(w).cmdEditType[0], Qt::LeftButton);
        }
        // The first start fills rows 0 to 35, so *.ABC is row 36 and *.XYZ row 37.
        Ui(w).lstFileTypes->item(37)->setCheckState(Qt::Unchecked); // *.XYZ
        Ui(w).lstFileTypes->item(3)->setCheckState(Qt::Unchecked);  // ~*.*
        for (const char *n : {"~$MyFile.Doc", "Thumbs.db"}) {
            Ui(w).txtUserFiles->setText(n);
            QTest::mouseClick(Ui(w).cmdUserFiles[0], Qt::LeftButton);
        }
        h.folderDialog.next << h.dir.filePath("data/Work");
        QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        QCOMPARE(h.messages.shown.size(), 0);
        Ui(w).lstFolders->item(0)->setCheckState(Qt::Unchecked);
        // The two drive ticks are swapped against their defaults, so neither can be mistaken for
        // the state of a drive without a saved line.
        Ui(w).lstDriver->item(0)->setCheckState(Qt::Unchecked);
        Ui(w).lstDriver->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        QTest::mouseClick(Ui(w).optUserFiles[1], Qt::LeftButton);
        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        QCOMPARE(w.choices().deleteFlags(), 84);

        h.restart();
        frmMain &r = *h.w;
        const QByteArray ini = h.ini();
        // The user's own types continue the numbering of the rows the first start added: Type10 is
        // the last of those, and the typed ones become Type11 and Type12.
        QVERIFY(ini.contains("Type9=.DS_Store\nType10=core\nType11=*.ABC\nType12=*.XYZ\n*.TMP=True\n"));
        QVERIFY(ini.contains("*.ABC=True\n*.XYZ=False\n"));
        QVERIFY(ini.contains("[UserFiles]\nFile0=~$MyFile.Doc\nFile1=Thumbs.db\n"));
        // The default folders get no number, so the only added folder is Dir0 although it is the
        // third row.
        QVERIFY(ini.contains("[Folders]\nDir0=" + QFile::encodeName(h.dir.filePath("data/Work")) + "\n"));
        QCOMPARE(rows(Ui(r).lstFileTypes).mid(25), kLinuxJunk + QStringList({"*.ABC", "*.XYZ"}));
        QCOMPARE(Ui(r).lstFileTypes->item(37)->checkState(), Qt::Unchecked);
        QCOMPARE(Ui(r).lstFileTypes->item(3)->checkState(), Qt::Unchecked);
        QCOMPARE(Ui(r).lstFileTypes->item(36)->checkState(), Qt::Checked);
        QCOMPARE(Ui(r).cboUserFiles->count(), 2);
        // The names are saved, but which one was current is not carried over: Thumbs.db was added
        // last, yet the new window starts on the first name.
        QCOMPARE(Ui(r).cboUserFiles->currentIndex(), 0);
        QCOMPARE(rows(Ui(r).lstFolders).last(), h.dir.filePath("data/Work"));
        QCOMPARE(Ui(r).lstFolders->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(checkedRows(Ui(r).lstDriver), QStringList({"/media/usb"}));
        QVERIFY(Ui(r).optScanOption[1]->isChecked());
        QCOMPARE(r.choices().scanOption, 1);
        QVERIFY(Ui(r).optUserFiles[1]->isChecked());
        QCOMPARE(r.choices().tempOnly, 1);
        QVERIFY(Ui(r).chkRecycleBin->isChecked());
        // A state that was loaded has text 110, whereas a tick made by a click shows 183.
        QCOMPARE(Ui(r).chkRecycleBin->toolTip(), Str(110));
        QCOMPARE(r.choices().deleteFlags(), 84);
        // A second close writes the same lines again (rewritten sections move to the end).
        r.close();
        // Sorting ignores where a line stands but still counts it, so a lost, changed or doubled
        // line makes the two lists differ.
        auto sortedLines = [](const QByteArray &b) {
            QList<QByteArray> l = b.split('\n');
            std::sort(l.begin(), l.end());
            return l;
        };
        QCOMPARE(sortedLines(h.ini()), sortedLines(ini));
    }

    // Linux paths that differ only in case are different places. Both the folder ticks and the
    // drive ticks must be looked up with exact case, unlike file types, where *.tmp and *.TMP are
    // the same.
    void foldersAndDrivesDifferingInCaseKeepTheirOwnCheckStates()
    {
        Harness h;
        // The line has the layout of /proc/self/mountinfo: device 8:49 is mounted at /media/USB.
        // The next line marks that same device number as removable, so the new drive starts
        // unticked.
        h.mounts.text += "4 1 8:49 / /media/USB rw - vfat /dev/sdd1 rw\n";
        h.mounts.blockDevices.removable << "8:49";
        const QByteArray upper = QFile::encodeName(h.dir.filePath("data/CaseA"));
        const QByteArray lower = QFile::encodeName(h.dir.filePath("data/casea"));
        // Only the lower-case folder has a saved tick, False. A lookup that ignored case would
        // give it to CaseA as well, which must instead come up ticked as a folder without a saved
        // line.
        h.writeIni("[Folders]\nDir0=" + upper + "\nDir1=" + lower + "\n" + QFile::encodeName(h.tmp()) + "=True\n"
                   + QFile::encodeName(h.dir.filePath("recent")) + "=True\n" + lower + "=False\n"
                   "[LocalDriver]\n/media/usb=True\n");
        frmMain &w = h.start();
        QCOMPARE(rows(Ui(w).lstFolders).mid(2), QStringList({h.dir.filePath("data/CaseA"), h.dir.filePath("data/casea")}));
        QCOMPARE(Ui(w).lstFolders->item(2)->checkState(), Qt::Checked);
        QCOMPARE(Ui(w).lstFolders->item(3)->checkState(), Qt::Unchecked);
        QCOMPARE(checkedRows(Ui(w).lstDriver), QStringList({"/  SYSTEM", "/media/usb"})); // /media/USB: removable, unsaved
        // All four ticks are turned round, so the restart has to bring back the opposite of what
        // was loaded and cannot pass with the old values.
        Ui(w).lstFolders->item(2)->setCheckState(Qt::Unchecked);
        Ui(w).lstFolders->item(3)->setCheckState(Qt::Checked);
        Ui(w).lstDriver->item(1)->setCheckState(Qt::Unchecked);
        Ui(w).lstDriver->item(2)->setCheckState(Qt::Checked);

        h.restart();
        QVERIFY(h.ini().contains(upper + "=False\n" + lower + "=True\n"));
        QVERIFY(h.ini().contains("/media/usb=False\n/media/USB=True\n"));
        QCOMPARE(Ui(*h.w).lstFolders->item(2)->checkState(), Qt::Unchecked);
        QCOMPARE(Ui(*h.w).lstFolders->item(3)->checkState(), Qt::Checked);
        QCOMPARE(checkedRows(Ui(*h.w).lstDriver), QStringList({"/  SYSTEM", "/media/USB"}));
    }

    // Feeds the reader values a person might type. Section names and file type keys match in any
    // case. A number out of range or not a number falls back to 0, so ScanOption=7 and
    // TempOnly=abc both give the first option.
    void handEditedFiles()
    {
        Harness h;
        h.writeIni("; kept as it was\n[fileTYPE]\n*.tmp=false\n*.bak=no\n[SETTINGS]\nScanOption=7\nRecycleBin=1\nTempOnly=abc\n"
                   "[Folders]\n" + QFile::encodeName(h.tmp()) + "=FALSE\n[LocalDriver]\n/=maybe\n/media/usb=TRUE\n/gone=True\n"
                   "[Other]\nmine=1\n");
        frmMain &w = h.start();
        QCOMPARE(Ui(w).lstFileTypes->item(0)->checkState(), Qt::Unchecked); // *.TMP: "false" in another case
        QCOMPARE(Ui(w).lstFileTypes->item(9)->checkState(), Qt::Checked);   // *.BAK: "no" is not "False"
        QCOMPARE(w.choices().scanOption, 0);
        QVERIFY(Ui(w).chkRecycleBin->isChecked());
        QCOMPARE(w.choices().deleteFlags(), 84);
        QCOMPARE(w.choices().tempOnly, 0);
        QCOMPARE(Ui(w).lstFolders->item(0)->checkState(), Qt::Unchecked);
        // /media/usb is ticked by "TRUE" in capitals. A word that is neither true nor false leaves
        // a drive at its default, and the removable drive's default would have been unticked.
        QCOMPARE(checkedRows(Ui(w).lstDriver), QStringList({"/  SYSTEM", "/media/usb"})); // "maybe": fixed drive checked
        w.close();
        const QByteArray ini = h.ini();
        // Closing rewrites the sections the window owns but keeps the comment at the top and the
        // foreign section [Other].
        QVERIFY(ini.startsWith("; kept as it was\n"));
        QVERIFY(ini.contains("[Other]\nmine=1\n"));
        QVERIFY(!ini.contains("/gone")); // a drive that is not listed is dropped
    }

    // A file that holds no readable text must not stop the start or leave odd values in the
    // choices.
    void binaryJunkConfigStartsWithDefaults()
    {
        Harness h;
        QByteArray junk;
        // 131 is odd, so the product runs through all 256 byte values before it repeats. 5000
        // bytes hold each value at least 19 times, zero bytes and line ends among them.
        for (int i = 0; i < 5000; ++i) junk += char((i * 131) % 256);
        h.writeIni(junk);
        frmMain &w = h.start();
        // 25 and not 36: the file exists, unreadable or not, so this is no first start and the
        // junk rows are not added.
        QCOMPARE(checkedRows(Ui(w).lstFileTypes).size(), 25);
        QCOMPARE(w.choices().scanOption, 0);
    }

    // A KVConfig.ini that is there but cannot be read is reported at start (the window then
    // shows the defaults) and left as it is when the window closes; so is one that turns
    // unreadable while the window is open.
    void unreadableConfigIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("atStart"); // "<folder>": a folder stands there
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("beforeClose"); // empty: left as at start
        QTest::addColumn<int>("textId");             // the reason shown at start; 0: none
        QByteArray junk;
        for (int i = 0; i < 5000; ++i) junk += char((i * 131) % 256);
        const QByteArray settings = "[Settings]\nRecycleBin=1\n";
        QTest::newRow("binary-junk") << junk << 0644 << QByteArray() << 971;
        // In Latin-1 the byte E9 is a letter, but in UTF-8 it starts a sequence of three bytes.
        // The line end after it cannot continue that sequence, so the text is not valid UTF-8.
        QTest::newRow("latin1-not-utf8") << QByteArray("[Folders]\nDir0=/srv/caf\xe9\n") << 0644 << QByteArray() << 971;
        // Both lines are well formed but stand under no section header. RecycleBin=1 is there so
        // that a window which read it anyway would show a ticked box.
        QTest::newRow("no-sections") << QByteArray("RecycleBin=1\nScanOption=1\n") << 0644 << QByteArray() << 971;
        // The mode is applied to whatever stands at the path, so the folder gets 0755 to stay
        // accessible.
        QTest::newRow("a-folder") << QByteArray("<folder>") << 0755 << QByteArray() << 972;
        QTest::newRow("mode-000") << settings << 0 << QByteArray() << 970;
        // This file is good at the start, so no message is expected. The junk is written over it
        // only once the window is open.
        QTest::newRow("turned-binary-while-open") << settings << 0644 << junk << 0;
    }
    void unreadableConfigIsReportedAndKept()
    {
        QFETCH(QByteArray, atStart);
        QFETCH(int, mode);
        QFETCH(QByteArray, beforeClose);
        QFETCH(int, textId);
        // File modes do not hold root back, so the window would read the file normally and the
        // expected message would not come. Only the mode-000 row is skipped; the others do not
        // depend on the user.
        if (mode == 0 && ::geteuid() == 0) QSKIP("root reads a file of mode 000");
        Harness h;
        const QByteArray path = QFile::encodeName(h.values.ConfigFile);
        if (atStart == "<folder>") QVERIFY(QDir().mkdir(h.values.ConfigFile));
        else h.writeIni(atStart);
        // The mode is set after the content is written, since a file of mode 000 could not be
        // opened for writing afterwards.
        QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);
        frmMain &w = h.start();
        if (textId) {
            QCOMPARE(h.messages.shown.size(), 1);
            QCOMPARE(h.messages.shown[0].text, Str(973).arg(h.values.ConfigFile, Str(textId)));
            QCOMPARE(h.messages.shown[0].icon, MsgIcon::Warning);
            // Where the file holds RecycleBin=1, an unticked box shows that nothing from the file
            // was taken over.
            QVERIFY(!Ui(w).chkRecycleBin->isChecked()); // the defaults
        } else {
            QCOMPARE(h.messages.shown.size(), 0);
            QVERIFY(Ui(w).chkRecycleBin->isChecked());
        }
        if (!beforeClose.isEmpty()) h.writeIni(beforeClose);
        // Without a change, a file left alone could just mean there was nothing to write. Flipping
        // the box makes sure the window has a difference to save when it closes.
        Ui(w).chkRecycleBin->setChecked(!Ui(w).chkRecycleBin->isChecked()); // something to save
        w.close();
        ::chmod(path.constData(), 0644);
        // The mode was set back to 0644 just before, because the test itself has to read the file
        // here. The content must be the last thing the test put there: beforeClose if it was
        // given, else atStart.
        if (atStart == "<folder>") QVERIFY(QFileInfo(h.values.ConfigFile).isDir());
        else QCOMPARE(h.ini(), beforeClose.isEmpty() ? atStart : beforeClose);
    }

    // Follows the file type box through adding, refusing, hovering and removing. The steps build
    // on each other: the row numbers further down count on the rows added above, so a new step in
    // between shifts them.
    void fileTypeEditing()
    {
        Harness h;
        h.writeIni(""); // not a first start: the built-in rows alone
        frmMain &w = h.start();
        auto add = [&](const QString &t) {
            Ui(w).txtEditType->setText(t);
            QTest::mouseClick(Ui(w).cmdEditType[0], Qt::LeftButton);
        };
        // This entry is dropped without a word: no row and no message, unlike the refusals that
        // follow.
        add("ab");
        QCOMPARE(Ui(w).lstFileTypes->count(), 25);
        QCOMPARE(h.messages.shown.size(), 0);
        // The pattern for all files is refused with blanks around it too, so the check does not
        // depend on the exact text typed.
        for (const char *all : {"*.*", "  *.*  ", "*.*"}) {
            add(all);
            QCOMPARE(h.messages.shown.last().text, Str(190));
            QCOMPARE(h.messages.shown.last().icon, MsgIcon::Error);
        }
        add("*.tmp");
        QCOMPARE(h.messages.shown.last().text, Str(191));
        // *.TMP is row 0. The refusal leads the user to the row that already covers what was
        // typed.
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), 0);
        add(" *.abc");
        QCOMPARE(Ui(w).lstFileTypes->item(25)->text(), QStringLiteral(" *.abc")); // kept as typed
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), 25);
        QCOMPARE(Ui(w).lstFileTypes->item(25)->checkState(), Qt::Checked);
        // Blanks and case are ignored when looking for a duplicate, although they are kept in the
        // stored row: " *.bak" is found as *.BAK in row 9, while " *.abc" above kept its blank.
        add(" *.bak");
        QCOMPARE(h.messages.shown.last().text, Str(191));
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), 9);
        QCOMPARE(Ui(w).lstFileTypes->count(), 26);
        add("*.def");
        add("*.ghi");

        // Hovering a user row shows text 219; below the last row the last row's text.
        Ui(w).lstFileTypes->scrollToTop();
        w.HoverFileTypes(rowCentre(Ui(w).lstFileTypes, 0));
        QCOMPARE(Ui(w).lstFileTypes->toolTip(), "*.TMP File - " + Str(210));
        Ui(w).lstFileTypes->scrollToBottom();
        // There are 28 rows now, 25 built-in and 3 typed, so the last one is 27. A point at the
        // bottom edge resolves to it even when it lies below the row itself.
        w.HoverFileTypes(QPoint(5, Ui(w).lstFileTypes->viewport()->height() - 1));
        QCOMPARE(w.state().HoverTypeIndex, 27);
        QCOMPARE(Ui(w).lstFileTypes->toolTip(), "*.ghi File - " + Str(219));

        // Built-in rows cannot be removed, through the menu or the button.
        const int before = h.messages.shown.size();
        Ui(w).lstFileTypes->setCurrentRow(4);
        Ui(w).mnuRemoveType->trigger();
        QCOMPARE(h.messages.shown.size(), before + 1);
        QCOMPARE(h.messages.shown.last().text, Str(254));
        Ui(w).txtEditType->setText("x");
        QTest::mouseClick(Ui(w).cmdEditType[1], Qt::LeftButton);
        QCOMPARE(Ui(w).txtEditType->text(), QString()); // emptied even after the refusal
        QCOMPARE(Ui(w).lstFileTypes->count(), 28);

        // Removing a middle user row makes the row that moved up current; the last, the new last.
        Ui(w).lstFileTypes->setCurrentRow(26);
        // *.def leaves row 26 and *.ghi moves up from 27 into it. The current row number stays 26
        // but now means another type, so the next click removes *.ghi without a new selection.
        QTest::mouseClick(Ui(w).cmdEditType[1], Qt::LeftButton);
        QCOMPARE(rows(Ui(w).lstFileTypes).mid(25), QStringList({" *.abc", "*.ghi"}));
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), 26);
        QTest::mouseClick(Ui(w).cmdEditType[1], Qt::LeftButton);
        QCOMPARE(Ui(w).lstFileTypes->currentRow(), 25);
    }

    // Covers the list of names that must not be deleted. Names are trimmed before they are stored,
    // unlike file types, and duplicates are found without regard to case.
    void protectedNameEditing()
    {
        Harness h;
        frmMain &w = h.start();
        auto add = [&](const QString &t) {
            Ui(w).txtUserFiles->setText(t);
            QTest::mouseClick(Ui(w).cmdUserFiles[0], Qt::LeftButton);
        };
        // An empty box adds nothing and says nothing: the message count checked further down is 1,
        // from the duplicate alone.
        add("");
        QCOMPARE(Ui(w).cboUserFiles->count(), 0);
        add("~$MyFile.Doc");
        add("   Report.doc   ");
        QCOMPARE(Ui(w).cboUserFiles->itemText(1), QStringLiteral("Report.doc"));
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("Report.doc"));
        add("~$myfile.doc");
        QCOMPARE(h.messages.shown.size(), 1);
        // The message ends with the name as it was typed, not as it is stored, while the current
        // row becomes the stored one at index 0.
        QCOMPARE(h.messages.shown[0].text, Str(192) + "~$myfile.doc");
        QCOMPARE(Ui(w).cboUserFiles->currentIndex(), 0);
        add("   ");
        QCOMPARE(Ui(w).cboUserFiles->count(), 3);
        QCOMPARE(Ui(w).cboUserFiles->itemText(2), QString()); // blanks pass the emptiness test

        Ui(w).cboUserFiles->setCurrentIndex(2);
        // Removing the last of three names, index 2, makes the new last one, index 1, current.
        QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton);
        QCOMPARE(Ui(w).cboUserFiles->currentIndex(), 1);
        Ui(w).cboUserFiles->setCurrentIndex(0);
        QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton);
        // The second click needs no new selection: once the first name is gone, Report.doc has
        // moved to index 0 and is current.
        QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton);
        QCOMPARE(Ui(w).cboUserFiles->count(), 0);
        QCOMPARE(Ui(w).cboUserFiles->currentIndex(), -1);
        Ui(w).txtUserFiles->setText("left");
        QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton); // nothing to remove: text stays
        QCOMPARE(Ui(w).txtUserFiles->text(), QStringLiteral("left"));

        QTest::mouseClick(Ui(w).optUserFiles[1], Qt::LeftButton);
        QCOMPARE(w.choices().tempOnly, 1);
        QCOMPARE(Ui(w).optUserFiles[1]->toolTip(), Str(138));
    }

    // Whatever makes a row current (adding, a refused duplicate, removing), the tool-tip is
    // that row's text, never a row that is gone; with no row left it is empty.
    void protectedNamesToolTipFollowsTheCurrentRow()
    {
        Harness h;
        h.writeIni("[UserFiles]\nFile0=a.doc\nFile1=b.doc\n");
        frmMain &w = h.start();
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), Str(140)); // the help text until the user acts
        auto add = [&](const QString &t) {
            Ui(w).txtUserFiles->setText(t);
            QTest::mouseClick(Ui(w).cmdUserFiles[0], Qt::LeftButton);
        };
        auto remove = [&] { QTest::mouseClick(Ui(w).cmdUserFiles[1], Qt::LeftButton); };

        // a.doc is already current, so the index does not change and the combo box sends no signal
        // for it. The tool-tip has to be set on this path directly, or the help text would stay.
        add("A.DOC"); // refused: the row already current
        QCOMPARE(Ui(w).cboUserFiles->currentText(), QStringLiteral("a.doc"));
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("a.doc"));
        add("c.doc");
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("c.doc"));
        remove(); // c.doc goes, b.doc becomes current
        QCOMPARE(Ui(w).cboUserFiles->currentText(), QStringLiteral("b.doc"));
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("b.doc"));
        add("a.DOC"); // refused: another row becomes current
        QCOMPARE(Ui(w).cboUserFiles->currentIndex(), 0);
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("a.doc"));
        // Index 0 is removed and b.doc moves into it. The index may look the same before and
        // after, so the tip must be taken from the new text and not from a change of number.
        remove();
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QStringLiteral("b.doc"));
        remove();
        QCOMPARE(Ui(w).cboUserFiles->count(), 0);
        QCOMPARE(Ui(w).cboUserFiles->toolTip(), QString());
    }

    // The tip is put together from the folder, one blank and text 129. Without a cache folder it
    // is text 129 alone, with no blank in front, as the first test checks.
    void cacheButtonToolTipNamesTheCacheFolderWhenThereIsOne()
    {
        Harness h;
        h.values.folders.InternetCacheDir = h.dir.filePath("home/.cache/browser/Cache");
        QCOMPARE(Ui(h.start()).cmdEditDir[0]->toolTip(), h.dir.filePath("home/.cache/browser/Cache") + " " + Str(129));
    }

    // Sends one path after another through the folder dialog and checks which are refused, which
    // need a question and which are added at once. Later steps count on the rows that earlier ones
    // added.
    void folderChecksThroughTheDialog()
    {
        Harness h;
        h.dir.add("data/.hidden/");
        h.dir.add("data/plain/");
        frmMain &w = h.start();
        // Queues one folder for the dialog and the answers to any message it leads to. The answers
        // are replaced on each call, so one left unused by an earlier step cannot answer a later
        // question.
        auto choose = [&](const QString &p, QList<int> answers = {}) {
            h.folderDialog.next << p;
            h.messages.answers = answers;
            QTest::mouseClick(Ui(w).cmdEditDir[1], Qt::LeftButton);
        };
        // An empty path stands for a cancelled dialog. The dialog was still shown, as its title
        // proves, but no message follows.
        choose(QString()); // cancelled
        QCOMPARE(h.messages.shown.size(), 0);
        QCOMPARE(h.folderDialog.titles.last(), Str(189));
        choose("/");
        QCOMPARE(h.messages.shown.last().text, Str(258));
        // The path lies on the removable drive mounted at /media/usb and is refused with the same
        // text as /run/user below, before any row is added.
        choose("/media/usb/photos");
        QCOMPARE(h.messages.shown.last().text, Str(257));
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Warning);
        choose("/run/user");
        QCOMPARE(h.messages.shown.last().text, Str(257));
        choose(h.tmp());
        QCOMPARE(h.messages.shown.last().text, Str(259));
        QCOMPARE(Ui(w).lstFolders->currentRow(), 0);
        // A hidden folder is a question and not a refusal. It is asked twice with the same path:
        // No leaves the list at 2 rows, Yes brings it to 3.
        choose(h.dir.filePath("data/.hidden"), {IDNO});
        QCOMPARE(h.messages.shown.last().text, Str(268) + Str(266) + "\n" + Str(285));
        QCOMPARE(h.messages.shown.last().buttons, MsgButtons::YesNo);
        QCOMPARE(Ui(w).lstFolders->count(), 2);
        choose(h.dir.filePath("data/.hidden"), {IDYES});
        QCOMPARE(Ui(w).lstFolders->count(), 3);
        // Remembers the message count so that the ordinary folder after it can be shown to go in
        // without any question.
        const int shown = h.messages.shown.size();
        choose(h.dir.filePath("data/plain"));
        QCOMPARE(h.messages.shown.size(), shown);
        QCOMPARE(rows(Ui(w).lstFolders).last(), h.dir.filePath("data/plain"));
        QCOMPARE(Ui(w).lstFolders->currentRow(), 3);
        QCOMPARE(Ui(w).lstFolders->item(3)->checkState(), Qt::Checked);
        choose(h.dir.filePath("data/missing"), {IDCANCEL});
        QCOMPARE(h.messages.shown.last().text, Str(913)); // the lookup failed: path not found
        QCOMPARE(Ui(w).lstFolders->count(), 4);

        // Default rows stay; user rows go.
        Ui(w).lstFolders->setCurrentRow(1);
        Ui(w).mnuRemoveFolder->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(253));
        QCOMPARE(Ui(w).lstFolders->count(), 4);
        Ui(w).lstFolders->setCurrentRow(3);
        QTest::mouseClick(Ui(w).cmdEditDir[2], Qt::LeftButton);
        QCOMPARE(Ui(w).lstFolders->count(), 3);
        // The removed row was the last one, so the row above it, .hidden at index 2, becomes
        // current.
        QCOMPARE(Ui(w).lstFolders->currentRow(), 2);

        // Hover texts and opening.
        w.HoverFolders(rowCentre(Ui(w).lstFolders, 0));
        QCOMPARE(Ui(w).lstFolders->toolTip(), Str(220));
        w.HoverFolders(rowCentre(Ui(w).lstFolders, 1));
        QCOMPARE(Ui(w).lstFolders->toolTip(), Str(221));
        // The two default rows have texts of their own, whereas a user's folder shows its path. A
        // point below the rows counts as the last row, here 2.
        w.HoverFolders(QPoint(5, Ui(w).lstFolders->viewport()->height() - 2));
        QCOMPARE(w.state().HoverFolderIndex, 2);
        QCOMPARE(Ui(w).lstFolders->toolTip(), h.dir.filePath("data/.hidden"));
        Ui(w).lstFolders->setCurrentRow(2);
        Ui(w).mnuOpenFolder->trigger();
        QCOMPARE(h.shell.opened, QStringList({h.dir.filePath("data/.hidden")}));
    }

    // Checks the drive list's tips and the way a drive is opened, with the space figures and the
    // readiness coming from the fakes in the harness.
    void driveToolTipsAndOpening()
    {
        Harness h;
        frmMain &w = h.start();
        w.HoverDrivers(rowCentre(Ui(w).lstDriver, 0));
        QCOMPARE(w.state().HoverDriveIndex, 0);
        QCOMPARE(Ui(w).lstDriver->toolTip(), Str(205) + "/" + Str(207) + "10 MB" + Str(208) + "8 MB" + Str(209) + "1 MB");
        w.HoverDrivers(rowCentre(Ui(w).lstDriver, 1));
        QCOMPARE(Ui(w).lstDriver->toolTip(), Str(205) + "/media/usb" + Str(206));
        QVERIFY(!h.mounts.spaceAsked.contains("/media/usb")); // a removable drive is never asked
        // A point outside the list to the upper left belongs to no row, so the index is -1 and the
        // tip is emptied. This differs from a point below the rows, which counts as the last row.
        w.HoverDrivers(QPoint(-5, -5));
        QCOMPARE(w.state().HoverDriveIndex, -1);
        QCOMPARE(Ui(w).lstDriver->toolTip(), QString());

        Ui(w).lstDriver->setCurrentRow(0);
        Ui(w).mnuOpenDriver->trigger();
        QCOMPARE(h.shell.opened, QStringList({"/"}));
        // /media/usb does not exist here: the probe fails, not ready, Retry offered.
        Ui(w).lstDriver->setCurrentRow(1);
        // Retry tries the drive again, which fails once more and shows the message a second time;
        // Cancel then ends it. That makes two messages, and the list of opened paths still holds
        // only "/".
        h.messages.answers = {IDRETRY, IDCANCEL};
        Ui(w).mnuOpenDriver->trigger();
        QCOMPARE(h.messages.shown.size(), 2);
        QCOMPARE(h.messages.shown[0].text, Str(911));
        QCOMPARE(h.messages.shown[0].buttons, MsgButtons::RetryCancel);
        QCOMPARE(h.shell.opened.size(), 1);
        // No current row: nothing happens.
        Ui(w).lstDriver->setCurrentRow(-1);
        Ui(w).mnuOpenDriver->trigger();
        QCOMPARE(h.messages.shown.size(), 2);
    }

    // A click below the last row makes the nearest row, the last, current, and shows it
    // selected as a click on the row itself does; a right-click does so before its menu.
    void clickBelowTheRowsSelectsTheLastRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("right");
        QTest::newRow("folders-left") << "lstFolders" << false;
        QTest::newRow("folders-right") << "lstFolders" << true;
        QTest::newRow("drives-left") << "lstDriver" << false;
        QTest::newRow("drives-right") << "lstDriver" << true;
    }
    void clickBelowTheRowsSelectsTheLastRow()
    {
        QFETCH(QString, list);
        QFETCH(bool, right);
        Harness h;
        frmMain &w = h.start();
        // The controls are found by object name, which lets one table drive both lists with the
        // same code.
        QListWidget *l = w.findChild<QListWidget *>(list);
        QVERIFY(l);
        const int last = l->count() - 1;
        const QPoint below(5, l->viewport()->height() - 2);
        // Guards the test itself: if the rows filled the list, the click would hit a row and pass
        // without trying the empty space.
        QVERIFY(below.y() > l->visualItemRect(l->item(last)).bottom()); // really empty space
        // No row may be current beforehand, so that the result can only come from the click.
        l->setCurrentRow(-1);
        QTest::mouseClick(l->viewport(), right ? Qt::RightButton : Qt::LeftButton, {}, below);
        QCOMPARE(l->currentRow(), last);
        // Current and selected are separate states in Qt, so a row can be current without being
        // highlighted. Both are checked, and the size below shows that no other row is selected
        // with it.
        QVERIFY(l->item(last)->isSelected());
        QCOMPARE(l->selectedItems().size(), 1);
        // The right-click cases can leave a menu open, which must not be there when the next row
        // runs. Hiding a menu that is not open does nothing, so left-click cases can share this
        // line.
        for (QMenu *m : {Ui(w).mnuFolderList, Ui(w).mnuDriverList}) m->hide();
    }

    // The captions and tips at start differ from those set by a click. Option 0 shows text 143
    // until it is clicked itself; clicking option 1 leaves it alone, and only the later click
    // turns it into text 223.
    void optionCaptionsChangeOnClick()
    {
        Harness h;
        frmMain &w = h.start();
        QCOMPARE(Ui(w).optScanOption[0]->text(), Str(143));
        QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        QCOMPARE(w.choices().scanOption, 1);
        QCOMPARE(Ui(w).optScanOption[1]->text(), Str(225));
        QCOMPARE(Ui(w).optScanOption[1]->toolTip(), Str(226));
        QCOMPARE(Ui(w).optScanOption[0]->text(), Str(143));
        QTest::mouseClick(Ui(w).optScanOption[0], Qt::LeftButton);
        QCOMPARE(Ui(w).optScanOption[0]->text(), Str(223));
        QCOMPARE(Ui(w).optScanOption[0]->toolTip(), Str(224));
        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        QCOMPARE(w.choices().deleteFlags(), 84);
        QCOMPARE(Ui(w).chkRecycleBin->toolTip(), Str(183));
        QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        QCOMPARE(w.choices().deleteFlags(), 20);
        QCOMPARE(Ui(w).chkRecycleBin->toolTip(), Str(181));
    }

    // The trash box's tool-tip says what the box does in the state it is in, however it got
    // there: ticked, files go to the trash; unticked, they are deleted for good.
    void trashBoxToolTipTellsTheTruth_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("text");
        // An empty entry here means that no file is written at all, so this row is a true first
        // start.
        QTest::newRow("first-start-unticked") << QByteArray() << 0 << false << 108;
        QTest::newRow("saved-ticked") << QByteArray("[Settings]\nRecycleBin=1\n") << 0 << true << 110;
        QTest::newRow("saved-unticked") << QByteArray("[Settings]\nRecycleBin=0\n") << 0 << false << 108;
        QTest::newRow("ticked-by-a-click") << QByteArray("[Settings]\nRecycleBin=0\n") << 1 << true << 183;
        QTest::newRow("unticked-by-a-click") << QByteArray("[Settings]\nRecycleBin=1\n") << 1 << false << 181;
        // Two clicks end where the file began, ticked, but the tip is 183 and not the 110 of a
        // loaded tick: the text depends on how the state was reached as well as on the state.
        QTest::newRow("ticked-again") << QByteArray("[Settings]\nRecycleBin=1\n") << 2 << true << 183;
    }
    void trashBoxToolTipTellsTheTruth()
    {
        QFETCH(QByteArray, saved);
        QFETCH(int, clicks);
        QFETCH(bool, ticked);
        QFETCH(int, text);
        Harness h;
        if (!saved.isEmpty()) h.writeIni(saved);
        frmMain &w = h.start();
        for (int i = 0; i < clicks; ++i) QTest::mouseClick(Ui(w).chkRecycleBin, Qt::LeftButton);
        QCOMPARE(Ui(w).chkRecycleBin->isChecked(), ticked);
        QCOMPARE(w.choices().deleteFlags(), ticked ? 84 : 20);
        const QString tip = Ui(w).chkRecycleBin->toolTip();
        QCOMPARE(tip, Str(text));
        // The words themselves: "核取" (ticked) leads the text of the ticked box, "不核取"
        // (unticked) that of the unticked one, and each names what the box then does.
        QCOMPARE(tip.startsWith(QStringLiteral("不核取")), !ticked);
        // The prefix has to be tested, not mere containment: the text for unticked also contains
        // these two characters, after its first one.
        QVERIFY(tip.startsWith(QStringLiteral("核取")) == ticked);
        QCOMPARE(tip.contains(QStringLiteral("永久刪除")), !ticked);
        QCOMPARE(tip.contains(QStringLiteral("先移到垃圾桶，後悔時可以復原")), ticked);
    }

    // While a run is on, the window refuses to close and stays visible. Once unlocked, the exit
    // button closes it and the settings are written.
    void windowLocksDuringARun()
    {
        Harness h;
        frmMain &w = h.start();
        w.DisableAll();
        // Locked twice but unlocked only once below: the lock is a plain state and does not count
        // its calls, so one EnableAll is enough.
        w.DisableAll();
        QVERIFY(!Ui(w).fraDelete->isEnabled());
        QVERIFY(!Ui(w).ToolbarButton[1]->isEnabled());
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        w.EnableAll();
        QVERIFY(Ui(w).ToolbarButton[9]->isEnabled());
        QVERIFY(Ui(w).fraDelete->isEnabled());
        Ui(w).ToolbarButton[9]->trigger(); // exit
        QVERIFY(!w.isVisible());
        QVERIFY(h.ini().contains("[Settings]"));
    }

    // One button switches to the large results list and back. The width is noted first, so that
    // the way back can be checked to restore exactly the same layout.
    void switchingTheViewMode()
    {
        Harness h;
        frmMain &w = h.start();
        const QString key = QStringLiteral(" (F11)"); // every tip names the command's key
        QCOMPARE(Ui(w).ToolbarButton[5]->toolTip(), Str(115) + key);
        const int normalWidth = Ui(w).fraList->width();
        Ui(w).ToolbarButton[5]->trigger();
        QVERIFY(w.state().ListMaximized);
        QVERIFY(!Ui(w).fraDelete->isVisible());
        QVERIFY(!Ui(w).fraDriverType->isVisible());
        QVERIFY(Ui(w).fraList->width() > normalWidth);
        QCOMPARE(Ui(w).ToolbarButton[5]->toolTip(), Str(201) + key);
        Ui(w).ToolbarButton[5]->trigger();
        QVERIFY(Ui(w).fraDelete->isVisible());
        QCOMPARE(Ui(w).fraList->width(), normalWidth);
        // The tip is text 115 at start, 201 while the list is large and 200 after going back, so
        // the normal view has two texts depending on whether the button was used.
        QCOMPARE(Ui(w).ToolbarButton[5]->toolTip(), Str(200) + key);
        QCOMPARE(w.results()->columnCountSet(), 4);
    }

    // The results list keeps its rows' pictures by type name, in the window's language under
    // an English locale too: a log file is a "程式紀錄檔", a text file a "純文字文件".
    void resultTypesInTraditionalChineseUnderAnEnglishLocale()
    {
        // A default-made QLocale is a copy of the current default. It is kept because setDefault
        // acts on the whole process and would otherwise carry over into the tests that follow.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Harness h;
        h.dir.add("tmp/run.log", "x");
        h.dir.add("tmp/notes.txt", "y");
        frmMain &w = h.start();
        // Leaves only the temporary folder ticked, so that the two files created above are the
        // whole result.
        for (int i = 0; i < Ui(w).lstFolders->count(); ++i)
            Ui(w).lstFolders->item(i)->setCheckState(Ui(w).lstFolders->item(i)->text() == h.tmp() ? Qt::Checked : Qt::Unchecked);
        // Two messages come up during the scan and both are answered with OK; the answers must be
        // queued before the button is triggered.
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        // Put back before the first check, since a failed QCOMPARE leaves the function at once and
        // would skip it.
        QLocale::setDefault(before);
        QCOMPARE(w.results()->size(), 2);
        QVERIFY(w.results()->iconIndex(QStringLiteral("程式紀錄檔")) >= 0);
        QVERIFY(w.results()->iconIndex(QStringLiteral("純文字文件")) >= 0);
        // iconIndex gives -1 for a name it does not hold. The English type name must be missing,
        // which shows that the locale did not decide the key.
        QCOMPARE(w.results()->iconIndex(QStringLiteral("application log")), -1);
    }

    // A temporary file named like ~DF12AB.TMP that appeared since the program began joins the
    // protected names. The list of names seen at the beginning, StartupTempFiles, is what tells
    // new from old.
    void compoundDocumentFileOfTheStartIsProtected()
    {
        Harness h;
        h.dir.add("tmp/~DF12AB.TMP");
        frmMain &w = h.start(); // none at start (StartupTempFiles empty), one now
        // The three fixed names of every start plus the new file make 4, with the new one at the
        // end.
        QCOMPARE(w.state().FixedProtectedNames.size(), 4);
        QCOMPARE(w.state().FixedProtectedNames.last(), QStringLiteral("~DF12AB.TMP"));

        // The opposite case: the file was already there when the program began, so it is not added
        // and only the three fixed names remain. A second harness keeps its folder apart from the
        // first.
        Harness same;
        same.dir.add("tmp/~DF01.TMP");
        same.values.StartupTempFiles = {"~DF01.TMP"};
        QCOMPARE(same.start().state().FixedProtectedNames.size(), 3);
    }
};

// Supplies main(), which creates the application object that widgets need and then runs the slots.
// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
