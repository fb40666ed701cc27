// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ResultsCsv.h"

#include <QDateTime>
#include <QStringList>

namespace ruzadi {

namespace {

// The length of the valid UTF-8 sequence at `p` (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there does not start one.
int utf8SequenceLength(const unsigned char *p, qsizetype left)
{
    // Reads p[0] unconditionally, so `left` must be at least 1.
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    // The narrowed second-byte ranges refuse what the lead byte alone cannot: E0 80 80 fails
    // because E0 needs A0 or more next, and ED A0 80, a surrogate, because ED allows at most 9F.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F; // no surrogates
    else if (c >= 0xEE && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    // The length is tested first, so a sequence cut off at the end is refused without reading past
    // it.
    if (left < n || p[1] < lo || p[1] > hi) return 0;
    for (int i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

void appendQuoted(QByteArray &out, const QByteArray &text)
{
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

QByteArray timeText(qint64 secs)
{
    // Converted to local time first only to learn the offset in force at that moment, summer time
    // included; the fixed-offset value then makes ISODate print that offset, which it omits for
    // plain local time.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
    const QDateTime withOffset = QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, local.offsetFromUtc());
    return withOffset.toString(Qt::ISODate).toLatin1();
}

} // namespace

QByteArray CsvPathText(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        const int len = utf8SequenceLength(p + i, n - i);
        if (len == 0) {
            out += "\\x";
            out += hex[p[i] >> 4];
            out += hex[p[i] & 15];
            // Only one byte is consumed, so the next is judged afresh: C3 41 becomes "\xC3A",
            // keeping the valid "A".
            ++i;
            continue;
        }
        out.append(bytes.constData() + i, len);
        i += len;
    }
    return out;
}

QByteArray CsvNameText(const QByteArray &bytes)
{
    // Escaping comes first; a name starting with a backslash or an invalid byte then begins with
    // "\" and gets no apostrophe.
    const QByteArray text = CsvPathText(bytes);
    if (text.isEmpty()) return text;
    switch (text.front()) {
    case '=': case '+': case '-': case '@': case '\t': case '\r': case '\'':
        return '\'' + text;
    default: return text;
    }
}

QByteArray ResultsCsv(const std::vector<CsvRow> &rows, const QString &comment, const QStringList &titles)
{
    QByteArray out;
    QString line = comment;
    // A line break left here would end the comment early and put its remainder where the titles
    // are expected.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    out += "# " + line.toUtf8() + "\r\n";
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (i) out += ',';
        appendQuoted(out, titles[i].toUtf8());
    }
    out += "\r\n";
    for (const CsvRow &r : rows) {
        // Quoting is applied last, around the escaped text, so a reader undoes it first.
        appendQuoted(out, CsvNameText(r.name));
        out += ',';
        appendQuoted(out, CsvPathText(r.folder));
        out += ',' + QByteArray::number(r.size) + ',';
        // Without a time nothing is written between the two commas, so the record keeps its five
        // fields.
        if (r.hasTime) out += timeText(r.mtimeSecs);
        out += ',';
        appendQuoted(out, r.reason.toUtf8());
        out += "\r\n";
    }
    return out;
}

} // namespace ruzadi
