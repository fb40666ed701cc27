// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the main window and the palette show fits its room whole, in each language, at
// the desktop's font in three sizes and at a device scale of 1 and 2 (the latter in a child
// process).
#include "appearance/frmColors.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"
#include "platform/Twips.h"
#include "resources/Strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include "support/MainHarness.h"
#include "support/TextFitCheck.h"
#include "support/WindowParts.h"

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

// What does not fit, one line per text: "where: text (needs N, has M)".
QStringList g_faults;

void expectFits(const QString &where, const QString &text, double advance, int room)
{
    ruzadi::test::expectFits(g_faults, where, text, advance, room);
}

void checkControls(QWidget *top) { ruzadi::test::checkControls(top, g_faults); }

// The report view: every header (the sorted one beside its arrow) and the size and date of
// every row, all of it in view without scrolling sideways.
void checkReportColumns(frmMain &w)
{
    QTreeView *v = Ui(w).ListView1Report;
    QHeaderView *h = v->header();
    const QFontMetricsF hm(h->font(), h);
    int sum = 0;
    for (int c = 0; c < w.results()->columnCount(); ++c) {
        sum += h->sectionSize(c);
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.state |= QStyle::State_Horizontal;
        opt.rect = QRect(0, 0, h->sectionSize(c), h->height());
        opt.section = c;
        opt.sortIndicator = h->sortIndicatorSection() == c ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
        opt.text = w.results()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QRect label = h->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
        expectFits(QStringLiteral("header %1").arg(c), opt.text, hm.horizontalAdvance(opt.text), label.width());
    }
    if (sum > v->viewport()->width())
        g_faults << QStringLiteral("report columns: %1 px wide in a view of %2").arg(sum).arg(v->viewport()->width());
    const QFontMetricsF fm(v->font(), v);
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    for (int r = 0; r < w.results()->size(); ++r)
        for (int c : {int(ResultsModel::ColSize), int(ResultsModel::ColDate)}) {
            const QString t = w.results()->text(r, c);
            expectFits(QStringLiteral("row %1 column %2").arg(r).arg(c), t, fm.horizontalAdvance(t), h->sectionSize(c) - margin);
        }
}

// The list view: each name in its grid cell beside its picture.
void checkListNames(frmMain &w)
{
    QListView *v = Ui(w).ListView1List;
    const QFontMetricsF fm(v->font(), v);
    for (int r = 0; r < w.results()->size(); ++r) {
        const QString t = w.results()->text(r, 0);
        const int room = v->gridSize().width() - v->iconSize().width() - 8;
        expectFits(QStringLiteral("list name %1").arg(r), t, fm.horizontalAdvance(t), room);
    }
}

void fillRows(frmMain &w)
{
    // The widest sizes and dates there are, a size of 0, and sizes padded as after a deletion.
    const qint64 dates[] = {QDateTime(QDate(2088, 8, 28), QTime(18, 48)).toSecsSinceEpoch(),
                            QDateTime(QDate(2024, 1, 1), QTime(0, 0)).toSecsSinceEpoch()};
    const double sizes[] = {0, 999, 888888888888.0, 1099511627776.0 * 8, 4096};
    w.results()->clear();
    int i = 0;
    for (double s : sizes) {
        ResultRow row;
        row.folder = "/home/user/.cache/";
        row.name = QByteArray("temporary file ") + QByteArray::number(i) + ".tmp";
        row.size = s;
        row.mtimeSecs = dates[i % 2];
        row.sizeWidth = i == 4 ? 20 : 15;
        w.results()->appendRow(row);
        ++i;
    }
    w.results()->flush();
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void init() { g_faults.clear(); }

    void cleanup() { UseLanguage(QString()); }

    // In each language: the original, English and Simplified Chinese.
    void everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("enlarged");
        QTest::addColumn<int>("view");
        for (const char *language : {"", "en", "zh_CN"})
            for (double pt : {9.0, 11.0, 14.0}) {
                const QByteArray p = QByteArray(*language ? language : "zh_TW") + '-' + QByteArray::number(pt) + "pt";
                QTest::newRow(p + "-normal-report") << language << pt << false << 3;
                QTest::newRow(p + "-normal-list") << language << pt << false << 2;
                QTest::newRow(p + "-enlarged-report") << language << pt << true << 3;
            }
    }
    void everyTextFits()
    {
        QFETCH(QString, language);
        QFETCH(double, points);
        QFETCH(bool, enlarged);
        QFETCH(int, view);
        QVERIFY(UseLanguage(language));
        QFont f = QApplication::font();
        f.setPointSizeF(points);
        QApplication::setFont(f);
        Harness h;
        frmMain &w = h.start();
        QCOMPARE(w.font().pointSizeF(), points); // the desktop's font, not one of our own
        fillRows(w);
        w.SetColumnHeaders();
        w.setListViewMode(view);
        if (w.state().ListMaximized != enlarged) Ui(w).ToolbarButton[5]->trigger(); // enlarges or restores the list
        w.ResizeAll();
        w.EnableAll();
        QApplication::processEvents();
        checkControls(&w);
        if (view == 3) checkReportColumns(w);
        else checkListNames(w);
        w.OpenPalette();
        QVERIFY(w.palette());
        QCOMPARE(w.palette()->font().pointSizeF(), points);
        checkControls(w.palette());
        w.ClosePalette();
        QVERIFY2(g_faults.isEmpty(), qPrintable(g_faults.join(u'\n')));
    }

    // The columns are fitted to the rows the list holds at a run's end, whatever happened to
    // them since they were first shown: rows added later, sizes padded wider in place (as a
    // deletion pads the rows left), rows taken away (the columns narrow again).
    void columnsFollowTheRowsAsTheyChange_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("change");
        for (int view : {2, 3})
            for (const char *change : {"appended", "widest removed"})
                QTest::newRow(QByteArray(view == 2 ? "list-" : "report-") + change) << view << QString::fromLatin1(change);
        QTest::newRow("report-padded in place") << 3 << QStringLiteral("padded in place");
    }
    void columnsFollowTheRowsAsTheyChange()
    {
        QFETCH(int, view);
        QFETCH(QString, change);
        Harness h;
        frmMain &w = h.start();
        fillRows(w);
        w.SetColumnHeaders();
        w.setListViewMode(view);
        w.ResizeAll();
        w.EnableAll();
        const int gridBefore = Ui(w).ListView1List->gridSize().width();
        QHeaderView *header = Ui(w).ListView1Report->header();
        const int sizeBefore = header->sectionSize(ResultsModel::ColSize);
        ResultsModel *m = w.results();
        const QByteArray longName = "a much longer name than any other row has.tmp"; // narrower than the view
        if (change == "padded in place") {
            for (int r = 0; r < m->size(); ++r) m->setSizeWidth(r, 24);
            emit m->dataChanged(m->index(0, 0), m->index(m->size() - 1, 3));
        } else {
            ResultRow row;
            row.folder = "/home/user/.cache/";
            row.name = longName;
            row.size = 1;
            row.sizeWidth = 15;
            m->appendRow(row);
            m->flush();
        }
        if (change == "widest removed") {
            w.EnableAll(); // sorts the list too
            QVERIFY(Ui(w).ListView1List->gridSize().width() > gridBefore);
            int at = 0;
            while (at < m->size() && m->row(at).name() != longName) ++at;
            QVERIFY(at < m->size());
            m->removeRowAt(at);
        }
        w.EnableAll();
        QApplication::processEvents();
        if (view == 3) checkReportColumns(w);
        else checkListNames(w);
        QVERIFY2(g_faults.isEmpty(), qPrintable(g_faults.join(u'\n')));
        if (change == "widest removed") QCOMPARE(Ui(w).ListView1List->gridSize().width(), gridBefore);
        else if (change == "appended") QVERIFY(Ui(w).ListView1List->gridSize().width() > gridBefore);
        else QVERIFY(header->sectionSize(ResultsModel::ColSize) > sizeBefore);
    }

    // A translation fits the design as the original does: no caption of it makes the window
    // or the palette any larger than the original's at the same font (a caption too long for
    // its control would raise the scale of everything).
    void translationsKeepTheOriginalsSize_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("points");
        for (double pt : {9.0, 14.0}) {
            QTest::newRow(QByteArray("en-") + QByteArray::number(pt) + "pt") << "en" << pt;
            QTest::newRow(QByteArray("zh_CN-") + QByteArray::number(pt) + "pt") << "zh_CN" << pt;
        }
    }
    void translationsKeepTheOriginalsSize()
    {
        QFETCH(QString, language);
        QFETCH(double, points);
        QFont f = QApplication::font();
        f.setPointSizeF(points);
        QApplication::setFont(f);
        QSize window[2], palette[2];
        for (int i = 0; i < 2; ++i) {
            QVERIFY(UseLanguage(i == 0 ? QString() : language));
            Harness h;
            frmMain &w = h.start();
            window[i] = w.size();
            w.OpenPalette();
            QVERIFY(w.palette());
            palette[i] = w.palette()->size();
            w.ClosePalette();
        }
        QCOMPARE(window[1], window[0]);
        QCOMPARE(palette[1], palette[0]);
    }

    // The design's proportions hold: at a larger font every part grows by the same factor.
    void theWindowGrowsWithItsFont()
    {
        QSize sizes[2];
        double scales[2];
        int i = 0;
        for (double pt : {9.0, 14.0}) {
            QFont f = QApplication::font();
            f.setPointSizeF(pt);
            QApplication::setFont(f);
            Harness h;
            frmMain &w = h.start();
            sizes[i] = w.size();
            scales[i] = kDesignTwipsPerPixel / w.twipsPerPixel();
            QCOMPARE(Ui(w).fraDelete->width(), w.px(8616));
            QCOMPARE(Ui(w).lstFolders->width(), w.px(3400));
            ++i;
        }
        qInfo("scale %g at 9 points, %g at 14 points", scales[0], scales[1]);
        // Never below what the font's size gives (at 96 dpi, 9 points are the design's 12 pixels).
        QVERIFY(scales[0] >= 1.0);
        QVERIFY(scales[1] >= 14.0 / 9.0 - 0.001);
        QVERIFY(scales[1] > scales[0]);
        QVERIFY(qAbs(double(sizes[1].width()) / sizes[0].width() - scales[1] / scales[0]) < 0.01);
    }

    // At 9 points on a 96 dpi screen (the design font's 12 pixels) the window has its designed
    // size, twips / 15: the three folder buttons share their row so that the long caption fits.
    void theDesignFontGivesTheDesignedSize()
    {
        QFont f = QApplication::font();
        f.setPointSizeF(9);
        QApplication::setFont(f);
        Harness h;
        frmMain &w = h.start();
        if (w.logicalDpiY() != 96) QSKIP("the screen is not at 96 dpi");
        QCOMPARE(w.twipsPerPixel(), 15.0);
        QCOMPARE(Ui(w).Toolbar1->height(), 40);
        QCOMPARE(Ui(w).fraDelete->width(), 574); // 8616 / 15
        // The row keeps its place and its gaps.
        QCOMPARE(Ui(w).cmdEditDir[0]->x(), 8);
        QCOMPARE(Ui(w).cmdEditDir[2]->geometry().right() + 1, w.px(120 + 2 * 1140 + 1100));
        QVERIFY(Ui(w).cmdEditDir[0]->width() > Ui(w).cmdEditDir[1]->width());
        QCOMPARE(Ui(w).cmdEditDir[1]->width(), Ui(w).cmdEditDir[2]->width());
    }

    // The same checks with every pixel doubled on the device.
    void everyTextFitsAtScaleFactorTwo()
    {
        if (qgetenv("QT_SCALE_FACTOR") == "2") QSKIP("this is the child run");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("reportDeviceRatio"), QStringLiteral("everyTextFits")});
        QVERIFY(child.waitForFinished(240000));
        const QByteArray out = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
        QVERIFY2(out.contains("devicePixelRatio=2"), out.constData());
    }
    void reportDeviceRatio() { qInfo("devicePixelRatio=%g", qApp->devicePixelRatio()); }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
