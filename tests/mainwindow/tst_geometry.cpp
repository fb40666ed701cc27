// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Geometry.h"
#include "mainwindow/ProgressStrip.h"
#include "platform/Twips.h"

#include <QTest>

using namespace ruzadi;

// Checks window layout arithmetic against fixed expected numbers, with no window shown. Qt Test
// calls each private slot by itself, and a slot with a partner ending in _data runs once per row
// of that partner's table. No state is shared between the slots, so their order does not matter.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void startupFromTheDesignSizes()
    {
        const StartupGeometry g = ComputeStartupGeometry(600, 2565, 3645, 5925, 3645, 2055);
        QCOMPARE(g.fraDriverTypeTop, 606.0);
        QCOMPARE(g.fraListTop, 606.0);
        QCOMPARE(g.fraListHeight, 3645.0);
        // The list frame's top plus its height: 606 + 3645 = 4251.
        QCOMPARE(g.fraDeleteTop, 4251.0);
        // Rounded first, so these three heights are held only to the nearest whole unit.
        QCOMPARE(qRound(g.lstFoldersHeight), 1110);
        QCOMPARE(qRound(g.lstDriverHeight), 690);
        QCOMPARE(qRound(g.lstFileTypesHeight), 1320);
        QVERIFY(qAbs(g.windowWidth - 8946.75) < 1e-6);
        QVERIFY(qAbs(g.windowHeight - 6794.28) < 1e-6);
    }

    // Column names and types must match the QFETCH calls in listLayout, or the fetch fails at run
    // time.
    void listLayout_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<double>("fraW");
        QTest::addColumn<double>("fraH");
        QTest::addColumn<double>("listTop");
        QTest::addColumn<double>("listW");
        QTest::addColumn<double>("listH");
        QTest::addColumn<double>("progressW");
        QTest::newRow("normal") << false << 5945.152995 << 3645.0 << 405.0 << 5885.70 << 3211.5 << 5826.84;
        QTest::newRow("enlarged") << true << 8593.35 << 5580.0 << 405.0 << 8524.60 << 5146.5 << 8439.36;
    }
    void listLayout()
    {
        QFETCH(bool, maximized);
        QFETCH(double, fraW);
        QFETCH(double, fraH);
        QFETCH(double, listTop);
        QFETCH(double, listW);
        QFETCH(double, listH);
        QFETCH(double, progressW);
        const ListLayout l = ComputeListLayout(maximized, 8850, 6360, 600, 120, 3645, 150, 255);
        // Widths in the table carry few decimals, hence a tolerance here where the heights use
        // QCOMPARE.
        QVERIFY(qAbs(l.fraListWidth - fraW) < 0.01);
        QCOMPARE(l.fraListHeight, fraH);
        QCOMPARE(l.listTop, listTop);
        QVERIFY(qAbs(l.listWidth - listW) < 0.01);
        QCOMPARE(l.listHeight, listH);
        QVERIFY(qAbs(l.progressWidth - progressW) < 0.01);
    }

    // Expected values follow 15 * 12 / fontPixels, so 24 pixels give 7.5. Zero cannot be divided
    // by and must yield 15.
    void twipsPerPixelFollowsTheFont_data()
    {
        QTest::addColumn<double>("fontPixels");
        QTest::addColumn<double>("twipsPerPixel");
        QTest::newRow("design-font-9pt-at-96dpi") << 12.0 << 15.0;
        QTest::newRow("11pt-at-96dpi") << 11.0 * 96 / 72 << 15.0 * 12 / (11.0 * 96 / 72);
        QTest::newRow("9pt-at-192dpi-doubles") << 24.0 << 7.5;
        QTest::newRow("unknown-size-is-the-design") << 0.0 << 15.0;
    }
    void twipsPerPixelFollowsTheFont()
    {
        QFETCH(double, fontPixels);
        QFETCH(double, twipsPerPixel);
        QVERIFY(qAbs(TwipsPerPixelForFont(fontPixels) - twipsPerPixel) < 1e-9);
    }

    void progressTextOrigin()
    {
        QCOMPARE(ProgressStrip::TextOrigin(QSize(400, 17), QSize(100, 13)), QPoint(150, 2));
        // A half goes to the even neighbour.
        QCOMPARE(ProgressStrip::TextOrigin(QSize(401, 18), QSize(100, 13)), QPoint(150, 2));
        // Here (403 - 100) / 2 = 151.5 goes up to 152, while 150.5 above went down to 150.
        QCOMPARE(ProgressStrip::TextOrigin(QSize(403, 18), QSize(100, 15)), QPoint(152, 2));
        // Text wider than the track starts left of it.
        QCOMPARE(ProgressStrip::TextOrigin(QSize(100, 17), QSize(300, 13)).x(), -100);
    }
};

// Creates no GUI application, so tests added here must not construct widgets; TextOrigin is called
// without a ProgressStrip object.
QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
