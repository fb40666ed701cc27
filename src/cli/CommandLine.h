// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks of the program, read before any window or application object
// exists: the window (the default), the help text, the version, or a run without a window
// (--list, --clean). Qt's own options (-platform, -style, -session, ... with one or two
// dashes) are left for Qt and mean the window.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace ruzadi {

struct CommandLineRequest {
    enum class Mode { Window, Help, Version, UsageError, List, Clean };
    enum class Source { Drives, Folders, BrowserCache, RecycleBin };
    enum class Trash { AsConfigured, Yes, No };
    Mode mode = Mode::Window;
    QString error; // UsageError: the one-line reason
    // List and Clean:
    Source source = Source::Drives;
    bool json = false;
    bool nulEnded = false;     // -0, --null: each row ends with a NUL byte instead of a line break
    QByteArray configFile;     // --config, its exact bytes; empty: the window's own KVConfig.ini
    Trash trash = Trash::AsConfigured;
    bool yes = false;          // the deletions that the window confirms are confirmed
    bool subfolders = false;   // a folder run also deletes the folders' sub-folders
};

// `args` without the program name, as the kernel handed them over (argv[1..]): option names
// are read as text in the locale's encoding, a file name keeps its exact bytes.
CommandLineRequest ParseCommandLineBytes(const QByteArrayList &args);
// The same for arguments that are text (each encoded as a file name would be).
CommandLineRequest ParseCommandLine(const QStringList &args);

// What to print for a request that needs no window, and the exit status: 0 for help and
// version (on standard output), 2 for a usage error (on standard error).
struct CommandLineAnswer {
    QString text;
    bool toStdErr = false;
    int exitCode = 0;
};
CommandLineAnswer AnswerWithoutWindow(const CommandLineRequest &request, const QString &version);

} // namespace ruzadi
