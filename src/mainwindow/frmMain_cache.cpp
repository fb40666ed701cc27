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

double frmMain::ScanUrlCache(bool deleteFlag)
{
    double total = 0;
    m_cacheListedAll = false;
    m_cacheStoreUnread = false;
    if (!m_services.browsers) return 0;
    // The pictures of cache rows, one per class.
    m_results->clearIcons();
    m_results->addIcon(QStringLiteral("dummy"), QIcon());
    for (int cls = 1; cls <= 7; ++cls) m_results->addIcon(QStringLiteral("IE%1").arg(cls), CacheIcon(cls));
    // The stores are read a step at a time; events run and the stop flag is honoured before
    // every step, so that Stop acts while a large cache is still being read.
    BrowserListing listing = m_services.browsers->list();
    BrowserEntry e;
    bool ended = false;
    QElapsedTimer shown;
    for (;;) {
        QCoreApplication::processEvents();
        if (StopRequested) break;
        const ReadStep step = listing.next(e);
        if (step == ReadStep::End) {
            ended = true;
            break;
        }
        if (step != ReadStep::Entry) continue;
        if (deleteFlag && !IsCookieUrl(e.url) && m_services.browsers->remove(e)) continue;
        total += double(e.size);
        if (!shown.isValid() || shown.elapsed() >= 50) {
            picProgress->setStatusText(Str(380) + e.url);
            shown.start();
        }
        ResultRow row;
        row.name = e.url.toUtf8();
        row.size = double(e.size);
        row.icon = qint16(UrlIconClass(e.url)); // the pictures sit at 1..7 after "dummy"
        row.entry = qint32(m_cacheEntries.size());
        const BrowserStore &from = m_services.browsers->store(size_t(e.store));
        row.reason = m_results->reasons().add(ListReason::browser(from.name(), from.profile(), e.cookie));
        m_cacheEntries.push_back(e);
        m_results->appendRow(std::move(row));
    }
    m_results->flush();
    m_cacheListedAll = ended && listing.complete(); // neither stopped nor anything unread
    m_cacheStoreUnread = !listing.complete();
    return total;
}

void frmMain::CacheSearchRun()
{
    if (m_endRequested) return; // the window is closing: no new run
    StopRequested = false;
    const bool deleteNow = !optScanOption[0]->isChecked();
    if (deleteNow && msg(Str(385), int(MsgIcon::Question), int(MsgButtons::OkCancel)) != IDOK) return;
    ScanSetting();
    m_cacheEntries.clear();
    m_results->setColumnTitles({Str(184)});
    applyColumnWidths();
    const QString size = FormatSize(ScanUrlCache(deleteNow));
    EnableAll();
    picProgress->setStatusText(Str(185) + QString::number(m_results->size()) + Str(186) + u'(' + Str(187) + size + u')');
    msg(Str(188), int(MsgIcon::Information), int(MsgButtons::Ok));
}

void frmMain::DeleteCacheEntries()
{
    const int answer = msg(Str(244), int(MsgIcon::Question), int(MsgButtons::YesNoCancel));
    if (answer == IDCANCEL) return;
    const bool cookiesToo = answer == IDYES;
    TotalSize = 0;
    picProgress->ProgressText.clear();
    DisableAll();
    ToolbarButton[4]->setEnabled(true);
    picProgress->ProgressStartAndStop();
    const int n = m_results->size();
    picProgress->ShowBar();
    int done = 0;
    for (int r = 0; r < n && !StopRequested; ++r) {
        const ResultRow &row = m_results->row(r);
        const QString url = QString::fromUtf8(row.name);
        if (!cookiesToo && IsCookieUrl(url)) continue; // a spared cookie
        if (m_services.browsers && row.entry >= 0 && size_t(row.entry) < m_cacheEntries.size())
            m_services.browsers->remove(m_cacheEntries[size_t(row.entry)]);
        done = qMin(done + 1, n);
        picProgress->ProgressText = Str(245) + QString::number(n - done) + Str(186);
        picProgress->ProgressUpdate(double(done) / n);
        QCoreApplication::processEvents();
    }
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
    m_cacheEntries.clear();
    const QString size = FormatSize(ScanUrlCache(false));
    EnableAll();
    const int m = m_results->size();
    if (m == 0 && m_cacheListedAll) {
        picProgress->setStatusText(Str(247));
        msg(Str(247), int(MsgIcon::Information), int(MsgButtons::Ok));
    } else {
        picProgress->setStatusText(Str(248) + QString::number(m) + Str(249) + u'(' + size + u')');
        // A store that could not be read at all hides what it still holds: say so.
        const QString unread = m_cacheStoreUnread ? u'\n' + Str(924) : QString();
        msg(Str(250) + QString::number(m) + Str(249) + unread, int(MsgIcon::Error), int(MsgButtons::Ok));
    }
    picProgress->ProgressStartAndStop();
}

} // namespace ruzadi
