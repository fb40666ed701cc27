// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/WorkerRun.h"
#include "resources/Strings.h"
#include "support/BrowserFixtures.h"
#include "support/WindowParts.h"
#include "support/MainHarness.h"

#include <QAction>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <optional>

#include <unistd.h>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
QStringList rowsOf(frmMain &w)
{
    QStringList out;
    for (int r = 0; r < w.results()->size(); ++r) out << w.results()->text(r, 0);
    out.sort();
    return out;
}
void makeProfiles(Harness &h)
{
    makeFirefoxProfile(h.dir.filePath("home"), h.dir.filePath("cache"));
    makeChromiumProfile(h.dir.filePath("config"), h.dir.filePath("cache"));
}
const QStringList kAll = {"Cookie:NID@.example.com/", "Cookie:lang@www.example.org/app", "Cookie:sid@.example.org/",
                          "https://cdn.example.net/app.js", "https://example.com/cookie-policy.txt",
                          "https://example.com/logo.gif", "https://www.example.org/index.html"};
} // namespace

class TestCacheRun : public QObject {
    Q_OBJECT
private slots:
    void listingTheCache()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(rowsOf(w), kAll);
        QCOMPARE(w.results()->columnCountSet(), 1);
        QCOMPARE(w.results()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), Str(184));
        QVERIFY(Ui(w).picProgress->statusText().startsWith(Str(185) + "7" + Str(186) + "(" + Str(187)));
        // What the rows stand for is the window's own state, never read back from the status
        // line (whose text a translation may word without "IE").
        Ui(w).picProgress->setStatusText(QStringLiteral("Browser cache"));
        QCOMPARE(h.messages.shown.last().text, Str(188));
        QCOMPARE(w.state().TotalSize, 0.0);
        // The list's own commands follow the mark: no open, no sort-by items.
        w.ListViewMenu();
        QVERIFY(!Ui(w).mnuOpenFile->isVisible());
        QVERIFY(!Ui(w).mnuSortBySize->isVisible());
        QVERIFY(Ui(w).mnuRemove->isVisible());
        w.ItemClick(0);
        w.OpenFile();
        QCOMPARE(h.messages.shown.last().text, Str(197));
        // Switching the view keeps the single column.
        Ui(w).ToolbarButton[5]->trigger();
        QCOMPARE(w.results()->columnCountSet(), 1);
        // Removing rows keeps the IE mark on the status line.
        w.selectRow(0, false);
        w.RemoveFiles();
        QCOMPARE(Ui(w).picProgress->statusText(), Str(185) + "6" + Str(186));
        QVERIFY(h.values.folders.InternetCacheDir.isEmpty());
        QCOMPARE(Ui(w).cmdEditDir[0]->toolTip(), Str(129)); // no cache folder named: no blank before the text
    }

    // Each cache row and cookie names, on hover, the browser and the profile it came from.
    void rowsNameTheirBrowserAndProfile()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        const QString firefox = h.dir.filePath("home") + "/.mozilla/firefox/abc.default";
        const QString chromium = h.dir.filePath("config") + "/chromium/Default";
        const QMap<QString, QString> expected = {
            {"https://www.example.org/index.html", Str(953).arg("Firefox", firefox)},
            {"https://cdn.example.net/app.js", Str(953).arg("Firefox", firefox)},
            {"Cookie:sid@.example.org/", Str(954).arg("Firefox", firefox)},
            {"Cookie:lang@www.example.org/app", Str(954).arg("Firefox", firefox)},
            {"https://example.com/logo.gif", Str(953).arg("Chromium", chromium)},
            {"https://example.com/cookie-policy.txt", Str(953).arg("Chromium", chromium)},
            {"Cookie:NID@.example.com/", Str(954).arg("Chromium", chromium)}};
        QCOMPARE(w.results()->size(), expected.size());
        for (int r = 0; r < w.results()->size(); ++r) {
            const QString url = w.results()->text(r, 0);
            QCOMPARE(w.results()->data(w.results()->index(r, 0), Qt::ToolTipRole).toString(), url + "\n" + expected.value(url));
        }
        QCOMPARE(w.results()->reasons().size(), size_t(1 + 4)); // cache and cookies of two profiles
    }

    void deleteWhileSearchingSparesCookies()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).optScanOption[1], Qt::LeftButton);
        h.messages.answers = {IDCANCEL};
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(h.messages.shown.last().text, Str(385));
        QCOMPARE(w.results()->size(), 0); // cancelled: nothing ran
        h.messages.answers = {IDOK, IDOK};
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        // "Cookie" rows stay; a URL with "cookie" in small letters is deleted like any entry.
        QCOMPARE(rowsOf(w), QStringList({"Cookie:NID@.example.com/", "Cookie:lang@www.example.org/app", "Cookie:sid@.example.org/"}));
        QVERIFY(!QFile::exists(h.dir.filePath("cache/chromium/Default/Cache/Cache_Data/ffeeddccbbaa9988_0")));
    }

    // A running browser's whole cache stays, its other cache files too, and the report after
    // the deletion names it; what another browser held went.
    void aRunningBrowserIsNamedAndKeepsItsFiles()
    {
        Harness h;
        makeProfiles(h);
        QVERIFY(writeFile(h.dir.filePath("config/chromium/Default/GPUCache/data_0"), "gpu"));
        QVERIFY(writeFile(h.dir.filePath("cache/mozilla/firefox/abc.default/startupCache/startupCache.8.little"), "start"));
        QVERIFY(h.dir.symlink("thishost-" + QByteArray::number(::getpid()), "config/chromium/SingletonLock"));
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(w.results()->size(), 9);
        h.messages.answers = {IDYES, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        // Chromium's two entries, its cookie and its GPU cache file stay.
        QCOMPARE(w.results()->size(), 4);
        QVERIFY(QFile::exists(h.dir.filePath("config/chromium/Default/GPUCache/data_0")));
        QVERIFY(!QFile::exists(h.dir.filePath("cache/mozilla/firefox/abc.default/startupCache/startupCache.8.little")));
        QCOMPARE(h.messages.shown.last().text, Str(250) + "4" + Str(249) + "\n" + Str(982).arg("Chromium"));
    }

    void deletionWithAndWithoutCookies()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        h.messages.answers = {IDCANCEL};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(244));
        QCOMPARE(h.messages.shown.last().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(w.results()->size(), 7);
        // No: every cookie is spared and reported as not deleted.
        h.messages.answers = {IDNO, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(rowsOf(w), QStringList({"Cookie:NID@.example.com/", "Cookie:lang@www.example.org/app", "Cookie:sid@.example.org/"}));
        QCOMPARE(h.messages.shown.last().text, Str(250) + "3" + Str(249));
        QCOMPARE(Ui(w).picProgress->statusText(), Str(198));
        // Yes: the cookies go too.
        h.messages.answers = {IDYES, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(w.results()->size(), 0);
        QCOMPARE(h.messages.shown.last().text, Str(247));
    }

    void runningBrowserMakesDeletionsFail()
    {
        Harness h;
        makeProfiles(h);
        QVERIFY(h.dir.symlink("thishost-" + QByteArray::number(::getpid()), "config/chromium/SingletonLock"));
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        h.messages.answers = {IDYES, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(rowsOf(w), QStringList({"Cookie:NID@.example.com/", "https://example.com/cookie-policy.txt", "https://example.com/logo.gif"}));
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Error);
    }

    // Another process holds Chromium's cookie store exclusively locked. Its cookie is listed
    // from a private copy and outlives the deletion, so the deletion never reports success;
    // when not even a copy can be read, the listing is incomplete and success is not claimed
    // either.
    void lockedStoreIsNeverReportedEmptied_data()
    {
        QTest::addColumn<bool>("copyPossible");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-from-a-private-copy") << true << QStringList({"Cookie:NID@.example.com/"}) << Str(250) + "1" + Str(249);
        QTest::newRow("copy-impossible") << false << QStringList() << Str(250) + "0" + Str(249) + "\n" + Str(924);
    }
    void lockedStoreIsNeverReportedEmptied()
    {
        QFETCH(bool, copyPossible);
        QFETCH(QStringList, left);
        QFETCH(QString, message);
        Harness h;
        makeProfiles(h);
        QVERIFY(h.dir.add("not-a-folder", "x"));
        std::optional<TempDirSetting> tmp;
        if (!copyPossible) tmp.emplace(h.dir.filePath("not-a-folder"));
        const QString db = h.dir.filePath("config/chromium/Default/Cookies");
        StoreHolder holder(QStringLiteral(STORE_HOLDER), db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
        QVERIFY(holder.holding());
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(w.results()->size(), kAll.size() - 1 + left.size());
        h.messages.answers = {IDYES, IDOK};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(rowsOf(w), left);
        QCOMPARE(h.messages.shown.last().text, message);
        QCOMPARE(h.messages.shown.last().icon, MsgIcon::Error);
        QVERIFY(!Ui(w).picProgress->statusText().contains(Str(247)));
        holder.release();
        tmp.reset();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(rowsOf(w), QStringList({"Cookie:NID@.example.com/"}));
    }

    void stopDuringDeletionKeepsTheRows()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        h.messages.answers = {IDYES, IDOK};
        QTimer::singleShot(0, &w, [&w] { Ui(w).ToolbarButton[4]->trigger(); });
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(w.results()->size(), 7);
        QCOMPARE(h.messages.shown.last().text, Str(246));
        QCOMPARE(Ui(w).picProgress->statusText(), Str(198)); // text 1011 + 246, then the list title
    }

    // The rows arrive in the order of the stores' own listing: cache entries before cookies,
    // store by store.
    void rowsFollowTheStoresOrder()
    {
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        // The list may show them sorted; the entries they stand for keep the order they came in.
        QMap<int, QString> byArrival;
        for (int r = 0; r < w.results()->size(); ++r) byArrival[w.results()->row(r).entry()] = w.results()->text(r, 0);
        const QStringList rows = byArrival.values();
        QStringList listed;
        for (const BrowserEntry &e : h.browsers->enumerate()) listed << e.url;
        QCOMPARE(rows, listed);
        QCOMPARE(rows.size(), kAll.size());
    }

    // Stop pressed while the stores are still being read ends the run at the next step: the
    // stores are read a step at a time on the run's worker, never ahead of the rows.
    void stopWhileTheStoresAreRead_data()
    {
        QTest::addColumn<int>("stopAt"); // the entry being made when Stop is pressed
        QTest::newRow("while-the-first-entry-is-read") << 1;
        QTest::newRow("after-some-entries") << 40;
    }
    void stopWhileTheStoresAreRead()
    {
        QFETCH(int, stopAt);
        Harness h;
        makeProfiles(h);
        frmMain &w = h.start();
        auto fake = std::make_unique<FakeBrowserStore>(20000);
        FakeBrowserStore &store = *fake;
        h.browsers->add(std::move(fake));
        // Pressed by the window while the worker waits inside that step.
        store.onMade = [&](int made) {
            if (made == stopAt) AskOnWindow(&w, [&w] { Ui(w).ToolbarButton[4]->trigger(); });
        };
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        int fakeRows = 0;
        for (int r = 0; r < w.results()->size(); ++r) fakeRows += w.results()->text(r, 0).startsWith("https://fake.example/");
        QCOMPARE(store.made, stopAt); // nothing was read after the step Stop was pressed in
        QCOMPARE(fakeRows, stopAt);   // and every entry read is listed
        QVERIFY(Ui(w).picProgress->statusText().startsWith(Str(185) + QString::number(w.results()->size()) + Str(186)));
        QCOMPARE(h.messages.shown.last().text, Str(188));
    }

    void emptyCacheReportsNothingFound()
    {
        Harness h;
        frmMain &w = h.start();
        QTest::mouseClick(Ui(w).cmdEditDir[0], Qt::LeftButton);
        QCOMPARE(w.results()->size(), 0);
        QCOMPARE(Ui(w).picProgress->statusText(), Str(185) + "0" + Str(186) + "(" + Str(187) + "0 Bytes)");
    }
};

QTEST_MAIN(TestCacheRun)
#include "tst_cacherun.moc"
