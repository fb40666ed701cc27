// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliRun.h"

#include "core/CacheRun.h"
#include "core/Choices.h"
#include "core/Questions.h"
#include "core/Runs.h"
#include "core/RunRequest.h"
#include "core/TrashRun.h"
#include "engine/FileError.h"
#include "platform/BrowserStores.h"
#include "platform/DirList.h"
#include "engine/deletion/Deleter.h"
#include "platform/Mounts.h"
#include "platform/ProfileFile.h"
#include "platform/SpecialPaths.h"
#include "engine/deletion/Trash.h"
#include "resources/Strings.h"
#include "settings/Config.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <poll.h>
#include <set>
#include <sys/stat.h>

namespace ruzadi {

namespace {

void say(FILE *f, const QString &text)
{
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), f);
}

// Standard output. When its reader has gone (a write fails with EPIPE), nothing more is
// written and the run's stop flag is set, as Ctrl+C sets it: the run stops at its next fixed
// point, and a deletion deletes nothing more.
class CliOut {
public:
    CliOut(FILE *f, std::atomic<bool> *stop) : m_f(f), m_stop(stop)
    {
        struct stat st;
        m_reader = ::fstat(::fileno(f), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    }
    // `now`: handed to a pipe's reader at once rather than when the buffer fills, so that a
    // reader that has gone is noticed at the next row (a deletion prints each file as it goes).
    // A file or a terminal has no reader to lose: its rows are written as the buffer fills.
    void write(const QByteArray &row, bool now = false)
    {
        if (m_closed) return;
        errno = 0;
        bool ok = std::fwrite(row.constData(), 1, size_t(row.size()), m_f) == size_t(row.size());
        if (ok && now && m_reader) ok = std::fflush(m_f) == 0;
        if (!ok && errno == EPIPE) closed();
    }
    // A write has found the reader gone.
    bool isClosed() const { return m_closed; }
    // Asks, without writing, whether a pipe's reader has gone (poll says POLLERR for a pipe
    // without readers; a file or terminal never does).
    bool readerGone()
    {
        if (m_closed) return true;
        if (!m_reader) return false;
        pollfd p{::fileno(m_f), 0, 0};
        if (::poll(&p, 1, 0) == 1 && (p.revents & POLLERR)) closed();
        return m_closed;
    }

private:
    void closed()
    {
        m_closed = true;
        m_stop->store(true);
    }
    FILE *m_f;
    std::atomic<bool> *m_stop;
    bool m_closed = false;
    bool m_reader = false; // a pipe or a socket: a reader that may go away
};

// Collects (and, for --list, prints) the rows of a search, with progress on a terminal. A
// file found again (a second pattern, a folder row inside another) adds its reason to the
// row it already has: one row per file, counted once.
class CliHost : public RunHost {
public:
    CliHost(const CliEnvironment &env, CliOut &out, bool json, char rowEnd)
        : m_env(env), m_out(out), m_json(json), m_rowEnd(rowEnd)
    {
        m_sinceProgress.start();
    }
    void AddFoundFile(const FoundFile &f) override
    {
        const QByteArray path = f.folder + f.name;
        const auto known = m_rowOfPath.constFind(path);
        if (known != m_rowOfPath.cend()) {
            std::vector<quint32> set = m_reasonSets[reasonOf[*known]];
            if (std::find(set.begin(), set.end(), f.reason) == set.end()) {
                set.push_back(f.reason);
                reasonOf[*known] = reasonSet(set);
            }
            return;
        }
        m_rowOfPath.insert(path, files.size());
        files.push_back({path, f.id});
        reasonOf.push_back(reasonSet({f.reason}));
        sizes.push_back(f.size);
        mtimes.push_back(f.mtimeSecs);
        ++found;
        bytes += f.size;
    }
    void SetStatusFolder(const QByteArray &) override
    {
        ++folders;
        showProgress(false);
    }
    void ProcessEvents() override {}
    bool StopRequested() override { return m_env.stop && m_env.stop->load(); }
    void RunStatus(const QString &) override {}
    // No one to ask: the error is reported and the run gives up.
    int AskFileError(int number) override
    {
        say(m_env.err, QStringLiteral("ruzadi: ") + Str(FileErrorTextId(number)));
        return IDCANCEL;
    }
    // A row not walked: told at once; the run ends with status 1.
    void RowRefused(const QString &row, const QString &text) override
    {
        say(m_env.err, QStringLiteral("ruzadi: ") + row + QStringLiteral(": ") + text);
    }
    // The folders that could not be read, each of the first few with its file-error text, then
    // their count; true when there was any (the run ends with status 1).
    bool reportUnreadable(const RunTotals &t) const
    {
        if (t.unreadableFolders == 0) return false;
        for (const UnreadableFolder &u : t.firstUnreadable)
            say(m_env.err, QStringLiteral("ruzadi: ") + QFile::decodeName(u.path) + QStringLiteral(": ")
                               + Str(FileErrorTextId(FileErrorFromErrno(u.err, true))));
        say(m_env.err, QStringLiteral("ruzadi: ") + Str(974).arg(t.unreadableFolders));
        return true;
    }

    void showProgress(bool last)
    {
        if (!m_env.progress || (!last && m_sinceProgress.elapsed() < 100)) return;
        m_sinceProgress.restart();
        std::fprintf(m_env.err, "\r%lld folders, %lld files, %llu bytes%s", folders, found, bytes, last ? "\n" : "");
        std::fflush(m_env.err);
    }

    // Puts the rows in the order the window's list shows them after a run (by name).
    void sortLikeTheList()
    {
        // By the name as shown, without regard to case, rows of equal names in the order found.
        std::vector<size_t> order(files.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto nameOf = [this](size_t i) {
            const QByteArray &p = files[i].path;
            const qsizetype slash = p.lastIndexOf('/');
            return std::pair<const char *, size_t>(p.constData() + slash + 1, size_t(p.size() - slash - 1));
        };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const auto x = nameOf(a), y = nameOf(b);
            return CompareNamesAsShown(x.first, x.second, y.first, y.second) < 0;
        });
        std::vector<ListedFile> f;
        std::vector<quint64> s;
        std::vector<qint64> m;
        std::vector<quint32> why;
        for (size_t i : order) {
            f.push_back(std::move(files[i]));
            s.push_back(sizes[i]);
            m.push_back(mtimes[i]);
            why.push_back(reasonOf[i]);
        }
        files.swap(f);
        sizes.swap(s);
        mtimes.swap(m);
        reasonOf.swap(why);
        m_rowOfPath.clear(); // the rows moved; the search that needed it is over
    }
    // Every row found, a run stopped before its end too (its totals count them). A stop while
    // the rows are printed ends the printing; once standard output's reader has gone, nothing
    // more is written.
    void printRows()
    {
        const bool stoppedBefore = StopRequested();
        for (size_t i = 0; i < files.size() && !m_out.isClosed() && (stoppedBefore || !StopRequested()); ++i)
            m_out.write(rowText(i));
    }
    QByteArray rowText(size_t i) const
    {
        // Each set of reasons gets its text once, not once per row.
        const quint32 why = reasonOf[i];
        if (m_reasonUtf8[why].isNull()) {
            QStringList texts;
            for (quint32 one : m_reasonSets[why]) texts << reasons.text(one);
            m_reasonUtf8[why] = texts.join(Str(1000)).toUtf8();
            if (m_reasonUtf8[why].isNull()) m_reasonUtf8[why] = QByteArray(""); // empty, but known
        }
        if (m_json && m_reasonJson[why].isNull()) {
            std::vector<ListReason> set;
            for (quint32 one : m_reasonSets[why]) set.push_back(reasons.at(one));
            m_reasonJson[why] = ReasonsJson(set);
        }
        return FormatRowUtf8(sizes[i], mtimes[i], files[i].path, m_json, m_reasonUtf8[why],
                             m_json ? m_reasonJson[why] : QByteArray(), m_rowEnd);
    }

    ListReasons reasons; // why rows are listed: one entry per pattern or folder row
    std::vector<ListedFile> files;
    std::vector<quint32> reasonOf; // per row: its set of reasons (an index into m_reasonSets)
    std::vector<quint64> sizes;
    std::vector<qint64> mtimes;
    long long found = 0, folders = 0;
    unsigned long long bytes = 0;

private:
    // The index of a set of reasons (in the order they were found); equal sets share one.
    quint32 reasonSet(const std::vector<quint32> &set)
    {
        const auto known = m_setIndex.find(set);
        if (known != m_setIndex.end()) return known->second;
        const auto index = quint32(m_reasonSets.size());
        m_reasonSets.push_back(set);
        m_reasonUtf8.emplace_back();
        m_reasonJson.emplace_back();
        m_setIndex.emplace(set, index);
        return index;
    }

    const CliEnvironment &m_env;
    CliOut &m_out;
    bool m_json;
    char m_rowEnd;
    QHash<QByteArray, size_t> m_rowOfPath;        // during the search: the row of each path
    std::vector<std::vector<quint32>> m_reasonSets; // indexes into `reasons`, a handful per run
    std::map<std::vector<quint32>, quint32> m_setIndex;
    mutable std::vector<QByteArray> m_reasonUtf8; // by set, made when first printed
    mutable std::vector<QByteArray> m_reasonJson; // by set, made when first printed (--json)
    QElapsedTimer m_sinceProgress;
};

bool stopped(const CliEnvironment &env) { return env.stop && env.stop->load(); }

// The questions the window would ask, answered by the options: --yes for every deletion,
// cookies included; --subfolders for the sub-folders of the ticked folders.
class CliQuestions : public QuestionHost {
public:
    explicit CliQuestions(const CommandLineRequest &r) : m_r(r) {}
    int Ask(const Question &q) override
    {
        if (q.textId == SubfolderQuestion().textId) return m_r.subfolders ? IDYES : IDNO;
        const bool yesNo = q.buttons == MsgButtons::YesNo || q.buttons == MsgButtons::YesNoCancel;
        if (m_r.yes) return yesNo ? IDYES : IDOK;
        return q.buttons == MsgButtons::YesNo ? IDNO : IDCANCEL;
    }

private:
    const CommandLineRequest &m_r;
};

class CliCacheHost : public CacheRunHost {
public:
    explicit CliCacheHost(const CliEnvironment &env) : m_env(env) {}
    bool StopRequested() override { return stopped(m_env); }
    void AddEntry(const BrowserEntry &, size_t) override {}

private:
    const CliEnvironment &m_env;
};

int browserRun(const CommandLineRequest &r, const CliEnvironment &env, CliOut &out)
{
    BrowserStores stores(env.home, env.configHome, env.cacheHome);
    CliCacheHost cacheHost(env);
    CacheListing listing = ListBrowserCache(stores, false, cacheHost);
    std::vector<BrowserEntry> &entries = listing.entries;
    // The window's order after a run: by address.
    std::vector<QString> keys;
    for (const BrowserEntry &e : entries) keys.push_back(e.url);
    std::vector<BrowserEntry> sorted;
    for (size_t i : OrderByText(keys)) sorted.push_back(std::move(entries[i]));
    entries.swap(sorted);
    const auto rowOf = [&](const BrowserEntry &e) {
        const BrowserStore &from = stores.store(size_t(e.store));
        QByteArray extra = ",\"browser\":" + JsonBytes(from.name().toUtf8());
        if (!e.cache.isEmpty()) extra += ",\"cache\":" + JsonBytes(e.cache.toUtf8());
        extra += ReasonsJson({ListReason::browserRow(from.name(), from.profile(), e.cookie, e.cache)});
        // A cache file is shown by its exact path; an HTTP entry by its URL, a cookie by its name.
        return FormatRow(e.size, -1, e.cache.isEmpty() ? e.url.toUtf8() : e.file, r.json,
                         ListReasonText(ListReason::browserRow(from.name(), from.profile(), e.cookie, e.cache)), extra,
                         r.nulEnded ? '\0' : '\n');
    };
    // Every entry listed, a listing stopped before its end too: the totals count them. A stop
    // while they are printed ends the printing.
    const bool stoppedBefore = stopped(env);
    if (r.mode == CommandLineRequest::Mode::List || !r.yes)
        for (size_t i = 0; i < entries.size() && !out.isClosed() && (stoppedBefore || !stopped(env)); ++i)
            out.write(rowOf(entries[i]));
    say(env.err, Str(928).arg(entries.size()).arg(quint64(listing.bytes)));
    if (!listing.complete && !listing.stopped) say(env.err, Str(924));
    if (listing.stopped || stopped(env)) {
        say(env.err, Str(930));
        return ExitSomeFailed;
    }
    if (r.mode == CommandLineRequest::Mode::List) return listing.complete ? ExitDone : ExitSomeFailed;
    // --yes is the window's "Yes": the cookies go too, so the entries tried are the first ones.
    CliQuestions questions(r);
    if (!Confirmed(questions, CacheCookiesQuestion())) {
        say(env.err, Str(927));
        return ExitNotConfirmed;
    }
    // Nothing is printed before the entries go, so a reader that has gone is asked after each.
    const CacheDeletion deletion =
        DeleteBrowserEntries(stores, entries, true, [&](int) { return out.readerGone() || stopped(env); });
    const size_t tried = size_t(deletion.deleted) + deletion.failed.size();
    size_t nextFailure = 0;
    for (size_t i = 0; i < tried; ++i) {
        const BrowserEntry &e = entries[i];
        if (nextFailure < deletion.failed.size() && deletion.failed[nextFailure] == i) {
            ++nextFailure;
            say(env.err, QStringLiteral("ruzadi: ") + e.url + QStringLiteral(": ") + Str(914));
        } else {
            out.write(rowOf(e));
        }
    }
    const int remaining = int(entries.size()) - deletion.deleted;
    say(env.err, Str(929).arg(deletion.deleted).arg(remaining));
    if (remaining > 0) {
        const QString running = RunningBrowsersText(stores);
        if (!running.isEmpty()) say(env.err, QStringLiteral("ruzadi: ") + running);
    }
    if (deletion.stopped) say(env.err, Str(246));
    return remaining > 0 || !listing.complete || deletion.stopped ? ExitSomeFailed : ExitDone;
}

// The local time of a trash's DeletionDate= ("2026-12-17T22:05:00") in seconds, or -1.
qint64 deletionSecs(const QByteArray &date)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(date.left(19)), Qt::ISODate);
    return t.isValid() ? t.toSecsSinceEpoch() : -1;
}

// Every trash the window counts: --list prints its items (where each was, its deletion date
// in the time column, its size), --clean --yes empties them all as the window's button does.
int recycleBinRun(const CommandLineRequest &r, const CliEnvironment &env, CliOut &out)
{
    if (!env.trash) return ExitSomeFailed;
    const std::vector<TrashedItem> items = env.trash->items();
    const QByteArray reason = Str(981).toUtf8();
    const auto rowOf = [&](const TrashedItem &i) {
        const QByteArray extra = ",\"trashed\":" + JsonBytes(i.trashed);
        return FormatRowUtf8(i.size, deletionSecs(i.deletionDate), i.original.isEmpty() ? i.trashed : i.original, r.json,
                             reason, extra, r.nulEnded ? '\0' : '\n');
    };
    quint64 bytes = 0;
    for (const TrashedItem &i : items) bytes += i.size;
    if (r.mode == CommandLineRequest::Mode::List || !r.yes)
        for (size_t n = 0; n < items.size() && !out.isClosed() && !stopped(env); ++n) out.write(rowOf(items[n]));
    say(env.err, Str(928).arg(items.size()).arg(bytes));
    if (stopped(env)) {
        say(env.err, Str(930));
        return ExitSomeFailed;
    }
    if (r.mode == CommandLineRequest::Mode::List) return ExitDone;
    CliQuestions questions(r);
    if (!Confirmed(questions, EmptyTrashQuestion())) {
        say(env.err, Str(927));
        return ExitNotConfirmed;
    }
    const TrashEmptying emptied = EmptyEveryTrash(*env.trash, questions);
    // What is still there could not be removed; the rest went.
    std::set<QByteArray> left;
    if (emptied.emptied)
        for (const TrashedItem &i : env.trash->items()) left.insert(i.trashed);
    int deleted = 0;
    for (const TrashedItem &i : items) {
        if (left.count(i.trashed)) {
            say(env.err, QStringLiteral("ruzadi: ") + QFile::decodeName(i.original.isEmpty() ? i.trashed : i.original)
                             + QStringLiteral(": ") + Str(914));
            continue;
        }
        ++deleted;
        out.write(rowOf(i));
    }
    const qint64 remaining = qMax<qint64>(emptied.after, qint64(items.size()) - deleted);
    say(env.err, Str(929).arg(deleted).arg(remaining));
    return remaining > 0 ? ExitSomeFailed : ExitDone;
}

} // namespace

QByteArray JsonBytes(const QByteArray &bytes)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out("\"");
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
            }
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        int len = 0;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) len = 3;
        else if (c >= 0xF0 && c <= 0xF4) len = 4;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
        if (ok && len == 3) {
            const unsigned char d = p[i + 1];
            ok = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0); // overlong, surrogates
        }
        if (ok && len == 4) {
            const unsigned char d = p[i + 1];
            ok = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
        }
        if (ok) {
            out.append(bytes.constData() + i, len);
            i += len;
        } else {
            out += "\\udc";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    out += '"';
    return out;
}

QByteArray IsoLocalTime(qint64 secs)
{
    // The C library's local time (the zone file is read once: see main()); no date object per
    // row. The text is the one QDateTime's ISO form gives for the same moment with its offset.
    ::tzset(); // cheap when TZ has not changed: the library keeps what it read
    const time_t t = time_t(secs);
    struct tm tm;
    if (qint64(t) != secs || !::localtime_r(&t, &tm)) return QByteArray();
    const long year = long(tm.tm_year) + 1900;
    if (year < 0 || year > 9999) return QByteArray(); // outside what ISO 8601's basic form holds
    char buf[40];
    auto two = [](char *p, int v) {
        p[0] = char('0' + v / 10);
        p[1] = char('0' + v % 10);
    };
    buf[0] = char('0' + year / 1000);
    buf[1] = char('0' + year / 100 % 10);
    buf[2] = char('0' + year / 10 % 10);
    buf[3] = char('0' + year % 10);
    buf[4] = '-';
    two(buf + 5, tm.tm_mon + 1);
    buf[7] = '-';
    two(buf + 8, tm.tm_mday);
    buf[10] = 'T';
    two(buf + 11, tm.tm_hour);
    buf[13] = ':';
    two(buf + 14, tm.tm_min);
    buf[16] = ':';
    two(buf + 17, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    int n = 19;
    const long offset = tm.tm_gmtoff;
    if (offset == 0) {
        buf[n++] = 'Z';
    } else {
        // Hours and minutes; the seconds of an old zone's offset are dropped, as Qt drops them.
        const long a = offset < 0 ? -offset : offset;
        buf[n++] = offset < 0 ? '-' : '+';
        two(buf + n, int(a / 3600 % 100));
        buf[n + 2] = ':';
        two(buf + n + 3, int(a / 60 % 60));
        n += 5;
    }
    return QByteArray(buf, n);
}

QByteArray FormatRow(quint64 size, qint64 mtimeSecs, const QByteArray &path, bool json, const QString &reason,
                     const QByteArray &extraJson, char end)
{
    return FormatRowUtf8(size, mtimeSecs, path, json, reason.toUtf8(), extraJson, end);
}

QByteArray ReasonsJson(const std::vector<ListReason> &reasons)
{
    QByteArray out = ",\"reasons\":[";
    for (size_t i = 0; i < reasons.size(); ++i) {
        const ListReason &r = reasons[i];
        const auto field = [](const char *name, const QByteArray &value) {
            return ",\"" + QByteArray(name) + "\":" + JsonBytes(value);
        };
        if (i) out += ',';
        switch (r.kind) {
        case ListReason::Kind::BuiltInType:
        case ListReason::Kind::UserType:
            out += "{\"kind\":\"" + QByteArray(r.kind == ListReason::Kind::BuiltInType ? "pattern" : "user pattern") + '"'
                   + field("pattern", r.subject.toUtf8()) + '}';
            break;
        case ListReason::Kind::FolderRow:
            out += "{\"kind\":\"folder row\"" + field("folder", QFile::encodeName(r.subject)) + '}';
            break;
        case ListReason::Kind::CacheEntry:
        case ListReason::Kind::Cookie:
        case ListReason::Kind::CacheFile: {
            const char *item = r.kind == ListReason::Kind::Cookie      ? "cookie"
                               : r.kind == ListReason::Kind::CacheFile ? "cache file"
                                                                       : "cache entry";
            out += "{\"kind\":\"browser\"" + field("browser", r.subject.toUtf8())
                   + field("profile", QFile::encodeName(r.profile)) + field("item", item);
            if (r.kind == ListReason::Kind::CacheFile) out += field("cache", r.cache.toUtf8());
            out += '}';
            break;
        }
        case ListReason::Kind::None:
            out += "{\"kind\":null}";
            break;
        }
    }
    return out + ']';
}

QByteArray FormatRowUtf8(quint64 size, qint64 mtimeSecs, const QByteArray &path, bool json, const QByteArray &reason,
                         const QByteArray &extraJson, char end)
{
    // Local time with its offset from UTC, so that the moment is exact.
    const QByteArray mtime = mtimeSecs >= 0 ? IsoLocalTime(mtimeSecs) : QByteArray("-");
    if (!json) {
        // A tab or line break in the reason (a folder row's text) would split the row: blanks.
        QByteArray row;
        row.reserve(path.size() + reason.size() + mtime.size() + 24);
        row += QByteArray::number(size);
        row += '\t';
        row += mtime;
        row += '\t';
        const qsizetype at = row.size();
        row += reason;
        for (qsizetype i = at; i < row.size(); ++i)
            if (row[i] == '\t' || row[i] == '\n' || row[i] == '\r') row[i] = ' ';
        row += '\t';
        row += path;
        row += end;
        return row;
    }
    QByteArray row = "{\"size\":" + QByteArray::number(size) + ",\"mtime\":";
    row += mtimeSecs >= 0 ? '"' + mtime + '"' : QByteArray("null");
    row += ",\"path\":" + JsonBytes(path) + ",\"reason\":" + JsonBytes(reason) + extraJson + '}';
    row += end;
    return row;
}

int RunWithoutWindow(const CommandLineRequest &r, const CliEnvironment &given)
{
    CliEnvironment env = given;
    std::atomic<bool> ownStop{false};
    if (!env.stop) env.stop = &ownStop;
    CliOut out(env.out, env.stop);

    // The browsers' run reads no choices; a file named by --config is still checked.
    if (r.source == CommandLineRequest::Source::BrowserCache && r.configFile.isEmpty()) return browserRun(r, env, out);
    if (r.source == CommandLineRequest::Source::RecycleBin && r.configFile.isEmpty()) return recycleBinRun(r, env, out);
    // The choices, read only. A file named by --config must be there and be read; the
    // window's own file may be missing (a first start), but one that is there and cannot be
    // read is never taken for the defaults, which tick the Temp folder.
    ProfileFile profile = r.configFile.isEmpty() ? ProfileFile(env.configFile) : ProfileFile::atNativePath(r.configFile);
    int why = Config::ReadFailureTextId(profile);
    if (!why && !r.configFile.isEmpty() && profile.readState() == ProfileFile::ReadState::Missing) why = 902;
    if (why) {
        say(env.err, QStringLiteral("ruzadi: ") + profile.path() + QStringLiteral(": ") + Str(why));
        return ExitUsage;
    }
    if (r.source == CommandLineRequest::Source::BrowserCache) return browserRun(r, env, out);
    if (r.source == CommandLineRequest::Source::RecycleBin) return recycleBinRun(r, env, out);
    const Config config(profile);
    SystemMounts system_;
    const std::vector<MountEntry> mounts = system_.mounts();
    const BlockDevices &devices = system_.devices();
    SpecialFolders folders;
    folders.TempDir = env.tempDir;
    folders.RecentDir = env.recentDir;
    folders.CookiesDir = env.cookiesDir;
    folders.InternetCacheDir = env.internetCacheDir;
    folders.ThumbnailDir = ThumbnailFolder(env.cacheHome);
    const Choices choices = LoadChoices(config, folders, mounts, devices);

    RunSystemSources sources;
    sources.trash = env.trash;
    sources.packageDatabase = env.packageDatabase;
    sources.dataHome = env.dataHome;
    sources.mounts = mounts;
    sources.folders = folders;
    sources.home = env.home;
    sources.configHome = env.configHome;
    sources.cacheHome = env.cacheHome;

    FaceChoices face;
    face.fixedProtectedNames = StartupFixedProtectedNames(env.tempDir, env.startupTempFiles);
    face.tempDir = env.tempDir;
    if (r.trash != CommandLineRequest::Trash::AsConfigured) face.toTrash = r.trash == CommandLineRequest::Trash::Yes;

    const bool listOnly = r.mode == CommandLineRequest::Mode::List || !r.yes;
    CliHost host(env, out, r.json, r.nulEnded ? '\0' : '\n');
    const RunRequest request = BuildRunRequest(r.source == CommandLineRequest::Source::Drives ? RunRequest::Kind::Drives
                                                                                             : RunRequest::Kind::Folders,
                                               choices, face, BuildRunSystem(sources), host.reasons);
    const RunSystem &system = request.system;
    const bool toTrash = request.toTrash();
    const int flags = request.options.deleteFlags;
    const int refusal = CheckRunRequest(request, host);
    if (refusal < 0) return ExitSomeFailed; // a ticked drive cannot be read
    if (refusal > 0) {
        say(env.err, Str(refusal));
        return ExitUsage;
    }
    const RunTotals totals = RunSearch(request, host, host.reasons);
    host.showProgress(true);
    // Rows not walked and folders not read make the run's status 1, whatever else happens.
    const bool incomplete = host.reportUnreadable(totals) || totals.refusedRows > 0;
    host.sortLikeTheList();
    if (listOnly) host.printRows();
    say(env.err, Str(928).arg(host.found).arg(host.bytes));
    if (stopped(env)) {
        say(env.err, Str(930));
        return ExitSomeFailed;
    }
    if (r.mode == CommandLineRequest::Mode::List) return incomplete ? ExitSomeFailed : ExitDone;
    CliQuestions questions(r);
    if (!Confirmed(questions, DeletionQuestion(toTrash))) {
        say(env.err, Str(927));
        return ExitNotConfirmed;
    }

    // The deletion, row by row, under the window's rules.
    int lastShown = -1;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const size_t n = host.files.size();
    // Each deleted file's row is printed as it goes, so that a reader that has gone is
    // noticed before the next file (and asked of the pipe before the first).
    std::vector<char> printed(n, 0);
    int deletedSoFar = 0;
    const auto deletion = [&](int done, int row) {
        if (done > deletedSoFar && size_t(row) < n) {
            deletedSoFar = done;
            printed[size_t(row)] = 1;
            out.write(host.rowText(size_t(row)), true);
        }
        if (env.progress && (sinceShown.elapsed() >= 100 || size_t(row) + 1 == n) && row != lastShown) {
            sinceShown.restart();
            lastShown = row;
            std::fprintf(env.err, "\r%d / %zu", done, n);
            std::fflush(env.err);
        }
        return out.readerGone() || stopped(env);
    };
    DeletionOutcome outcome;
    if (out.readerGone()) {
        outcome.report = DeletionReport{0, std::vector<int>(n, 0), {}, {}, true};
        outcome.stopped = true;
    } else {
        outcome = DeleteListedRows(host.files, flags, system, deletion);
    }
    const DeletionReport &report = outcome.report;
    if (env.progress) std::fputc('\n', env.err);
    // Each row as the deletion met it at its turn: a failure on standard error, a row deleted or
    // missing at its turn on standard output (the window instead keeps the rows whose file is
    // still there, looked at again: outcome.gone).
    for (size_t i = 0; i < n; ++i) {
        if (report.failure[i] != 0) {
            say(env.err, QStringLiteral("ruzadi: ") + QFile::decodeName(host.files[i].path) + QStringLiteral(": ")
                             + Str(DeletionFailureTextId(report.failure[i])));
        } else if (i < report.gone.size() && report.gone[i] && !printed[i]) {
            out.write(host.rowText(i)); // missing at its turn: gone all the same
        }
    }
    // The sub-folders of the ticked folders, when asked for.
    std::vector<PartlyTrashed> partly;
    if (r.source == CommandLineRequest::Source::Folders && !report.stopped && Confirmed(questions, SubfolderQuestion()))
        for (const QString &row : request.folderRows) DeleteSubfoldersOf(row, flags, system, partly, [&] { return stopped(env); });
    partly.insert(partly.begin(), report.partlyTrashed.begin(), report.partlyTrashed.end());
    if (!partly.empty()) say(env.err, PartlyTrashedText(partly));
    const int remaining = int(n) - report.deleted;
    say(env.err, Str(929).arg(report.deleted).arg(remaining));
    if (report.stopped) say(env.err, Str(246));
    return remaining > 0 || report.stopped || incomplete ? ExitSomeFailed : ExitDone;
}

} // namespace ruzadi
