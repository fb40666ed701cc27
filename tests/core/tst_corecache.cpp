// SPDX-License-Identifier: GPL-3.0-or-later
// The browser-cache run and the runs' questions without any window: what a listing keeps,
// deletes while reading and reports, where a stop takes effect, which entries a deletion
// tries, and how each question is answered.
#include "core/CacheRun.h"
#include "core/Questions.h"
#include "resources/Strings.h"

#include <QTest>

using namespace ruzadi;

namespace {

// A store whose entries are given: URLs that start with "fail:" cannot be removed, and the
// store reports itself incomplete when told to.
class ScriptedStore : public BrowserStore {
public:
    // The URLs are both the content and the script: their spelling decides how next and remove
    // treat them. complete is only what the reader reports; it drops no entry.
    ScriptedStore(QStringList urls, bool complete = true) : m_urls(std::move(urls)), m_complete(complete) {}
    QString name() const override { return QStringLiteral("Scripted"); }
    QString cacheFolder() const override { return QString(); }
    // Each reader has its own position, so a new call starts again at the first URL. It points
    // back to the store and must not outlive it; removing entries does not shorten the list being
    // read.
    std::unique_ptr<StoreReader> read() const override
    {
        struct Reader : StoreReader {
            const ScriptedStore *store;
            int next_ = 0;
            explicit Reader(const ScriptedStore *s) : store(s) {}
            ReadStep next(BrowserEntry &out) override
            {
                if (next_ >= store->m_urls.size()) return ReadStep::End;
                const QString url = store->m_urls[next_++];
                // The size is the length of the URL, so a test can work out the total bytes from
                // the URLs alone; "Cookie" anywhere in the URL marks a cookie.
                out = BrowserEntry{url, quint64(url.size()), url.contains(QLatin1String("Cookie")), -1, {}, -1, {0, 0}, {}};
                return ReadStep::Entry;
            }
            bool complete() const override { return store->m_complete; }
        };
        return std::make_unique<Reader>(this);
    }
    // Only successes are recorded, in order; a refused URL leaves no trace here, so a test sees it
    // through the caller's own report.
    bool remove(const BrowserEntry &e, const CacheFileRemover &) override
    {
        if (e.url.startsWith(QLatin1String("fail:"))) return false;
        removed << e.url;
        return true;
    }
    bool isRunning() const override { return false; }
    QStringList removed;

private:
    QStringList m_urls;
    bool m_complete;
};

// Stands where a window would: notes what the listing reports and asks for a stop once stopAfter
// entries have arrived; the default of -1 means no stop.
class RecordingCacheHost : public CacheRunHost {
public:
    void ProcessEvents() override { ++events; }
    bool StopRequested() override { return stopAfter >= 0 && int(added.size()) >= stopAfter; }
    void AddEntry(const BrowserEntry &e, size_t index) override
    {
        added << e.url;
        indexes.push_back(index);
    }
    QStringList added;
    std::vector<size_t> indexes;
    int events = 0;
    int stopAfter = -1;
};

QStringList urlsOf(const std::vector<BrowserEntry> &entries)
{
    QStringList out;
    for (const BrowserEntry &e : entries) out << e.url;
    return out;
}

// Gives the same answer to every question and notes the text numbers, so a test can see what was
// asked and how often.
class ScriptedAnswers : public QuestionHost {
public:
    explicit ScriptedAnswers(int answer) : m_answer(answer) {}
    int Ask(const Question &q) override
    {
        asked << q.textId;
        return m_answer;
    }
    QList<int> asked;

private:
    int m_answer;
};

} // namespace

class TestCoreCache : public QObject {
    Q_OBJECT
private slots:
    void listingKeepsWhatStays_data()
    {
        QTest::addColumn<bool>("deleteWhileListing");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("removed");
        const QStringList all{"https://a/1.js", "Cookie:id@b/", "fail:https://c/2.gif", "https://d/"};
        QTest::newRow("listing only: everything, in reading order") << false << all << QStringList{};
        // ScriptedStore would agree to remove the cookie, so its absence from the removed list
        // shows that the listing never tried.
        QTest::newRow("deleting while listing: cookies and what resists stay")
            << true << QStringList{"Cookie:id@b/", "fail:https://c/2.gif"} << QStringList{"https://a/1.js", "https://d/"};
    }
    void listingKeepsWhatStays()
    {
        QFETCH(bool, deleteWhileListing);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, removed);
        BrowserStores stores({}, {}, {});
        auto owned = std::make_unique<ScriptedStore>(
            QStringList{"https://a/1.js", "Cookie:id@b/", "fail:https://c/2.gif", "https://d/"});
        // Taken before the move: the list then owns the store, but the object stays where it is,
        // so the reference holds as long as stores lives.
        ScriptedStore &store = *owned;
        stores.add(std::move(owned));
        // Read from the size, not taken to be 0, so the test holds whatever stores come before
        // this one.
        const size_t storeIndex = stores.size() - 1;
        RecordingCacheHost host;
        const CacheListing l = ListBrowserCache(stores, deleteWhileListing, host);
        QCOMPARE(urlsOf(l.entries), listed);
        QCOMPARE(host.added, listed);
        // Indexes follow the kept list, not the reading order: while deleting, the refused URL is
        // read third yet gets index 1.
        for (size_t i = 0; i < host.indexes.size(); ++i) QCOMPARE(host.indexes[i], i);
        // The reader does not know its store's place among the stores, so the listing has to fill
        // it in.
        for (const BrowserEntry &e : l.entries) QCOMPARE(e.store, int(storeIndex));
        QCOMPARE(store.removed, removed);
        double bytes = 0;
        // Only what stays listed counts: 12 + 20 = 32 while deleting, against 14 + 12 + 20 + 10 =
        // 56 for all four.
        for (const QString &u : listed) bytes += u.size();
        QCOMPARE(l.bytes, bytes);
        QVERIFY(l.complete);
        QVERIFY(l.listedAll());
        QVERIFY(host.events >= 4); // events before every step
    }

    // listedAll needs both: no stop, and the stores read to their end. Each half of the test
    // breaks one of the two and leaves the other whole.
    void aStopOrAnUnreadStoreNeverShowsEverythingListed()
    {
        BrowserStores stores({}, {}, {});
        stores.add(std::make_unique<ScriptedStore>(QStringList{"https://a/", "https://b/", "https://c/"}));
        RecordingCacheHost stopping;
        stopping.stopAfter = 2;
        const CacheListing stopped = ListBrowserCache(stores, false, stopping);
        QCOMPARE(urlsOf(stopped.entries), (QStringList{"https://a/", "https://b/"}));
        QVERIFY(stopped.stopped);
        QVERIFY(!stopped.listedAll());

        BrowserStores unread({}, {}, {});
        unread.add(std::make_unique<ScriptedStore>(QStringList{}, false));
        RecordingCacheHost host;
        const CacheListing empty = ListBrowserCache(unread, false, host);
        QVERIFY(empty.entries.empty());
        QVERIFY(!empty.stopped);
        QVERIFY(!empty.complete);
        QVERIFY(!empty.listedAll()); // nothing listed, yet something may be left
    }

    // stopAt is the number of tries after which to stop, 0 for no stop. failed holds positions in
    // the list handed to the deletion, so the refused URL is 2.
    void deletionTriesEntriesInOrder_data()
    {
        QTest::addColumn<bool>("cookiesToo");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<int>("spared");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("cookies too") << true << 0 << QStringList{"https://a/", "Cookie:x@b/", "https://d/"}
                                     << QList<int>{2} << 0 << false;
        // Three progress calls for four entries: 1 for the first, 2 for the refused one, 3 for the
        // last.
        QTest::newRow("cookies spared, not counted as tried")
            << false << 0 << QStringList{"https://a/", "https://d/"} << QList<int>{2} << 1 << false;
        QTest::newRow("stopped after two tried") << true << 2 << QStringList{"https://a/", "Cookie:x@b/"}
                                                 << QList<int>{} << 0 << true;
        // Nothing is left to try, yet the answer to the last progress call is still reported as a
        // stop.
        QTest::newRow("stopped at the last entry still counts as stopped")
            << true << 4 << QStringList{"https://a/", "Cookie:x@b/", "https://d/"} << QList<int>{2} << 0 << true;
    }
    void deletionTriesEntriesInOrder()
    {
        QFETCH(bool, cookiesToo);
        QFETCH(int, stopAt);
        QFETCH(QStringList, removed);
        QFETCH(QList<int>, failed);
        QFETCH(int, spared);
        QFETCH(bool, stopped);
        const QStringList urls{"https://a/", "Cookie:x@b/", "fail:https://c/", "https://d/"};
        BrowserStores stores({}, {}, {});
        auto owned = std::make_unique<ScriptedStore>(urls);
        ScriptedStore &store = *owned;
        stores.add(std::move(owned));
        RecordingCacheHost host;
        // Listed without deleting, so that the deletion gets all four entries as a listing makes
        // them, with their store filled in.
        const CacheListing l = ListBrowserCache(stores, false, host);
        QList<int> progress;
        // Called after each try with the number tried so far; returning true ends the run.
        const CacheDeletion d = DeleteBrowserEntries(stores, l.entries, cookiesToo, [&](int done) {
            progress << done;
            return stopAt > 0 && done >= stopAt;
        });
        QCOMPARE(store.removed, removed);
        QCOMPARE(d.deleted, int(removed.size()));
        QList<int> failedIdx;
        for (size_t i : d.failed) failedIdx << int(i);
        QCOMPARE(failedIdx, failed);
        QCOMPARE(d.spared, spared);
        QCOMPARE(d.stopped, stopped);
        // Each try counts one, refused or not, with no gap where a cookie is spared.
        for (int i = 0; i < progress.size(); ++i) QCOMPARE(progress[i], i + 1);
    }

    // The which column is a position in the array built by the test below, so both must keep the
    // same order. The no column is not always a cancel button: in some rows it is a consenting
    // answer from another set of buttons, which must not count as consent here.
    void questionsCarryTheirTextsAndButtons_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("textId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("yes");  // the answer that lets the run go on
        QTest::addColumn<int>("no");   // the escape answer
        const int okCancel = int(MsgButtons::OkCancel), yesNo = int(MsgButtons::YesNo),
                  yesNoCancel = int(MsgButtons::YesNoCancel);
        QTest::newRow("search that lists") << 0 << 230 << Str(230) + '\n' + Str(361) + Str(231) << okCancel << int(IDOK)
                                           << int(IDCANCEL);
        QTest::newRow("search that deletes") << 1 << 230 << Str(230) + '\n' + Str(361) + Str(384) << okCancel
                                             << int(IDOK) << int(IDCANCEL);
        QTest::newRow("deleting to the trash") << 2 << 251 << Str(251) << okCancel << int(IDOK) << int(IDCANCEL);
        QTest::newRow("deleting for good") << 3 << 383 << Str(383) << okCancel << int(IDOK) << int(IDCANCEL);
        QTest::newRow("sub-folders: Yes, never OK") << 4 << 284 << Str(284) << yesNo << int(IDYES) << int(IDOK);
        QTest::newRow("cache deleted while listed") << 5 << 385 << Str(385) << okCancel << int(IDOK) << int(IDYES);
        // No is a real choice here, but Confirmed gives false for it, so that function alone
        // cannot tell a caller to go on and spare the cookies.
        QTest::newRow("cookies: No spares them, and is no go-ahead")
            << 6 << 244 << Str(244) << yesNoCancel << int(IDYES) << int(IDNO);
    }
    void questionsCarryTheirTextsAndButtons()
    {
        QFETCH(int, which);
        QFETCH(int, textId);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, yes);
        QFETCH(int, no);
        const Question all[] = {SearchQuestion(false),  SearchQuestion(true),        DeletionQuestion(true),
                                DeletionQuestion(false), SubfolderQuestion(),        CacheDeleteWhileListingQuestion(),
                                CacheCookiesQuestion()};
        const Question &q = all[which];
        QCOMPARE(q.textId, textId);
        QCOMPARE(q.text, text);
        QCOMPARE(int(q.buttons), buttons);
        QCOMPARE(q.icon, which < 2 ? MsgIcon::Warning : MsgIcon::Question);
        // Both answers are tried on the same question, so a Confirmed that ignored the answer
        // would fail one of the two checks.
        ScriptedAnswers goOn(yes), refuse(no);
        QVERIFY(Confirmed(goOn, q));
        QVERIFY(!Confirmed(refuse, q));
        QCOMPARE(goOn.asked, QList<int>{textId});
    }
};

QTEST_GUILESS_MAIN(TestCoreCache)
#include "tst_corecache.moc"
