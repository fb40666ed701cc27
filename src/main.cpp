#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "startup/Start.h"

#include <QStringList>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Without TZ the C library looks at /etc/localtime again for every local time it makes
    // (three times per listed file); naming the same zone file once lets it keep what it read.
    if (qEnvironmentVariableIsEmpty("TZ") && ::access("/etc/localtime", R_OK) == 0) qputenv("TZ", ":/etc/localtime");
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const ruzadi::CommandLineRequest request = ruzadi::ParseCommandLine(args);
    using Mode = ruzadi::CommandLineRequest::Mode;
    if (request.mode == Mode::List || request.mode == Mode::Clean) return ruzadi::CliMain(argc, argv, request);
    if (request.mode != Mode::Window) {
        // Answered without a window, an application object or a display.
        const ruzadi::CommandLineAnswer answer = ruzadi::AnswerWithoutWindow(request, QStringLiteral(RUZADI_VERSION));
        std::fputs(answer.text.toLocal8Bit().constData(), answer.toStdErr ? stderr : stdout);
        return answer.exitCode;
    }
    return ruzadi::Main(argc, argv);
}
