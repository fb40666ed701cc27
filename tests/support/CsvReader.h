// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict reader of the CSV files the program exports, written from the format's description
// (RFC 4180, records ending in CR LF, comment lines starting with "#" before the first
// record) and the path escape ("\\" a backslash, "\xHH" one byte), so that a test can read an
// exported file back without trusting the writer.
#include <QByteArray>
#include <QList>
#include <optional>

namespace ruzadi::test {

struct CsvFile {
    QList<QByteArray> comments; // without "#" and the line end
    QList<QList<QByteArray>> records;
};

// nullopt on any fault: a quote inside an unquoted field, text after a closing quote, a
// record not ended by CR LF, an open quote at the end.
inline std::optional<CsvFile> ReadCsv(const QByteArray &bytes)
{
    CsvFile out;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n && bytes[i] == '#') {
        const qsizetype end = bytes.indexOf("\r\n", i);
        if (end < 0) return std::nullopt;
        out.comments << bytes.mid(i + 1, end - i - 1);
        i = end + 2;
    }
    while (i < n) {
        QList<QByteArray> record;
        for (;;) {
            QByteArray field;
            if (i < n && bytes[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n) return std::nullopt;
                    if (bytes[i] == '"') {
                        if (i + 1 < n && bytes[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += bytes[i++];
                }
            } else {
                while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                    if (bytes[i] == '"') return std::nullopt;
                    field += bytes[i++];
                }
            }
            record << field;
            if (i < n && bytes[i] == ',') {
                ++i;
                continue;
            }
            if (i + 1 < n && bytes[i] == '\r' && bytes[i + 1] == '\n') {
                i += 2;
                break;
            }
            return std::nullopt;
        }
        out.records << record;
    }
    return out;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1; // the writer uses upper case only
}

// The exact bytes of an exported name or folder; nullopt for an escape the writer never makes.
inline std::optional<QByteArray> UnescapePath(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0) {
            out += char(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 3;
            continue;
        }
        return std::nullopt;
    }
    return out;
}

// The exact bytes of an exported name: one leading apostrophe (the guard against a
// spreadsheet formula) dropped, then as a path.
inline std::optional<QByteArray> UnescapeName(const QByteArray &text)
{
    return UnescapePath(text.startsWith('\'') ? text.mid(1) : text);
}

} // namespace ruzadi::test
