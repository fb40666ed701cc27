// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results list as a CSV file (RFC 4180, UTF-8, no byte-order mark): a comment line
// starting with "#" that says how paths are written, a line of column titles, then one record
// per row: name, folder, size in bytes, modification time, why it is listed. Records end in
// CR LF; the three text fields are always quoted (a quote inside is doubled), so that a
// comma, a quote, a line break or a leading "#" in a name stays inside its field. Size and
// time are never quoted; the time is local time in ISO 8601 with its UTC offset
// ("2026-12-15T08:05:09+08:00", "Z" for UTC itself), empty for a row that has none (a browser-cache entry).
//
// Names and folders are bytes. Valid UTF-8 is written as it is, except the backslash, which
// is written "\\"; every byte that is not part of valid UTF-8 is written "\xHH" (two
// upper-case hexadecimal digits). So no byte is lost, and a reader turns "\\" and "\xHH"
// back into bytes to get the exact path.
//
// A name that begins with "=", "+", "-", "@", a tab or a carriage return is written with an
// apostrophe before it, so that a spreadsheet shows it as text instead of running it as a
// formula; so is a name that begins with an apostrophe itself, which keeps the rule
// reversible: a reader drops one leading apostrophe of a name. The folder always begins
// with "/" and is written unchanged.
#include <QByteArray>
#include <QString>
#include <vector>

namespace ruzadi {

struct CsvRow {
    QByteArray name;   // exact bytes (a browser-cache row: its URL)
    QByteArray folder; // exact bytes, ending in "/"; empty for a browser-cache row
    quint64 size = 0;
    qint64 mtimeSecs = 0;
    bool hasTime = true;
    QString reason;    // why it is listed; may be empty
};

// The whole file. `comment` is the text of the first line (after "# "), `titles` the five
// column titles; both are plain text (line breaks in the comment are written as blanks).
QByteArray ResultsCsv(const std::vector<CsvRow> &rows, const QString &comment, const QStringList &titles);

// A name or path written by the rule above (without CSV quoting).
QByteArray CsvPathText(const QByteArray &bytes);
// A name: CsvPathText, with the apostrophe before a name that a spreadsheet would take for a
// formula (or that begins with an apostrophe).
QByteArray CsvNameText(const QByteArray &bytes);

} // namespace ruzadi
