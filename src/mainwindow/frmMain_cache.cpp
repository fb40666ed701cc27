// SPDX-License-Identifier: GPL-3.0-or-later
// The browser cache in the main window: the search run, the listing and the deletion.
#include "mainwindow/frmMain.h"

#include "engine/IECache.h"
#include "mainwindow/ProgressStrip.h"
#include "platform/BrowserStores.h"
#include "platform/Dialogs.h"
#include "resources/Pictures.h"
#include "resources/Strings.h"
#include "startup/GeneralUse.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QStackedWidget>

namespace ruzadi {

namespace {

// Shows a cache listing in the window as it is read: events run before every step of
// reading, the status line names the entry read (at most every 50 ms), rows go to the list.
class WindowCacheHost : public CacheRunHost {
public:
    WindowCacheHost(ResultsModel &results, ProgressStrip &strip, const BrowserStores &stores, const bool &stop)
        : m_results(results), m_strip(strip), m_stores(stores), m_stop(stop)
    {
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    bool StopRequested() override { return m_stop; }
    void AddEntry(const BrowserEntry &e, size_t index) override
    {
        if (!m_shown.isValid() || m_shown.elapsed() >= 50) {
            m_strip.setStatusText(Str(380) + e.url);
            m_shown.start();
        }
        ResultRow row;
        row.name = e.cache.isEmpty() ? e.url.toUtf8() : e.file; // a cache file: its exact path
        row.size = double(e.size);
        row.icon = qint16(UrlIconClass(e.url)); // the pictures sit at 1..7 after "dummy"
        row.entry = qint32(index);
        const BrowserStore &from = m_stores.store(size_t(e.store));
        row.reason = m_results.reasons().add(ListReason::browserRow(from.name(), from.profile(), e.cookie, e.cache));
        m_results.appendRow(std::move(row));
    }

private:
    ResultsModel &m_results;
    ProgressStrip &m_strip;
    const BrowserStores &m_stores;
    const bool &m_stop;
    QElapsedTimer m_shown;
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
    // The stores are read a step at a time, so that Stop acts while a large cache is read.
    WindowCacheHost host(*m_results, *picProgress, *m_services.browsers, StopRequested);
    m_cache = ListBrowserCache(*m_services.browsers, deleteFlag, host);
    m_results->flush();
    return m_cache.bytes;
}

void frmMain::CacheSearchRun()
{
    if (m_endRequested) return; // the window is closing: no new run
    StopRequested = false;
    const bool deleteNow = !optScanOption[0]->isChecked();
    if (deleteNow && !Confirmed(*this, CacheDeleteWhileListingQuestion())) return;
    ScanSetting();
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
    TotalSize = 0;
    picProgress->ProgressText.clear();
    DisableAll();
    ToolbarButton[4]->setEnabled(true);
    picProgress->ProgressStartAndStop();
    const int n = m_results->size();
    picProgress->ShowBar();
    // The entries in the list's order (rows may have been sorted or removed since the listing).
    std::vector<BrowserEntry> entries;
    entries.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        const ResultRow &row = m_results->row(r);
        if (row.entry >= 0 && size_t(row.entry) < m_cache.entries.size()) entries.push_back(m_cache.entries[size_t(row.entry)]);
    }
    if (m_services.browsers)
        DeleteBrowserEntries(*m_services.browsers, entries, cookiesToo, [&](int done) {
            picProgress->ProgressText = Str(245) + QString::number(n - done) + Str(186);
            picProgress->ProgressUpdate(double(done) / n);
            QCoreApplication::processEvents();
            return StopRequested;
        });
    if (StopRequested) {
        EnableAll();
        picProgress->setStatusText(QStringLiteral("IE Cache ") + Str(246));
        msg(Str(246), int(MsgIcon::Error), int(MsgButtons::Ok));
        picProgress->ProgressStartAndStop();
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
    picProgress->ProgressStartAndStop();
}

} // namespace ruzadi
