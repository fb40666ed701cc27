// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "resources/Strings.h"

#include <QFile>
#include <QSet>

namespace ruzadi {

namespace {
// Qt's options, as QGuiApplication and QApplication read them; "--x" means "-x" to Qt.
const QSet<QString> &qtOptionsWithValue()
{
    // Names are stored without dashes, because the parser strips one or two before it looks here.
    // An option missing from this set would have its value read as an argument of its own and
    // refused.
    static const QSet<QString> s{"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display",
                                 "geometry", "name", "title", "visual", "ncols", "cmap"};
    return s;
}
const QSet<QString> &qtFlags()
{
    // These take no value, so the parser steps over one argument only, and "-sync=1" is refused as
    // unknown.
    static const QSet<QString> s{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    return s;
}
} // namespace

// Encodes each text back to file name bytes and hands over to the byte parser, so both entry
// points follow the same rules.
CommandLineRequest ParseCommandLine(const QStringList &texts)
{
    QByteArrayList raw;
    for (const QString &t : texts) raw << QFile::encodeName(t);
    return ParseCommandLineBytes(raw);
}

CommandLineRequest ParseCommandLineBytes(const QByteArrayList &raw)
{
    // args and raw run in parallel: args[i] is the decoded form used to recognise options, raw[i]
    // the exact bytes kept for a file name. Any step of i moves through both.
    QStringList args;
    for (const QByteArray &b : raw) args << QString::fromLocal8Bit(b);
    CommandLineRequest r;
    // Sets the error in r and returns a copy, so callers write "return fail(...)" and the first
    // bad argument ends the parse, even if --help follows it.
    const auto fail = [&r](const QString &text) {
        r.mode = CommandLineRequest::Mode::UsageError;
        r.error = text;
        return r;
    };
    bool help = false, version = false, list = false, clean = false, folders = false, cache = false, bin = false;
    bool runOption = false; // an option that only a run without a window reads
    QString runOptionName;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto flag = [&](const char *name, bool &target) {
            if (a != QLatin1String(name)) return false;
            target = true;
            // qstrcmp gives 0 on a match, so this holds for names other than --list and --clean;
            // those options make sense only beside one of the two.
            if (qstrcmp(name, "--list") && qstrcmp(name, "--clean")) {
                runOption = true;
                runOptionName = a;
            }
            return true;
        };
        // Fresh for each argument, so the last of --trash and --no-trash wins: "--trash
        // --no-trash" ends as No.
        bool trashYes = false, trashNo = false;
        if (flag("--list", list) || flag("--clean", clean) || flag("--folders", folders) || flag("--browser-cache", cache)
            || flag("--recycle-bin", bin) || flag("--json", r.json) || flag("--yes", r.yes) || flag("--subfolders", r.subfolders)
            || flag("--trash", trashYes) || flag("--no-trash", trashNo)) {
            if (trashYes) r.trash = CommandLineRequest::Trash::Yes;
            if (trashNo) r.trash = CommandLineRequest::Trash::No;
            continue;
        }
        if (a == QLatin1String("--config") || a.startsWith(QLatin1String("--config="))) {
            // The file's name exactly as given: decoding it could name another file.
            if (a.contains(u'=')) {
                // Cuts at the first '=' only, so "--config=a=b" names the file "a=b".
                r.configFile = raw[i].mid(raw[i].indexOf('=') + 1);
            } else if (++i < args.size()) {
                r.configFile = raw[i];
            } else {
                return fail(Str(922).arg(a));
            }
            // Catches both "--config=" and an empty separate argument.
            if (r.configFile.isEmpty()) return fail(Str(922).arg(QStringLiteral("--config")));
            runOption = true;
            runOptionName = QStringLiteral("--config");
            continue;
        }
        if (flag("-0", r.nulEnded) || flag("--null", r.nulEnded)) continue;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            version = true;
            continue;
        }
        if (!a.startsWith(u'-') || a == QLatin1String("-") || a == QLatin1String("--")) return fail(Str(921).arg(a));
        // From here on only Qt's own options are accepted: "--style=x" and "-style=x" both become
        // the name "style".
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(u'=');
        const bool inlineValue = eq >= 0;
        if (inlineValue) name.truncate(eq);
        if (qtOptionsWithValue().contains(name)) {
            // "-style fusion" skips "fusion" as well, while "-style=fusion" carries its value and
            // must not swallow the next argument.
            if (!inlineValue && ++i >= args.size()) return fail(Str(922).arg(a));
            continue;
        }
        if (name == QLatin1String("qmljsdebugger") && inlineValue) continue;
        if (qtFlags().contains(name) && !inlineValue) continue;
        return fail(Str(920).arg(a));
    }
    // Help and version come before the conflict checks, so "--list --clean --help" still shows the
    // help.
    if (help) {
        r.mode = CommandLineRequest::Mode::Help;
    } else if (version) {
        r.mode = CommandLineRequest::Mode::Version;
    } else if (list && clean) {
        return fail(Str(925).arg(QStringLiteral("--list"), QStringLiteral("--clean")));
    } else if (folders && cache) {
        return fail(Str(925).arg(QStringLiteral("--folders"), QStringLiteral("--browser-cache")));
    } else if (bin && (folders || cache)) {
        // The branch above has ruled out both being set, so exactly one of folders and cache is
        // true and the message names that one.
        return fail(Str(925).arg(folders ? QStringLiteral("--folders") : QStringLiteral("--browser-cache"),
                                 QStringLiteral("--recycle-bin")));
    } else if (list || clean) {
        r.mode = list ? CommandLineRequest::Mode::List : CommandLineRequest::Mode::Clean;
        r.source = folders ? CommandLineRequest::Source::Folders
                   : cache ? CommandLineRequest::Source::BrowserCache
                   : bin   ? CommandLineRequest::Source::RecycleBin
                           : CommandLineRequest::Source::Drives;
    } else if (runOption) {
        // Names the last such option given: "--json --yes" reports --yes.
        return fail(Str(926).arg(runOptionName));
    }
    return r;
}

CommandLineAnswer AnswerWithoutWindow(const CommandLineRequest &request, const QString &version)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // mode added later.
    switch (request.mode) {
    case CommandLineRequest::Mode::Help: return {Str(919), false, 0};
    case CommandLineRequest::Mode::Version: return {QStringLiteral("Ruzadi ") + version + u'\n', false, 0};
    case CommandLineRequest::Mode::UsageError:
        // The status 2 is the same value as ExitUsage in CliRun.h; the two have to stay equal.
        return {QStringLiteral("ruzadi: ") + request.error + u'\n' + Str(923) + u'\n', true, 2};
    case CommandLineRequest::Mode::Window:
    case CommandLineRequest::Mode::List:
    case CommandLineRequest::Mode::Clean: break;
    }
    // An empty answer for the modes that have nothing to print here.
    return {};
}

} // namespace ruzadi
