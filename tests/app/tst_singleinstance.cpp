// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/frmMain.h"
#include "platform/InstanceLock.h"
#include "resources/Strings.h"
#include "support/Fakes.h"
#include "app/frmLogo.h"

#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
// Starts the helper that holds the lock; returns once it said "held".
bool startHolder(QProcess &p, const QString &folder)
{
    p.start(QStringLiteral(INSTANCE_HOLDER), {folder});
    if (!p.waitForStarted(5000)) return false;
    if (!p.waitForReadyRead(5000)) return false;
    return p.readAll().trimmed() == "held";
}
// The program's values as if it were installed in `dir`.
AppValues valuesIn(const QTemporaryDir &dir)
{
    AppValues values;
    values.AppVersion = "1.0.0";
    values.AppPath = dir.path() + "/";
    values.ConfigFile = dir.filePath("KVConfig.ini");
    return values;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondProcessIsRefusedAndACrashFreesTheLock()
    {
        QTemporaryDir dir;
        QProcess holder;
        QVERIFY(startHolder(holder, dir.path()));
        {
            InstanceLock mine(dir.path());
            QVERIFY(!mine.tryAcquire());
        }
        holder.kill(); // a crash: the lock file stays behind
        QVERIFY(holder.waitForFinished(5000));
        InstanceLock mine(dir.path());
        QVERIFY(QFile::exists(mine.lockPath()));
        QVERIFY(mine.tryAcquire());
        QVERIFY(mine.tryAcquire()); // asking again while holding it
        // ...and now another process is the one refused.
        QProcess second;
        second.start(QStringLiteral(INSTANCE_HOLDER), {dir.path()});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.readAll().trimmed(), QByteArray("busy"));
    }

    void secondCopyTellsTheUserAndWritesNothing()
    {
        QTemporaryDir dir;
        QProcess holder;
        QVERIFY(startHolder(holder, dir.path()));

        const AppValues values = valuesIn(dir);
        FakeMessages messages;
        InstanceLock lock(dir.path());
        QList<double> waits;
        MainServices services;
        services.messages = &messages;
        services.instanceLock = &lock;
        services.wait = [&](double s) { waits << s; };
        {
            frmMain w(values, services);
            QVERIFY(!w.Load());
            QVERIFY(!w.isVisible());
            QVERIFY(!w.isStarted());
            w.close();
        }
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QStringLiteral("Ruzadi ") + Str(101));
        QCOMPARE(messages.shown[0].title, QStringLiteral("Ruzadi"));
        QCOMPARE(messages.shown[0].icon, MsgIcon::Warning);
        QCOMPARE(messages.shown[0].buttons, MsgButtons::Ok);
        QCOMPARE(waits, QList<double>({1.0}));
        QVERIFY(!QFile::exists(values.ConfigFile));
        holder.kill();
        holder.waitForFinished(5000);
    }

    // The window is never shown when another copy runs, so the box has no visible owner to
    // sit over: it stands in the middle of the screen, not at the owner's unshown place, and
    // that copy's splash (which stays on top) is gone before it appears.
    void secondCopysMessageIsCentredOnTheScreen()
    {
        QTemporaryDir dir;
        QProcess holder;
        QVERIFY(startHolder(holder, dir.path()));
        const AppValues values = valuesIn(dir);
        QtMessageService messages;
        InstanceLock lock(dir.path());
        MainServices services;
        services.messages = &messages;
        services.instanceLock = &lock;
        services.wait = [](double) {};
        QRect boxGeometry;
        QString boxText;
        frmLogo splash(values.AppVersion);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const QRect splashGeometry = splash.frameGeometry();
        bool splashShownWithTheBox = true;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            boxGeometry = box->frameGeometry();
            boxText = box->text();
            splashShownWithTheBox = splash.isVisible();
            box->accept();
        });
        {
            frmMain w(values, services);
            QVERIFY(!w.Load(&splash));
        }
        QVERIFY(!splashShownWithTheBox);
        QVERIFY(boxGeometry.intersects(splashGeometry)); // where it would have covered the notice
        holder.kill();
        holder.waitForFinished(5000);
        QCOMPARE(boxText, QStringLiteral("Ruzadi ") + Str(101));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(qAbs(boxGeometry.center().x() - screen.center().x()) <= 1
                     && qAbs(boxGeometry.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(boxGeometry.x()).arg(boxGeometry.y()).arg(boxGeometry.width())
                                .arg(boxGeometry.height()).arg(screen.width()).arg(screen.height())));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
