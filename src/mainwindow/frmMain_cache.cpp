// SPDX-License-Identifier: GPL-3.0-or-later
// The browser cache in the main window: the search run, the listing and the deletion.
#include "mainwindow/frmMain.h"

#include "engine/IECache.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/WorkerRun.h"
#include "platform/BrowserStores.h"
#include "platform/Dialogs.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "common/GeneralUse.h"

#include <QAction>
#include <QRadioButton>
#include <QStackedWidget>

#include <atomic>

namespace ruzadi {

namespace {

// Shows a cache listing read on the worker: the entries and the status line (naming the
// entry read last) are handed to the window at the listing's steps, at most every 30 ms.
class WindowCacheHost : public CacheRunHost {
public:
    WindowCacheHost(QObject *window, ResultsModel &results, ProgressStrip &strip, const BrowserStores &stores,
                    const std::atomic<bool> &stop)
        : m_results(results), m_strip(strip), m_stores(stores), m_stop(stop),
          m_handover(window, [this](std::vector<Entry> &rows, const std::optional<QString> &status) { show(rows, status); })
    {
    }
    // Before every step of reading: a fixed point.
    void ProcessEvents() override
    {
        if (!m_handover.due()) return;
        if (!m_lastUrl.isEmpty()) m_handover.status(Str(380) + m_lastUrl);
        m_handover.offer(true);
    }
    bool StopRequested() override { return m_stop.load(std::memory_order_relaxed); }
    void AddEntry(const BrowserEntry &e, size_t index) override
    {
        const BrowserStore &from = m_stores.store(size_t(e.store));
        m_handover.add(Entry{e.cache.isEmpty() ? e.url.toUtf8() : e.file, double(e.size), qint16(UrlIconClass(e.url)),
                             qint32(index), ListReason::browserRow(from.name(), from.profile(), e.cookie, e.cache)});
        m_lastUrl = e.url;
    }
    // Hands everything over, the status line naming the last entry read (on the worker).
    void finish()
    {
        if (!m_lastUrl.isEmpty()) m_handover.status(Str(380) + m_lastUrl);
        m_handover.offer(true);
    }

private:
    struct Entry {
        QByteArray name; // a cache file: its exact path; otherwise the URL
        double size;
        qint16 icon;  // the pictures sit at 1..7 after "dummy"
        qint32 index; // in the listing's entries
        ListReason reason;
    };
    void show(std::vector<Entry> &entries, const std::optional<QString> &status)
    {
        for (Entry &e : entries) {
            ResultRow row;
            row.name = std::move(e.name);
            row.size = e.size;
            row.icon = e.icon;
            row.entry = e.index;
            row.reason = m_results.reasons().add(e.reason);
            m_results.appendRow(std::move(row));
        }
        m_results.flush();
        if (status) m_strip.setStatusText(*status);
    }

    ResultsModel &m_results;
    ProgressStrip &m_strip;
    const BrowserStores &m_stores;
    const std::atomic<bool> &m_stop;
    QString m_lastUrl; // the worker's
    Handover<Entry> m_handover;
};

} // namespace

double frmMain::ScanUrlCache(bool deleteFlag)
{
    m_cache = CacheListing();
    if (!m_services.browsers) return 0;
    // The pictures of cache rows, one per class.
    m_results->clearIcons();
    m_results->addIcon(QStringLiteral("dummy"), QIcon());
    for (int cls = 1; cls <= 7; ++cls) m_results->addIcon(QStringLiteral("IE%1").arg(cls), CacheIcon(cls));
    // The stores are read a step at a time on the worker, so that Stop acts while a large
    // cache is read.
    BrowserStores &stores = *m_services.browsers;
    WindowCacheHost host(this, *m_results, *picProgress, stores, StopRequested);
    CacheListing listing;
    runOnWorker([&] {
        listing = ListBrowserCache(stores, deleteFlag, host);
        host.finish();
    });
    m_cache = std::move(listing);
    return m_cache.bytes;
}

void frmMain::CacheSearchRun()
{
    if (m_endRequested || m_runActive) return; // the window is closing, or a run is at work
    StopRequested = false;
    const bool deleteNow = m_choices.scanOption == 1;
    if (deleteNow && !Confirmed(*this, CacheDeleteWhileListingQuestion())) return;
    ScanSetting();
    m_state.rows = ListRows::CacheEntries;
    m_results->setColumnTitles({Str(184)});
    applyColumnWidths();
    const QString size = FormatSize(ScanUrlCache(deleteNow));
    EnableAll();
    picProgress->setStatusText(Str(185) + QString::number(m_results->size()) + Str(186) + u'(' + Str(187) + size + u')');
    msg(Str(188), int(MsgIcon::Information), int(MsgButtons::Ok));
}

void frmMain::DeleteCacheEntries()
{
    const int answer = Ask(CacheCookiesQuestion());
    if (answer == IDCANCEL) return;
    const bool cookiesToo = answer == IDYES;
    m_state.TotalSize = 0;
    picProgress->ProgressText.clear();
    lockForRun();
    picProgress->ProgressStartAndStop(listHoldsCache());
    const int n = m_results->size();
    picProgress->ShowBar();
    // The entries in the list's order (rows may have been sorted or removed since the listing).
    std::vector<BrowserEntry> entries;
    entries.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        const qint32 entry = m_results->row(r).entry();
        if (entry >= 0 && size_t(entry) < m_cache.entries.size()) entries.push_back(m_cache.entries[size_t(entry)]);
    }
    // Deleted on the worker; the strip shows how many are left, handed over at most every 30 ms.
    Handover<int> shown(this, [this, n](std::vector<int> &done, const std::optional<QString> &) {
        if (done.empty()) return;
        picProgress->ProgressText = Str(245) + QString::number(n - done.back()) + Str(186);
        picProgress->ProgressUpdate(double(done.back()) / n);
    });
    bool stopped = false;
    if (m_services.browsers) {
        BrowserStores &stores = *m_services.browsers;
        runOnWorker([&] {
            DeleteBrowserEntries(stores, entries, cookiesToo, [&](int done) {
                shown.replace(done);
                shown.offer(done >= n);
                return StopRequested.load(std::memory_order_relaxed);
            });
            shown.offer(true);
            stopped = StopRequested.load();
        });
    } else {
        stopped = StopRequested.load();
    }
    if (stopped) {
        EnableAll();
        picProgress->setStatusText(Str(1011) + Str(246));
        msg(Str(246), int(MsgIcon::Error), int(MsgButtons::Ok));
        picProgress->ProgressStartAndStop(listHoldsCache());
        return;
    }
    // List the cache again: what is left was not deleted. Only a listing that read every
    // store to its end and found nothing shows that everything went.
    m_results->clear();
    m_sortingEnabled = false;
    picProgress->ProgressText.clear();
    const QString size = FormatSize(ScanUrlCache(false));
    EnableAll();
    const int m = m_results->size();
    if (m == 0 && m_cache.listedAll()) {
        picProgress->setStatusText(Str(247));
        msg(Str(247), int(MsgIcon::Information), int(MsgButtons::Ok));
    } else {
        picProgress->setStatusText(Str(248) + QString::number(m) + Str(249) + u'(' + size + u')');
        // A store that could not be read at all hides what it still holds: say so.
        const QString unread = !m_cache.complete ? u'\n' + Str(924) : QString();
        // A running browser's entries are never deleted: name it.
        const QString running = m_services.browsers ? RunningBrowsersText(*m_services.browsers) : QString();
        msg(Str(250) + QString::number(m) + Str(249) + unread + (running.isEmpty() ? QString() : u'\n' + running),
            int(MsgIcon::Error), int(MsgButtons::Ok));
    }
    picProgress->ProgressStartAndStop(listHoldsCache());
}

} // namespace ruzadi
