// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window: a name for every control, and answers while a
// deletion runs.
#include "about/frmAbout.h"
#include "appearance/frmColors.h"
#include "mainwindow/ProgressStrip.h"
#include "mainwindow/frmMain.h"
#include "platform/DirList.h"
#include "engine/deletion/Deleter.h"
#include "engine/deletion/Trees.h"
#include <unistd.h>
#include "engine/deletion/Trash.h"
#include "resources/Strings.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <atomic>
#include <memory>
#include <thread>

#include "support/BrowserFixtures.h"
#include "support/WindowParts.h"
#include "support/MainHarness.h"

using namespace ruzadi;
using namespace ruzadi::test;

namespace {
QString accName(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

// Every widget of `top` with no name, what Qt builds into a control (viewports, scroll bars)
// included.
QStringList unnamed(QWidget *top)
{
    QStringList out;
    QList<QWidget *> all = top->findChildren<QWidget *>();
    all.prepend(top);
    for (QWidget *w : all) {
        if (accName(w).trimmed().isEmpty())
            out << QStringLiteral("%1 in %2").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                                                w->parentWidget() ? w->parentWidget()->objectName() : QString());
    }
    return out;
}

// A trash that, at each move, has another thread post a request to the window, as a screen
// reader's requests arrive from the accessibility bus, and waits (at most 5 s) for the answer;
// it notes how many moves were done when each request was answered.
class AskingTrash : public TrashService {
public:
    QWidget *asked = nullptr;
    std::atomic<int> moves{0};
    QList<QPair<int, int>> answered; // (moves when asked, moves when answered), the window's
    bool moveToTrash(int dirfd, const QByteArray &name, const QByteArray &, TrashOutcome *) override
    {
        const int at = ++moves;
        const auto answer = std::make_shared<QSemaphore>();
        std::thread([this, at, answer] {
            QMetaObject::invokeMethod(
                qApp,
                [this, at, answer] {
                    if (!accName(asked).isEmpty()) answered << qMakePair(at, moves.load());
                    answer->release();
                },
                Qt::QueuedConnection);
        }).join();
        answer->tryAcquire(1, 5000);
        return RemoveTreeAt(dirfd, name, ::geteuid());
    }
    qint64 count() override { return 0; }
    void emptyAll() override {}
};
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName()
    {
        Harness h;
        frmMain &w = h.start();
        for (int i = 0; i < 3; ++i) {
            ResultRow row;
            row.folder = "/tmp/";
            row.name = "f" + QByteArray::number(i);
            w.results()->appendRow(row);
        }
        w.results()->flush();
        const QStringList missing = unnamed(&w);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        w.OpenPalette();
        const QStringList paletteMissing = unnamed(w.palette());
        QVERIFY2(paletteMissing.isEmpty(), qPrintable(paletteMissing.join(u' ')));
    }

    // The names say what each control is: a toolbar button by its tool-tip's text, a list or
    // a text box by the label above it, a swatch by its colour.
    void namesComeFromWhatTheUserSees()
    {
        Harness h;
        frmMain &w = h.start();
        const int tips[] = {0, 111, 112, 113, 114, 115, 116, 117, 118, 282};
        for (int i = 1; i <= 9; ++i) {
            QWidget *b = Ui(w).Toolbar1->widgetForAction(Ui(w).ToolbarButton[i]);
            QCOMPARE(accName(b), Str(tips[i]));
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a->text(QAccessible::Description).startsWith(Str(tips[i])));
        }
        // The switch names what it does now.
        Ui(w).ToolbarButton[5]->trigger();
        QCOMPARE(accName(Ui(w).Toolbar1->widgetForAction(Ui(w).ToolbarButton[5])), Str(201));
        Ui(w).ToolbarButton[5]->trigger();
        const std::pair<QWidget *, int> labelled[] = {
            {Ui(w).lstDriver, 119}, {Ui(w).lstFileTypes, 120}, {Ui(w).txtEditType, 121}, {Ui(w).lstFolders, 127},
            {Ui(w).cboUserFiles, 134}, {Ui(w).txtUserFiles, 134}, {Ui(w).ListView1List, 106}, {Ui(w).ListView1Report, 106}};
        for (const auto &[control, text] : labelled) QCOMPARE(accName(control), Str(text));
        // A text box's description is its hint.
        QCOMPARE(QAccessible::queryAccessibleInterface(Ui(w).txtUserFiles)->text(QAccessible::Description), Str(139));

        w.OpenPalette();
        frmColors *p = w.palette();
        for (int i = 0; i < 52; ++i) {
            const QString name = accName(p->lblColor[i]);
            QCOMPARE(name, ColorOf(p->SwatchValue(i), QApplication::palette()).name().toUpper());
        }
        QCOMPARE(accName(p->lblColor[1]), QStringLiteral("#FFC0C0"));
        // The mix follows the scroll bars.
        p->hscRed->setValue(255);
        QCOMPARE(accName(p->lblColor[51]), QStringLiteral("#FF0000"));
        QCOMPARE(accName(p->hscRed), Str(314));
    }

    // A check box or option inside a frame is announced by its own caption, whichever the
    // settings chose, never by its frame's name.
    void buttonsInFramesSayTheirOwnCaption_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("trash-ticked") << QByteArray("[Settings]\nRecycleBin=1\nScanOption=0\n");
        QTest::newRow("trash-unticked-other-scan-option") << QByteArray("[Settings]\nRecycleBin=0\nScanOption=1\n");
    }
    void buttonsInFramesSayTheirOwnCaption()
    {
        QFETCH(QByteArray, ini);
        Harness h;
        QVERIFY(writeFile(h.values.ConfigFile, ini));
        frmMain &w = h.start();
        QCOMPARE(accName(Ui(w).chkRecycleBin), Str(109));
        QVERIFY(accName(Ui(w).chkRecycleBin) != accName(Ui(w).fraDelete));
        for (QRadioButton *o : {Ui(w).optScanOption[0], Ui(w).optScanOption[1]}) {
            QVERIFY(!o->text().isEmpty());
            QCOMPARE(accName(o), o->text());
        }
        // Ticking the box changes its tool-tip, not its name.
        Ui(w).chkRecycleBin->click();
        QCOMPARE(accName(Ui(w).chkRecycleBin), Str(109));
    }

    // The About dialog's pictures and its empty rights line have names; without a support
    // address there is no e-mail picture at all, without a home page the logo is no link.
    void aboutDialogNamesWhatItShows_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("email");
        QTest::newRow("nothing-configured") << QString() << QString();
        QTest::newRow("address-only") << QString() << QStringLiteral("help@example.invalid");
        QTest::newRow("both") << QStringLiteral("https://example.invalid/") << QStringLiteral("help@example.invalid");
    }
    void aboutDialogNamesWhatItShows()
    {
        QFETCH(QString, home);
        QFETCH(QString, email);
        FakeShell shell;
        frmAbout a("1.2.3", &shell, home, email);
        a.show();
        QCOMPARE(accName(a.picLogo), Str(1001));
        QCOMPARE(accName(a.lblVersion), QStringLiteral("Version:1.2.3"));
        QCOMPARE(accName(a.lblRights), Str(1004));
        QCOMPARE(a.picEmail->isVisible(), !email.isEmpty());
        if (!email.isEmpty()) QCOMPARE(accName(a.picEmail), Str(1003).arg(email));
        QCOMPARE(a.picLogo->cursor().shape(), home.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        // The link is described only when there is one (else the tool-tip stands in).
        const QString described = QAccessible::queryAccessibleInterface(a.picLogo)->text(QAccessible::Description);
        QCOMPARE(described == Str(1002).arg(home), !home.isEmpty());
        QStringList missing;
        for (const QString &m : unnamed(&a))
            if (!m.startsWith(QStringLiteral("picEmail")) || a.picEmail->isVisible()) missing << m;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        a.ClickEmail();
        QCOMPARE(shell.opened.size(), email.isEmpty() ? 0 : 1);
    }

    // A deletion runs on its worker and the window answers requests at once, sub-folders
    // included: each request is answered while the move that asked it is still going on.
    void deletionAnswersWhileItRuns()
    {
        Harness h;
        h.dir.add("tmp/s1/a.txt", "1");
        h.dir.add("tmp/s2/b.txt", "2");
        h.dir.add("tmp/s3/c.txt", "3");
        AskingTrash trash;
        h.trashInstead = &trash;
        frmMain &w = h.start();
        trash.asked = Ui(w).Toolbar1->widgetForAction(Ui(w).ToolbarButton[4]);
        for (int i = 0; i < Ui(w).lstFolders->count(); ++i)
            Ui(w).lstFolders->item(i)->setCheckState(Ui(w).lstFolders->item(i)->text() == h.tmp() ? Qt::Checked : Qt::Unchecked);
        Ui(w).chkRecycleBin->click(); // into the trash
        h.messages.answers = {IDOK, IDOK};
        Ui(w).ToolbarButton[2]->trigger();
        QCOMPARE(w.results()->size(), 3);
        h.messages.answers = {IDOK, IDOK, IDYES};
        Ui(w).ToolbarButton[3]->trigger();
        QCOMPARE(h.messages.shown.last().text, Str(284)); // the sub-folders were asked for
        QCOMPARE(trash.moves.load(), 6); // three files, then three folders
        QApplication::processEvents();
        QCOMPARE(trash.answered.size(), 6);
        for (const auto &[askedAt, answeredAt] : trash.answered)
            QVERIFY2(answeredAt == askedAt, qPrintable(QStringLiteral("asked at move %1, answered at move %2")
                                                           .arg(askedAt).arg(answeredAt)));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
