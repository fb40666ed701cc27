// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, its palette, the About box and a message box, drawn offscreen in each
// language: every text they show is in that language, each text fits its control, Qt's own
// buttons speak the language too, and the picture is really drawn. With RUZADI_SCREENSHOTS set
// to a folder, every picture is also saved there as <language>-<window>.png to look at.
#include "about/frmAbout.h"
#include "app/Start.h"
#include "appearance/frmColors.h"
#include "common/GeneralUse.h"
#include "mainwindow/frmMain.h"
#include "platform/widgets/QtDialogs.h"
#include "resources/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

#include "support/MainHarness.h"
#include "support/TextFitCheck.h"
#include "support/WindowParts.h"

using namespace ruzadi;
using namespace ruzadi::test;

namespace {

bool isHan(QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; }

// The Han characters of every text of the table in the language in use.
QSet<QChar> hanOfTable()
{
    QSet<QChar> out;
    for (int id = 0; id < 2000; ++id)
        for (QChar c : Str(id))
            if (isHan(c)) out << c;
    return out;
}

// What a window says to its user: the title, the texts, tool-tips and screen-reader names of
// its visible widgets, its actions' texts and tool-tips (menus and toolbar) and its list's
// column titles. Not the rows of its lists: those are the user's files and drives.
QStringList textsOf(QWidget *top)
{
    QStringList out{top->windowTitle()};
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        if (w != top && !w->isVisibleTo(top) && !qobject_cast<QMenu *>(w)) continue;
        out << controlText(w) << w->toolTip() << w->accessibleName();
        for (QAction *a : w->actions()) out << a->text() << a->toolTip();
    }
    for (QHeaderView *h : top->findChildren<QHeaderView *>())
        for (int c = 0; c < h->count(); ++c) out << h->model()->headerData(c, h->orientation()).toString();
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

// True when the picture holds more than one colour: something was drawn on it.
bool drawn(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first) return true;
    return false;
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT

    // Han characters that only the original writes (刪, 資...) and only the Simplified
    // translation writes (删, 资...), found from the table itself.
    QSet<QChar> m_traditionalOnly, m_simplifiedOnly;
    QString m_language;
    QStringList m_faults;
    QTranslator *m_qt = nullptr;

    void shoot(QWidget *w, const QString &name)
    {
        const QImage image = w->grab().toImage();
        QVERIFY2(!image.isNull() && drawn(image), qPrintable(name + ": nothing drawn"));
        const QString dir = qEnvironmentVariable("RUZADI_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            const QString file = QStringLiteral("%1/%2-%3.png").arg(dir, m_language.isEmpty() ? QStringLiteral("zh_TW") : m_language, name);
            QVERIFY2(image.save(file), qPrintable(file));
        }
    }

    // Every text of `top` in the language in use: English has no Han character at all, each
    // Chinese none of the other's own characters.
    void checkLanguage(QWidget *top, const QString &name)
    {
        int hanTexts = 0;
        for (const QString &t : textsOf(top)) {
            bool han = false;
            for (QChar c : t) {
                han = han || isHan(c);
                const bool wrong = m_language == QLatin1String("en") ? isHan(c)
                                   : m_language.isEmpty()            ? m_simplifiedOnly.contains(c)
                                                                     : m_traditionalOnly.contains(c);
                if (wrong) {
                    m_faults << QStringLiteral("%1: \"%2\" is not in the language in use").arg(name, t);
                    break;
                }
            }
            hanTexts += han;
        }
        // Chinese shows Chinese: a window left in English would pass the checks above.
        if (m_language != QLatin1String("en") && hanTexts == 0) m_faults << name + QStringLiteral(": no Chinese text");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UseLanguage(QString()));
        const QSet<QChar> traditional = hanOfTable();
        QVERIFY(UseLanguage(QStringLiteral("zh_CN")));
        const QSet<QChar> simplified = hanOfTable();
        QVERIFY(UseLanguage(QString()));
        m_traditionalOnly = traditional - simplified;
        m_simplifiedOnly = simplified - traditional;
        // The two scripts do differ in the table (刪 and 删), else the checks would be empty.
        QVERIFY(m_traditionalOnly.contains(QChar(0x522a)));
        QVERIFY(m_simplifiedOnly.contains(QChar(0x5220)));
    }

    void init() { m_faults.clear(); }

    void cleanup()
    {
        if (m_qt) {
            QCoreApplication::removeTranslator(m_qt);
            delete m_qt;
            m_qt = nullptr;
        }
        UseLanguage(QString());
    }

    void windowsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("yes"); // Qt's Yes button
        QTest::newRow("traditional-chinese-original") << "" << QStringLiteral("是");
        QTest::newRow("english") << "en" << QStringLiteral("&Yes");
        QTest::newRow("simplified-chinese") << "zh_CN" << QStringLiteral("是");
    }
    void windowsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, yes);
        m_language = language;
        QVERIFY(UseLanguage(language));
        m_qt = QtTranslationFor(language, nullptr);
        if (m_qt) QCoreApplication::installTranslator(m_qt);
        else QVERIFY2(language == QLatin1String("en"), "Qt's translations are not installed (qt6-translations-l10n)");

        Harness h;
        frmMain &w = h.start();
        ResultRow row;
        row.folder = "/home/user/.cache/";
        row.name = "report.tmp";
        row.size = 123456;
        row.mtimeSecs = QDateTime(QDate(2026, 12, 15), QTime(8, 5)).toSecsSinceEpoch();
        w.results()->appendRow(row);
        w.results()->flush();
        w.SetColumnHeaders();
        w.setListViewMode(3);
        w.ResizeAll();
        w.EnableAll();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        checkControls(&w, m_faults);
        checkLanguage(&w, QStringLiteral("main"));
        shoot(&w, QStringLiteral("main"));

        // The status lines the runs put together, with the widest numbers: each within the strip.
        const QString n = QStringLiteral("888888"), size = FormatSize(888888888888.0);
        const QStringList statuses = {
            Str(202) + n + Str(186) + u'(' + size + u')', Str(233) + n + Str(186), Str(240) + n + Str(186),
            Str(185) + n + Str(186) + u'(' + Str(187) + size + u')', Str(275) + n + Str(276) + u'(' + size + u')',
            Str(248) + n + Str(249) + u'(' + size + u')', Str(1011) + Str(246), Str(247), Str(278)};
        QString widest;
        for (const QString &status : statuses) {
            Ui(w).picProgress->setStatusText(status);
            checkControls(&w, m_faults);
            if (status.size() > widest.size()) widest = status;
        }
        Ui(w).picProgress->setStatusText(widest);
        shoot(&w, QStringLiteral("status"));

        w.OpenPalette();
        QVERIFY(w.palette());
        QVERIFY(QTest::qWaitForWindowExposed(w.palette()));
        checkControls(w.palette(), m_faults);
        checkLanguage(w.palette(), QStringLiteral("palette"));
        shoot(w.palette(), QStringLiteral("palette"));
        w.ClosePalette();

        frmAbout about(QStringLiteral("1.0.0"), &h.shell, QStringLiteral("https://ruzadi.example.org"),
                       QStringLiteral("help@ruzadi.example.org"), &w);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        checkControls(&about, m_faults);
        checkLanguage(&about, QStringLiteral("about"));
        shoot(&about, QStringLiteral("about"));
        about.close();

        // A real message box: the program's question, Qt's buttons in the same language.
        QStringList buttons;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            QTest::qWaitForWindowExposed(box);
            for (QAbstractButton *b : box->buttons()) buttons << b->text();
            checkControls(box, m_faults);
            checkLanguage(box, QStringLiteral("message"));
            shoot(box, QStringLiteral("message"));
            box->button(QMessageBox::No)->click();
        });
        QtMessageService messages;
        const int answer = messages.show(&w, Str(284), MsgIcon::Question, MsgButtons::YesNo, Str(916));
        QVERIFY(seen);
        QCOMPARE(answer, int(IDNO));
        QVERIFY2(std::any_of(buttons.cbegin(), buttons.cend(), [&](const QString &b) { return b.contains(yes); }),
                 qPrintable(buttons.join(u' ')));
        w.close();
        QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
