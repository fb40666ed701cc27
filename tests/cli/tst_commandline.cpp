// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what it asks for, and the real program answering --help, --version and
// unknown options without ever opening a window.
#include "cli/CommandLine.h"
#include "resources/Strings.h"

#include <QProcess>
#include <QTest>

using namespace ruzadi;
using Mode = CommandLineRequest::Mode;

// Checks the command line at two levels: the parser called in-process, and the built program run
// as a child process. Qt Test pairs each slot with the _data slot of the same name and runs it
// once per row, so a new case is usually just a new row. The in-process slots pass arguments to
// the parser and compare the returned request, and one also turns a failed request into its
// printed answer. The child-process slots set the environment first, then start the program, wait
// for it, and read its exit code and streams. The rows share no state.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // The column names here must match the QFETCH names in parse(), and each row must stream
        // its values in column order. The mode travels as an int, so both sides are cast.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing-opens-the-window") << QStringList{} << int(Mode::Window);
        QTest::newRow("help") << QStringList{"--help"} << int(Mode::Help);
        QTest::newRow("short-help") << QStringList{"-h"} << int(Mode::Help);
        QTest::newRow("version") << QStringList{"--version"} << int(Mode::Version);
        // --version comes first here, so the result depends on precedence and not on which option
        // was seen first.
        QTest::newRow("help-wins-over-version") << QStringList{"--version", "--help"} << int(Mode::Help);
        // The value has to be consumed together with its option. Left over, "offscreen" would be a
        // stray argument and be refused like "/tmp" below.
        QTest::newRow("qt-platform-with-value") << QStringList{"-platform", "offscreen"} << int(Mode::Window);
        QTest::newRow("qt-option-two-dashes") << QStringList{"--style=Fusion"} << int(Mode::Window);
        QTest::newRow("session-restore") << QStringList{"-session", "1234_5"} << int(Mode::Window);
        QTest::newRow("qt-flag") << QStringList{"-reverse"} << int(Mode::Window);
        // "Fusion" is taken as the value of -style, and parsing then goes on, so the later --help
        // still counts.
        QTest::newRow("qt-option-then-help") << QStringList{"-style", "Fusion", "--help"} << int(Mode::Help);
        QTest::newRow("unknown-option") << QStringList{"--bogus"} << int(Mode::UsageError);
        QTest::newRow("unknown-short-option") << QStringList{"-x"} << int(Mode::UsageError);
        QTest::newRow("qt-option-missing-its-value") << QStringList{"-platform"} << int(Mode::UsageError);
        QTest::newRow("qt-flag-given-a-value") << QStringList{"--reverse=1"} << int(Mode::UsageError);
        QTest::newRow("stray-argument") << QStringList{"/tmp"} << int(Mode::UsageError);
        // A usage error outranks help, even when --help comes first.
        QTest::newRow("unknown-beside-help") << QStringList{"--help", "--bogus"} << int(Mode::UsageError);
        QTest::newRow("trash-listed") << QStringList{"--list", "--recycle-bin"} << int(Mode::List);
        QTest::newRow("trash-cleaned") << QStringList{"--clean", "--recycle-bin", "--yes"} << int(Mode::Clean);
        // --recycle-bin picks what a run works on, so without --list or --clean it is refused
        // instead of opening the window.
        QTest::newRow("trash-without-a-run") << QStringList{"--recycle-bin"} << int(Mode::UsageError);
        QTest::newRow("trash-beside-the-browsers") << QStringList{"--list", "--recycle-bin", "--browser-cache"} << int(Mode::UsageError);
        QTest::newRow("nul-rows-without-a-run") << QStringList{"-0"} << int(Mode::UsageError);
        // Short options are not unbundled: "-0h" is not read as -0 plus -h, which might otherwise
        // have given List or Help.
        QTest::newRow("nul-rows-glued-to-another-short-option") << QStringList{"--list", "-0h"} << int(Mode::UsageError);
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        const CommandLineRequest r = ParseCommandLine(args);
        QCOMPARE(int(r.mode), mode);
        // The error text must be filled for a usage error and empty for every other mode, so
        // either one can be used to detect failure.
        QCOMPARE(r.error.isEmpty(), mode != int(Mode::UsageError));
    }

    // The file after --config keeps the bytes it was given, in both spellings.
    void configKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArrayList>("args");
        // The bytes ff and fe never occur in valid UTF-8, so decoding the path to a QString and
        // encoding it again would not give them back. That is why this test uses the byte-based
        // parser. The dot after \xfe also ends the hex escape; a hex digit there would be absorbed
        // into it.
        QTest::newRow("separate") << QByteArrayList{"--list", "--config", "/x/cfg\xff\xfe.ini"};
        QTest::newRow("with-equals") << QByteArrayList{"--list", "--config=/x/cfg\xff\xfe.ini"};
    }
    void configKeepsItsBytes()
    {
        QFETCH(QByteArrayList, args);
        const CommandLineRequest r = ParseCommandLineBytes(args);
        QCOMPARE(int(r.mode), int(Mode::List));
        QCOMPARE(r.configFile, QByteArray("/x/cfg\xff\xfe.ini"));
    }

    // -0 and --null end rows with NUL, for every run and with JSON too.
    void nulEndedRows_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("nulEnded");
        QTest::newRow("plain-rows-end-with-line-breaks") << QStringList{"--list"} << false;
        QTest::newRow("short-spelling") << QStringList{"--list", "-0"} << true;
        // The flag comes before --clean here, so the parser can't depend on having seen the run
        // first.
        QTest::newRow("long-spelling-before-the-run") << QStringList{"--null", "--clean", "--folders"} << true;
        QTest::newRow("with-json") << QStringList{"--list", "--json", "-0"} << true;
    }
    void nulEndedRows()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, nulEnded);
        const CommandLineRequest r = ParseCommandLine(args);
        // Checked before the flag, because a refused command line whose flag stayed false would
        // otherwise pass the row that expects false.
        QVERIFY(r.mode == Mode::List || r.mode == Mode::Clean);
        QCOMPARE(r.nulEnded, nulEnded);
    }

    void unknownOptionNamesItself()
    {
        const CommandLineRequest r = ParseCommandLine({"--frobnicate"});
        // The expected text is built from the same string table, with the option put in its
        // placeholder, so this holds in whichever language the table answers.
        QCOMPARE(r.error, Str(920).arg("--frobnicate"));
        const CommandLineAnswer a = AnswerWithoutWindow(r, "1.2.3");
        QCOMPARE(a.exitCode, 2);
        QVERIFY(a.toStdErr);
        QVERIFY(a.text.contains("--frobnicate") && a.text.contains("--help"));
    }

    // The real program, with no display and no platform chosen: had it made an application
    // object it would fail to start.
    void realProgramAnswersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--version" << "";
        // The neighbouring literals are joined at compile time, so RUZADI_VERSION must expand to a
        // quoted string. With "1.2.3" the output must contain "Ruzadi 1.2.3" and a line break.
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Ruzadi " RUZADI_VERSION "\n" << "";
        QTest::newRow("unknown") << QStringList{"--bogus"} << 2 << "" << "--bogus";
    }
    // The help and the usage errors follow the user's language: English for en*, Simplified
    // Chinese for zh_CN and zh_SG, the original under C or a locale without a translation.
    void helpSpeaksTheUsersLanguage_data()
    {
        // The order of the four entries must match the names array in the test below. An empty
        // entry means the variable is unset, not set to nothing.
        QTest::addColumn<QStringList>("env"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QString>("help");    // how --help begins
        QTest::addColumn<QString>("unknown"); // what an unknown option is called
        const QString english = "Usage: ruzadi [options]", traditional = "用法：ruzadi [選項]",
                      simplified = "用法：ruzadi [选项]";
        QTest::newRow("c-locale") << QStringList{"", "C.UTF-8", "", ""} << traditional << "無法辨識的選項「--bogus」";
        QTest::newRow("english-locale") << QStringList{"", "", "", "en_US.UTF-8"} << english
                                        << "unrecognised option “--bogus”";
        QTest::newRow("traditional-chinese-locale") << QStringList{"", "", "", "zh_TW.UTF-8"} << traditional
                                                    << "無法辨識的選項「--bogus」";
        // LANGUAGE is a list in order of preference: there is no German text, so "de" is passed
        // over and "en" is used.
        QTest::newRow("german-with-english-in-language") << QStringList{"de:en", "", "", "de_DE.UTF-8"} << english
                                                         << "unrecognised option “--bogus”";
        QTest::newRow("simplified-chinese-locale") << QStringList{"", "", "", "zh_CN.UTF-8"} << simplified
                                                   << "无法识别的选项“--bogus”";
        // LC_MESSAGES outranks LANG, so the English LANG must not win.
        QTest::newRow("singapore-messages-over-english-lang") << QStringList{"", "", "zh_SG.UTF-8", "en_US.UTF-8"}
                                                              << simplified << "无法识别的选项“--bogus”";
        QTest::newRow("english-language-over-traditional-locale") << QStringList{"en", "", "", "zh_TW.UTF-8"} << english
                                                                  << "unrecognised option “--bogus”";
    }
    void helpSpeaksTheUsersLanguage()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, help);
        QFETCH(QString, unknown);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        // Unset entries are removed so that the locale of the machine running the tests can't leak
        // into a row. The rest of the environment is kept for the child.
        for (int i = 0; i < 4; ++i) {
            if (env[i].isEmpty()) e.remove(names[i]);
            else e.insert(names[i], env[i]);
        }
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(RUZADI_PROGRAM), {"--help"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(help), qPrintable(out.left(40)));
        QVERIFY(out.endsWith(u'\n'));
        // The same QProcess can be started again because the first run has finished; its output
        // was already read above.
        p.start(QStringLiteral(RUZADI_PROGRAM), {"--bogus"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The line break after the message pins the whole first line, while further lines may
        // follow it.
        QVERIFY2(err.startsWith("ruzadi: " + unknown + u'\n'), qPrintable(err));
    }

    void realProgramAnswersWithoutAWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables the child has no display to find and no platform plugin named
        // for it, whatever the test run itself was given.
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(v);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RUZADI_PROGRAM), args);
        QVERIFY(p.waitForFinished(10000));
        // Checked before the exit code, which means nothing if the program crashed.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // An empty expectation means the stream must stay silent, not that it goes unchecked. Help
        // therefore can't leak to stderr, nor an error to stdout.
        if (stdoutHas.isEmpty()) QVERIFY2(out.isEmpty(), qPrintable(out));
        else QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        if (stderrHas.isEmpty()) QVERIFY2(err.isEmpty(), qPrintable(err));
        else QVERIFY2(err.contains(stderrHas), qPrintable(err));
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
