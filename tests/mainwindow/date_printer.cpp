// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the results list's date text of each number of seconds given, one a line, under
// whatever locale and time zone the environment sets.
#include "mainwindow/ResultsModel.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", ruzadi::ResultsModel::DateText(QByteArray(argv[i]).toLongLong()).toUtf8().constData());
    return 0;
}
