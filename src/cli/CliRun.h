// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs without a window: --list prints what the ticked choices of KVConfig.ini find,
// --clean deletes it under every rule the window applies. Plain output on standard output
// (one row per file, or one JSON object per line; rows ended by NUL with -0), totals, failures
// and progress on standard error; the configuration file is only ever read. A file that
// several patterns or folder rows match is one row with its reasons joined, counted once
// (the window keeps one row per pattern).
#include "cli/CommandLine.h"

#include "engine/ListReason.h"

#include <QByteArray>
#include <vector>
#include <QString>
#include <atomic>
#include <cstdio>

namespace ruzadi {

class TrashService;

// Exit statuses of a run without a window.
enum CliExit { ExitDone = 0, ExitSomeFailed = 1, ExitUsage = 2, ExitNotConfirmed = 3 };

// Where a run without a window reads and writes.
struct CliEnvironment {
    QString configFile;          // the window's KVConfig.ini (used unless --config says otherwise)
    QString tempDir;             // ends in "/"
    QStringList startupTempFiles;
    QString recentDir, cookiesDir, internetCacheDir;
    QString home, configHome, cacheHome;
    QByteArray dataHome;
    QByteArray packageDatabase = "/var/lib/dpkg/info";
    TrashService *trash = nullptr;
    FILE *out = stdout;
    FILE *err = stderr;
    bool progress = false;       // progress lines on `err` (when it is a terminal)
    // The stop request: set by SIGINT, and by the run itself when standard output's reader
    // has gone (a write fails with EPIPE); the run then stops at its next fixed point.
    std::atomic<bool> *stop = nullptr;
};

// Runs a List or Clean request; returns its exit status.
int RunWithoutWindow(const CommandLineRequest &request, const CliEnvironment &env);

// One row of output: "size<TAB>mtime<TAB>reason<TAB>path" (mtime in ISO 8601, "-" when
// unknown; the path last, so that a tab in it cannot shift the columns), or as JSON
// {"size":N,"mtime":"...","path":"...","reason":"..."}, with `extraJson` fields after; the
// row ends with `end` ('\n', or NUL for -0: a path may hold line breaks, never a NUL).
QByteArray FormatRow(quint64 size, qint64 mtimeSecs, const QByteArray &path, bool json, const QString &reason,
                     const QByteArray &extraJson = QByteArray(), char end = '\n');
// The same with the reason already in UTF-8 (a run's rows share a few reasons).
QByteArray FormatRowUtf8(quint64 size, qint64 mtimeSecs, const QByteArray &path, bool json, const QByteArray &reason,
                         const QByteArray &extraJson = QByteArray(), char end = '\n');
// A moment as local time in ISO 8601 with its offset: "2026-12-15T23:25:47+01:00", "Z" for an
// offset of nought (the offset's seconds, which only old zones have, are dropped); empty for a
// year outside 0..9999.
QByteArray IsoLocalTime(qint64 secs);
// A JSON string of exact bytes: valid UTF-8 as characters (escaped as JSON requires), every
// byte that is not part of valid UTF-8 as \udcXX (XX its value), as Python's surrogateescape
// reads and writes file names.
QByteArray JsonBytes(const QByteArray &bytes);
// The reasons of a --json row as data for scripts, never translated: ,"reasons":[{"kind":...}]
// with each reason's kind ("pattern", "user pattern", "folder row", "browser") and what it
// names ("pattern"; "folder", as bytes; "browser", "profile", "item": "cache entry", "cookie"
// or "cache file", and "cache" for a cache file).
QByteArray ReasonsJson(const std::vector<ListReason> &reasons);

} // namespace ruzadi
