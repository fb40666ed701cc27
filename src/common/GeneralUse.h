// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the whole program.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruzadi {

// Seconds since local midnight, with fractions.
double TimeOfDaySeconds();
// Seconds from `start` to `now`, both times of day: a `now` below `start` means midnight has
// passed in between.
double ElapsedTimeOfDay(double start, double now);

// Returns once strictly more than `seconds` have passed, letting pending window events run
// meanwhile (in short slices). `clock` and `pump` are there for tests.
void WaitSeconds(double seconds, const std::function<double()> &clock = TimeOfDaySeconds,
                 const std::function<void()> &pump = {});

// A byte count as text: "512 Bytes", "1.5 KB", "1.43 MB", "2048 GB". Each unit is computed
// from the value of the previous unit rounded to two decimals; the decimal separator is the
// locale's, with no thousands separators and no trailing zeros.
QString FormatSize(double bytes, const QLocale &locale = QLocale::system());

// 0 nothing there, 1 folder, 2 anything else (a file, a link, ...), for the exact path; links
// are not followed. "/" and any path ending in "/" give 0.
int GetPathKind(const QString &path);
int GetPathKind(const QByteArray &path);

// The text with "/" appended unless it already ends in one; empty text gives "/".
QString AddSeparator(const QString &text);
QByteArray AddSeparator(const QByteArray &text);

// The text up to its first NUL character.
QString TrimAtNul(const QString &text);

// Names (no folder) of the entries other than folders that match "~DF*.TMP" directly in
// `tempDir`, in listing order; an empty list when there are none or the folder cannot be read.
QStringList ListTempDocFiles(const QString &tempDir);

} // namespace ruzadi
