// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the nobody_helper as the unprivileged user "nobody" (via setpriv), for tests of
// permission failures that root would not meet. Skips the calling test when that cannot be.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace ruzadi::test {

// The helper's answer, or an empty text when it could not run as nobody (then QSKIP).
inline QByteArray runAsNobody(const QStringList &args)
{
    if (::geteuid() != 0) return {};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty() || !::getpwnam("nobody")) return {};
    QProcess p;
    p.start(setpriv, QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", QStringLiteral(NOBODY_HELPER)} + args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().trimmed();
}

} // namespace ruzadi::test
