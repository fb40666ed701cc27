#include "cli/CommandLine.h"

#include "resources/Strings.h"

#include <QSet>

namespace ruzadi {

namespace {
// Qt's options, as QGuiApplication and QApplication read them; "--x" means "-x" to Qt.
const QSet<QString> &qtOptionsWithValue()
{
    static const QSet<QString> s{"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display",
                                 "geometry", "name", "title", "visual", "ncols", "cmap"};
    return s;
}
const QSet<QString> &qtFlags()
{
    static const QSet<QString> s{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    return s;
}
} // namespace

CommandLineRequest ParseCommandLine(const QStringList &args)
{
    CommandLineRequest r;
    const auto fail = [&r](const QString &text) {
        r.mode = CommandLineRequest::Mode::UsageError;
        r.error = text;
        return r;
    };
    bool help = false, version = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            version = true;
            continue;
        }
        if (!a.startsWith(u'-') || a == QLatin1String("-") || a == QLatin1String("--")) return fail(Str(921).arg(a));
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(u'=');
        const bool inlineValue = eq >= 0;
        if (inlineValue) name.truncate(eq);
        if (qtOptionsWithValue().contains(name)) {
            if (!inlineValue && ++i >= args.size()) return fail(Str(922).arg(a));
            continue;
        }
        if (name == QLatin1String("qmljsdebugger") && inlineValue) continue;
        if (qtFlags().contains(name) && !inlineValue) continue;
        return fail(Str(920).arg(a));
    }
    if (help) r.mode = CommandLineRequest::Mode::Help;
    else if (version) r.mode = CommandLineRequest::Mode::Version;
    return r;
}

CommandLineAnswer AnswerWithoutWindow(const CommandLineRequest &request, const QString &version)
{
    switch (request.mode) {
    case CommandLineRequest::Mode::Help: return {Str(919), false, 0};
    case CommandLineRequest::Mode::Version: return {QStringLiteral("Ruzadi ") + version + u'\n', false, 0};
    case CommandLineRequest::Mode::UsageError:
        return {QStringLiteral("ruzadi: ") + request.error + u'\n' + Str(923) + u'\n', true, 2};
    case CommandLineRequest::Mode::Window: break;
    }
    return {};
}

} // namespace ruzadi
