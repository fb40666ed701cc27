// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GeneralUse.h"

#include "platform/DirList.h"
#include "platform/Wildcard.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTime>

#include <cmath>
#include <vector>

namespace ruzadi {

// Supplies helpers for waiting, size text, path kinds and names in the Temp folder. WaitSeconds
// polls a clock, corrects the difference for midnight through ElapsedTimeOfDay, and pumps events
// until the limit is passed. Paths given as text are encoded to bytes before they reach the file
// system.
double TimeOfDaySeconds() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

double ElapsedTimeOfDay(double start, double now)
{
    // One day is added: from 86399 to 1 gives 86401 - 86399 = 2. A span must stay below 24 hours,
    // since a single midnight is all that can be seen.
    if (now < start) now += 86400.0;
    return now - start;
}

void WaitSeconds(double seconds, const std::function<double()> &clock,
                 const std::function<void()> &pump)
{
    const double start = clock();
    while (ElapsedTimeOfDay(start, clock()) <= seconds) {
        if (pump) {
            pump();
        } else {
            // The 10 ms limit returns control to the clock test even under a flood of events; the
            // sleep keeps an idle wait from spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    }
}

namespace {

// The value rounded to at most two decimals, as "#,###,###.##" and reading it back gives.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

QString decimalText(double v, const QLocale &locale)
{
    // QString::number writes a "." in every locale, so zeros are trimmed first and the locale's
    // separator is put in last: "1.50" becomes "1.5", "2.00" becomes "2".
    QString s = QString::number(v, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    s.replace(u'.', locale.decimalPoint());
    return s;
}

} // namespace

QString FormatSize(double bytes, const QLocale &locale)
{
    if (bytes < 1024) return QString::number(qint64(bytes)) + QStringLiteral(" Bytes");
    // Rounding comes before the comparison: 1048575 bytes are 1023.999 KB, which rounds to 1024
    // and so shows as "1 MB", not "1024 KB".
    double v = round2(bytes / 1024.0);
    if (v < 1024) return decimalText(v, locale) + QStringLiteral(" KB");
    v = round2(v / 1024.0);
    if (v < 1024) return decimalText(v, locale) + QStringLiteral(" MB");
    v = round2(v / 1024.0);
    return decimalText(v, locale) + QStringLiteral(" GB");
}

int GetPathKind(const QByteArray &path)
{
    if (path.isEmpty() || path.endsWith('/')) return 0;
    DirEntry e;
    if (!StatPath(path, e)) return 0;
    return e.kind == EntryKind::Directory ? 1 : 2;
}

int GetPathKind(const QString &path) { return GetPathKind(QFile::encodeName(path)); }

QString AddSeparator(const QString &text)
{
    return text.endsWith(u'/') ? text : text + u'/';
}

QByteArray AddSeparator(const QByteArray &text)
{
    return text.endsWith('/') ? text : text + '/';
}

QString TrimAtNul(const QString &text)
{
    const qsizetype p = text.indexOf(QChar(0));
    return p < 0 ? text : text.left(p);
}

QStringList ListTempDocFiles(const QString &tempDir)
{
    QStringList names;
    std::vector<DirEntry> entries;
    if (tempDir.isEmpty()) return names; // never read "/" for want of a Temp folder
    if (!ListDirectory(QFile::encodeName(AddSeparator(tempDir)), entries)) return names;
    // Static, so the pattern is built on the first call and reused.
    static const WildcardPattern pattern(QStringLiteral("~DF*.TMP"));
    for (const DirEntry &e : entries) {
        if (e.kind == EntryKind::Directory) continue;
        if (pattern.matches(e.name)) names << TrimAtNul(QFile::decodeName(e.name));
    }
    return names;
}

} // namespace ruzadi
