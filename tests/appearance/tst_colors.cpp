// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"
#include "appearance/ColorValues.h"
#include "appearance/frmColors.h"
#include "mainwindow/ProgressStrip.h"
#include "resources/Strings.h"
#include "support/MainHarness.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

using namespace ruzadi;
using namespace ruzadi::test;

// Follows a colour from its saved text through the main window and palette to the painted widgets
// and back into the file, and also checks the about dialog. The window tests build a Harness each,
// so no colours or drag state carry over between them.
class TestColors : public QObject {
    Q_OBJECT
private slots:
    // The fallback differs from the expected value wherever the text holds a number, so a wrong
    // use of the fallback shows. Text that is no number gives the fallback, while a number outside
    // 32 bits gives the button text colour whatever the fallback is.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("expected");
        QTest::newRow("255-is-pure-red") << "255" << COLOR_WINDOW_VALUE << 255;
        QTest::newRow("window-colour") << "-2147483643" << COLOR_BTNTEXT_VALUE << COLOR_WINDOW_VALUE;
        QTest::newRow("abc-gives-default") << "abc" << COLOR_BTNFACE_VALUE << COLOR_BTNFACE_VALUE;
        QTest::newRow("empty-gives-default") << "" << COLOR_WINDOW_VALUE << COLOR_WINDOW_VALUE;
        QTest::newRow("beyond-32-bits-gives-button-text") << "99999999999" << COLOR_WINDOW_VALUE << COLOR_BTNTEXT_VALUE;
        // One below the smallest 32-bit value, -2147483648.
        QTest::newRow("beyond-32-bits-negative") << "-2147483649" << COLOR_WINDOW_VALUE << COLOR_BTNTEXT_VALUE;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, fallback);
        QFETCH(int, expected);
        QCOMPARE(ParseColorValue(text, fallback), expected);
    }

    void valuesToColours()
    {
        const QPalette pal = QApplication::palette();
        QCOMPARE(ColorOf(255, pal), QColor(255, 0, 0));
        QCOMPARE(ColorOf(RgbValue(1, 2, 3), pal), QColor(1, 2, 3));
        // System values have no fixed colour: they follow the palette passed in.
        QCOMPARE(ColorOf(COLOR_WINDOW_VALUE, pal), pal.color(QPalette::Base));
        QCOMPARE(ColorOf(COLOR_BTNFACE_VALUE, pal), pal.color(QPalette::Button));
        QCOMPARE(ColorOf(COLOR_BTNTEXT_VALUE, pal), pal.color(QPalette::ButtonText));
        QCOMPARE(ColorValueText(COLOR_WINDOW_VALUE), QStringLiteral("-2147483643"));
        QCOMPARE(MainWindowColorKeys().size(), size_t(34));
        // These two keys are spelled in other letter cases than the window's own, so the lookup
        // must disregard case.
        QCOMPARE(MainWindowColorDefault("typebtn1"), COLOR_BTNFACE_VALUE);
        QCOMPARE(MainWindowColorDefault("USERFILELIST1"), COLOR_WINDOW_VALUE);
        QCOMPARE(MainWindowColorDefault("Status"), COLOR_BTNTEXT_VALUE);
        const auto sw = SwatchValues();
        QCOMPARE(sw.size(), size_t(52));
        // Other tests pick swatches by index, so the order is part of the contract: dropRules
        // relies on 17 being red, and 51 is the slot for the mixed colour, 0 until a slider moves.
        QCOMPARE(sw[17], RgbValue(255, 0, 0));
        QCOMPARE(sw[40], SystemColor(9));
        QCOMPARE(sw[48], COLOR_WINDOW_VALUE);
        QCOMPARE(sw[51], 0);
    }

    void allKeysSurviveARestart()
    {
        Harness h;
        // One line for each reading case: a plain colour, text that is no number, a number too
        // large, a system value, and two keys that belong to the palette window.
        h.writeIni("[Color]\nStatus=255\nListView1=abc\nDriverList1=99999999999\nTypeBtn0=-2147483643\nTitle=65280\nClose=12\n");
        frmMain &w = h.start();
        QCOMPARE(w.colorValue("Status"), 255);
        QCOMPARE(Ui(w).picProgress->lblStatus()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w.colorValue("ListView1"), COLOR_WINDOW_VALUE);
        QCOMPARE(w.colorValue("DriverList1"), COLOR_BTNTEXT_VALUE);
        QCOMPARE(w.colorValue("TypeBtn0"), COLOR_WINDOW_VALUE);
        QCOMPARE(w.colorValue("RecycleBtn1"), COLOR_BTNFACE_VALUE);
        // The palette's own keys show up on widgets only once this button has opened it.
        Ui(w).ToolbarButton[6]->trigger();
        QVERIFY(w.palette());
        // Red sits in the lowest byte and green in the next, so 65280 = 255 * 256 is pure green.
        QCOMPARE(w.palette()->lblTitle->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        w.close(); // writes the 34 keys, then the palette writes its 9
        const QByteArray ini = h.ini();
        // The line break before the key and the equals sign after it make the match exact:
        // ListView cannot be satisfied by the ListView1 line.
        for (const ColorKey &k : MainWindowColorKeys()) QVERIFY2(ini.contains(QByteArray("\n") + k.key + "="), k.key);
        for (const ColorKey &k : PaletteColorKeys()) QVERIFY2(ini.contains(QByteArray("\n") + k.key + "="), k.key);
        QVERIFY(ini.contains("\nStatus=255\n"));
        // The unreadable "abc" is replaced in the file by the default that was used for it.
        QVERIFY(ini.contains("\nListView1=-2147483643\n"));
        QVERIFY(ini.contains("\nTitle=65280\n"));
        QVERIFY(ini.contains("\nClose=12\n"));
        // This key had no line in the file, so its default is written out.
        QVERIFY(ini.contains("\nDefault=-2147483630\n"));
    }

    // For lists and text boxes a trailing 1 marks the background key and the bare name the
    // letters. In TypeBtn1 and ScanOption1 the 1 is the control's index instead. Labels, options,
    // check boxes and buttons have one colour to change, so there the chosen mode makes no
    // difference.
    void dropRules_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("asBack");
        QTest::addColumn<QString>("changedKey");
        QTest::newRow("list-background") << "lstDriver" << true << "DriverList1";
        QTest::newRow("list-letters") << "lstDriver" << false << "DriverList";
        QTest::newRow("label-letters-even-as-background") << "lblDrivers" << true << "Driver";
        QTest::newRow("button-face-even-as-foreground") << "cmdEditType(1)" << false << "TypeBtn1";
        QTest::newRow("text-box-background") << "txtUserFiles" << true << "UserFileText1";
        QTest::newRow("combo-letters") << "cboUserFiles" << false << "UserFileList";
        QTest::newRow("option-letters") << "optScanOption(1)" << true << "ScanOption1";
        QTest::newRow("check-box-letters") << "chkRecycleBin" << true << "Recycle";
        QTest::newRow("status-letters") << "lblStatus" << true << "Status";
        QTest::newRow("results-letters") << "ListView1" << false << "ListView";
        QTest::newRow("empty-results-background-no-question") << "ListView1" << true << "ListView1";
    }
    // Sets the drag state directly in place of a mouse drag, then compares all the window's keys
    // with a snapshot, so a drop that also changed a second key would fail.
    void dropRules()
    {
        QFETCH(QString, control);
        QFETCH(bool, asBack);
        QFETCH(QString, changedKey);
        Harness h;
        frmMain &w = h.start();
        Ui(w).ToolbarButton[6]->trigger();
        QVERIFY(w.dragState().DropAsBackColor); // the palette starts with the background option
        w.dragState().DragSwatchIndex = 17;     // pure red
        w.dragState().DropAsBackColor = asBack;
        QHash<QString, qint32> before;
        for (const ColorKey &k : MainWindowColorKeys()) before[k.key] = w.colorValue(k.key);
        // The lookup goes by object name, so "optScanOption(1)" has to match literally, brackets
        // included.
        QWidget *target = w.findChild<QWidget *>(control);
        QVERIFY2(target, qPrintable(control));
        w.DropColor(target);
        for (const ColorKey &k : MainWindowColorKeys()) {
            const QString key = QLatin1String(k.key);
            QCOMPARE(w.colorValue(key), key == changedKey ? 255 : before[key]);
        }
        QCOMPARE(h.messages.shown.size(), 0);
    }

    void backgroundDropOnAFullListAsksFirst()
    {
        Harness h;
        h.dir.add("tmp/keep.txt", "x");
        frmMain &w = h.start();
        // Row 0 stays ticked and the others are cleared, which leaves keep.txt as the single
        // result.
        for (int i = 1; i < Ui(w).lstFolders->count(); ++i) Ui(w).lstFolders->item(i)->setCheckState(Qt::Unchecked);
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 1);
        Ui(w).ToolbarButton[6]->trigger();
        w.dragState().DragSwatchIndex = 22; // blue
        // Answering No must leave both the rows and the colour as they were.
        h.messages.answers = {IDNO};
        w.DropColor(Ui(w).ListView1);
        QCOMPARE(h.messages.shown.last().text, Str(203) + "\n" + Str(204));
        QCOMPARE(h.messages.shown.last().buttons, MsgButtons::YesNo);
        QCOMPARE(w.results()->size(), 1);
        QCOMPARE(w.colorValue("ListView1"), COLOR_WINDOW_VALUE);
        h.messages.answers = {IDYES};
        w.DropColor(Ui(w).ListView1);
        QCOMPARE(w.results()->size(), 0);
        QCOMPARE(w.colorValue("ListView1"), RgbValue(0, 0, 255));
        // Yes empties the list of results only; the file it named stays on disk.
        QVERIFY(QFile::exists(h.dir.filePath("tmp/keep.txt")));
        // A foreground drop never asks.
        const int asked = h.messages.shown.size();
        w.dragState().DropAsBackColor = false;
        w.DropColor(Ui(w).ListView1);
        QCOMPARE(h.messages.shown.size(), asked);
    }

    void paletteMixDragAndReopen()
    {
        Harness h;
        frmMain &w = h.start();
        Ui(w).ToolbarButton[6]->trigger();
        frmColors *p = w.palette();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), Str(300));
        QCOMPARE(p->lblRGBValue->text(), QStringLiteral("R:0    G:0    B:0"));
        p->hscRed->setValue(255);
        QCOMPARE(p->lblRGBValue->text(), QStringLiteral("R:255    G:0    B:0"));
        // The mixed swatch follows the sliders: red 255 with no green or blue is the value 255.
        QCOMPARE(p->SwatchValue(51), 255);
        QList<int> drags;
        // Replaces the drag itself, so a press merely records its swatch index.
        p->startDrag = [&](int i) { drags << i; };
        // Only the left button starts a drag; a right press must not change the remembered index
        // either.
        QTest::mousePress(p->lblColor[5], Qt::RightButton);
        QCOMPARE(drags.size(), 0);
        QCOMPARE(w.dragState().DragSwatchIndex, 0);
        QTest::mousePress(p->lblColor[51], Qt::LeftButton);
        QCOMPARE(drags, QList<int>({51}));
        QCOMPARE(w.dragState().DragSwatchIndex, 51);
        w.DropColor(Ui(w).lstFolders); // the mix carries its red
        QCOMPARE(w.colorValue("FolderList1"), 255);
        // Clicks near the left edge, on the round indicator, because a radio button ignores clicks
        // beyond its indicator and text.
        QTest::mouseClick(p->optBackFore[1], Qt::LeftButton, {}, QPoint(6, p->optBackFore[1]->height() / 2));
        QVERIFY(!w.dragState().DropAsBackColor);
        // Swatch 51 is still the dragged one. The button takes it as its face colour although the
        // foreground option is now chosen, as the reopened palette shows below.
        p->DropOn(p->cmdClose);
        p->DropOn(p->lblRed);
        // Any other toolbar button closes the palette, which keeps its colours.
        Ui(w).ToolbarButton[5]->trigger();
        QVERIFY(!w.palette());
        // The palette saves its keys when it closes, while the main window is still open.
        QVERIFY(h.ini().contains("\nClose=255\n"));
        QVERIFY(h.ini().contains("\nRed=255\n"));
        Ui(w).ToolbarButton[6]->trigger();
        p = w.palette();
        // Reopening resets the drop mode, the sliders and the mixed swatch; the colours dropped on
        // the palette's own controls come back from the file.
        QVERIFY(p->optBackFore[0]->isChecked());
        QVERIFY(w.dragState().DropAsBackColor);
        QCOMPARE(p->hscRed->value(), 0);
        QCOMPARE(p->SwatchValue(51), 0);
        QCOMPARE(p->cmdClose->palette().color(QPalette::Button), QColor(255, 0, 0));
        // Centred across the area and flush with its top: (1000 - 344) / 2 = 328.
        QCOMPARE(frmColors::Placement(QRect(0, 0, 1000, 800), QSize(344, 173)), QPoint(328, 0));
    }

    void aboutDialog()
    {
        FakeShell shell;
        frmAbout a("1.2.3", &shell, QString(), QString());
        QCOMPARE(a.windowTitle(), Str(354));
        QCOMPARE(a.lblVersion->text(), QStringLiteral("Version:1.2.3"));
        QCOMPARE(a.lblRights->text(), QString());
        a.ClickLogo();
        a.ClickEmail();
        QVERIFY(shell.opened.isEmpty()); // no address was built in: the links do nothing
        frmAbout b("1.2.3", &shell, "https://example.invalid/ruzadi", "help@example.invalid");
        b.ClickLogo();
        b.ClickEmail();
        QCOMPARE(shell.opened, QStringList({"https://example.invalid/ruzadi", "mailto:help@example.invalid?subject=Ruzadi"}));

        // The logo is centred in the width of 280: (280 - 231) / 2 gives 24 in whole numbers, and
        // its top is the 15 passed in.
        const frmAbout::Layout l = frmAbout::ComputeLayout(280, 15, QSize(231, 89), QSize(90, 16), QSize(0, 16));
        QCOMPARE(l.logo, QPoint(24, 15));
        // Centred under the logo's middle: half of 231 is 115, less half the text's 90, so x is
        // 94; y is 16 below the logo's lower edge, 120.
        QCOMPARE(l.version, QPoint(24 + 115 - 45, 15 + 89 + 16));
        // An empty text has width 0, so its left edge falls on the middle line at 139; y is the
        // version's 120 plus its height of 16 and a gap of 8, 144.
        QCOMPARE(l.rights, QPoint(24 + 115, 15 + 89 + 16 + 16 + 8));
    }
};

// The widgets and the palette need a full QApplication, which this macro creates before the tests
// run.
QTEST_MAIN(TestColors)
#include "tst_colors.moc"
