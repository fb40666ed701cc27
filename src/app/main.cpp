// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "resources/Strings.h"

#include <QByteArrayList>

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The window lives in ruzadi-window.so: beside the program (a build folder, a copied program),
// else where an installed copy keeps it. Returns its exit code, or 1 when it cannot be loaded.
int runWindow(int argc, char **argv)
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, size_t(n)) : std::string();
    dir = dir.substr(0, dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
    std::string why;
    for (const std::string &module : {dir + "/ruzadi-window.so", dir + "/" RUZADI_MODULE_FROM_PROGRAM "/ruzadi-window.so"}) {
        if (::access(module.c_str(), R_OK) != 0) continue;
        void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = ::dlerror();
            continue;
        }
        using Entry = int (*)(int, char **);
        if (auto entry = reinterpret_cast<Entry>(::dlsym(handle, "ruzadi_window_main"))) return entry(argc, argv);
        why = module + ": no entry";
    }
    if (why.empty()) why = dir + "/ruzadi-window.so";
    std::fprintf(stderr, "ruzadi: %s%s\n", ruzadi::Str(931).toUtf8().constData(), why.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Without TZ the C library looks at /etc/localtime again for every local time it makes
    // (three times per listed file); naming the same zone file once lets it keep what it read.
    if (qEnvironmentVariableIsEmpty("TZ") && ::access("/etc/localtime", R_OK) == 0) qputenv("TZ", ":/etc/localtime");
    // The language of every text, --help and the usage errors included.
    ruzadi::UseLanguage(ruzadi::LanguageFromEnvironment());
    QByteArrayList args;
    for (int i = 1; i < argc; ++i) args << QByteArray(argv[i]);
    const ruzadi::CommandLineRequest request = ruzadi::ParseCommandLineBytes(args);
    using Mode = ruzadi::CommandLineRequest::Mode;
    if (request.mode == Mode::List || request.mode == Mode::Clean) return ruzadi::CliMain(argc, argv, request);
    if (request.mode != Mode::Window) {
        // Answered without a window, an application object or a display.
        const ruzadi::CommandLineAnswer answer = ruzadi::AnswerWithoutWindow(request, QStringLiteral(RUZADI_VERSION));
        std::fputs(answer.text.toLocal8Bit().constData(), answer.toStdErr ? stderr : stdout);
        return answer.exitCode;
    }
    return runWindow(argc, argv);
}
