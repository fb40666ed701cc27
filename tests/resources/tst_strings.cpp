// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Strings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace ruzadi;

class TestStrings : public QObject {
    Q_OBJECT
private slots:
    void tricky_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("101-instance") << 101 << QStringLiteral("已經在執行中");
        QTest::newRow("186-trailing-blank") << 186 << QStringLiteral("個檔案 ");
        QTest::newRow("195-leading-blank") << 195 << QStringLiteral(" 個檔案無法移除移除");
        QTest::newRow("190-doubled-quotes") << 190 << QStringLiteral("不可使用 \"\"*.*\"\" (所有檔案類型)");
        QTest::newRow("217-trailing-quote") << 217 << QStringLiteral("Outlook加速讀取新聞組群所產生之暫時檔\"");
        QTest::newRow("244-misspelling-kept") << 244 << QStringLiteral("Cache檔案刪除後無法復原！是否包括 Coolie 檔案？");
        QTest::newRow("137-backslashes") << 137 << QStringLiteral("搜尋本地硬碟時只刪除C:\\Windows\\Temp系統目錄內之同名檔案，其他目錄內的不刪除");
        QTest::newRow("205-drive-trailing-blank") << 205 << QStringLiteral("磁碟機 ");
        QTest::newRow("233-trailing-blank") << 233 << QStringLiteral("搜尋磁碟機結果： ");
        QTest::newRow("380-search") << 380 << QStringLiteral("搜尋 ");
        QTest::newRow("908-apostrophes") << 908 << QStringLiteral("指定的檔案不具有'標準檔案結尾符號'，或無法讀取超出檔案結尾的內容");
        QTest::newRow("916-error-title") << 916 << QStringLiteral("檔案或存取裝置錯誤");
    }
    void tricky()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(Str(id), expected);
    }

    void everyQuotedGroupIsPresent()
    {
        // Texts the program shows in groups: a gap would show as an empty message.
        for (int id : {101, 102, 103, 104, 105, 106, 108, 109, 110, 118, 354, 361, 383, 384, 385})
            QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
        for (int id = 111; id <= 163; ++id) QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
        for (int id = 183; id <= 260; ++id) QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
        for (int id = 262; id <= 278; ++id) QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
        for (int id = 300; id <= 316; ++id) QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
        for (int id = 901; id <= 916; ++id) QVERIFY2(HasStr(id), qPrintable(QString::number(id)));
    }

    // gettext's order: LC_ALL, LC_MESSAGES, LANG name the locale (C and POSIX: the
    // original, LANGUAGE unheard); LANGUAGE's entries come first, and an entry without a
    // translation is passed over.
    void languageFromEnvironment_data()
    {
        QTest::addColumn<QStringList>("env"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing-set") << QStringList{"", "", "", ""} << "";
        QTest::newRow("c-locale") << QStringList{"", "C", "", "en_US.UTF-8"} << "";
        QTest::newRow("c-utf8-ignores-language") << QStringList{"en", "C.UTF-8", "", ""} << "";
        QTest::newRow("posix") << QStringList{"", "", "", "POSIX"} << "";
        QTest::newRow("english-lang") << QStringList{"", "", "", "en_US.UTF-8"} << "en";
        QTest::newRow("british-with-modifier") << QStringList{"", "", "", "en_GB.UTF-8@euro"} << "en";
        QTest::newRow("lc-all-wins-over-lang") << QStringList{"", "zh_TW.UTF-8", "", "en_US.UTF-8"} << "";
        QTest::newRow("lc-messages-wins-over-lang") << QStringList{"", "", "en_US.UTF-8", "zh_TW.UTF-8"} << "en";
        QTest::newRow("simplified-china") << QStringList{"", "", "", "zh_CN.UTF-8"} << "zh_CN";
        QTest::newRow("simplified-singapore") << QStringList{"", "", "", "zh_SG.GB2312"} << "zh_CN";
        QTest::newRow("traditional-hong-kong") << QStringList{"", "", "", "zh_HK.UTF-8"} << "";
        QTest::newRow("traditional-macau") << QStringList{"", "", "", "zh_MO.UTF-8"} << "";
        QTest::newRow("untranslated-german") << QStringList{"", "", "", "de_DE.UTF-8"} << "";
        QTest::newRow("language-list-skips-untranslated") << QStringList{"de:fr:en", "", "", "de_DE.UTF-8"} << "en";
        QTest::newRow("language-first-wins") << QStringList{"zh_CN:en", "", "", "en_US.UTF-8"} << "zh_CN";
        QTest::newRow("language-names-the-original") << QStringList{"zh_TW:en", "", "", "en_US.UTF-8"} << "";
        QTest::newRow("language-without-any-translation-falls-to-locale")
            << QStringList{"de:fr", "", "", "en_US.UTF-8"} << "en";
    }
    void languageFromEnvironment()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, expected);
        QCOMPARE(LanguageFromEnvironment(env[0], env[1], env[2], env[3]), expected);
    }

    // A translation gives its finished texts and the original for the rest; the original
    // comes back byte for byte.
    void translatedTextsFallBackToTheOriginal()
    {
        const QString original109 = Str(109);
        QVERIFY(UseLanguage(QStringLiteral("en")));
        QCOMPARE(LanguageInUse(), QStringLiteral("en"));
        QCOMPARE(Str(102), QStringLiteral("Name"));
        QCOMPARE(Str(928).arg(3).arg(12), QStringLiteral("Listed 3 files, 12 bytes"));
        QVERIFY(Str(100).isEmpty());
        QVERIFY(UseLanguage(QStringLiteral("zh_CN")));
        QVERIFY(!UseLanguage(QStringLiteral("fr")));
        QCOMPARE(LanguageInUse(), QString());
        QVERIFY(UseLanguage(QString()));
        QCOMPARE(Str(109), original109);
        QCOMPARE(Str(109).toUtf8(), QByteArray("刪除時先移到垃圾桶"));
    }

    // Every translation file speaks of the table as it is: each id a text of the table, each
    // source that text's original (else a translator translates an old text), and each
    // finished translation with the same %1, %2 ... as its original.
    void translationFilesMatchTheTable()
    {
        QVERIFY(UseLanguage(QString()));
        const QDir dir(QStringLiteral(RUZADI_SOURCE_DIR "/translations"));
        const QStringList files = dir.entryList({QStringLiteral("ruzadi_*.ts")});
        QVERIFY(files.contains("ruzadi_en.ts") && files.contains("ruzadi_zh_CN.ts"));
        static const QRegularExpression place(QStringLiteral("%\\d"));
        const auto places = [](const QString &s) {
            QStringList p;
            for (auto it = place.globalMatch(s); it.hasNext();) p << it.next().captured();
            p.sort();
            return p;
        };
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&f);
            int messages = 0;
            QString id, source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                if (xml.name() == QLatin1String("message")) {
                    id = xml.attributes().value("id").toString();
                    ++messages;
                } else if (xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                    const int number = id.mid(7).toInt();
                    QVERIFY2(id.startsWith("ruzadi-") && HasStr(number), qPrintable(name + ": " + id));
                    QVERIFY2(source == Str(number), qPrintable(name + ": " + id + " has an old source"));
                } else if (xml.name() == QLatin1String("translation")) {
                    const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
                    const QString text = xml.readElementText();
                    if (!unfinished) QVERIFY2(places(text) == places(source), qPrintable(name + ": " + id));
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(name + ": " + xml.errorString()));
            QVERIFY(messages > 200);
        }
    }

    // Every text of the table has a finished translation in each language: a text added to
    // the table and not yet translated (tools/update_ts.py marks it unfinished) is named here.
    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english") << "en";
        QTest::newRow("simplified-chinese") << "zh_CN";
    }
    void everyTextIsTranslated()
    {
        QFETCH(QString, language);
        QFile f(QStringLiteral(RUZADI_SOURCE_DIR "/translations/ruzadi_%1.ts").arg(language));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QSet<int> finished;
        int number = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("message")) number = xml.attributes().value("id").mid(7).toInt();
            else if (xml.name() == QLatin1String("translation") && xml.attributes().value("type") != QLatin1String("unfinished")
                     && !xml.readElementText().isEmpty())
                finished << number;
        }
        QStringList missing;
        for (int id = 0; id < 2000; ++id)
            if (HasStr(id) && !finished.contains(id)) missing << QString::number(id);
        QVERIFY2(missing.isEmpty(), qPrintable(language + ": not translated: " + missing.join(u' ')));
    }

    // What the program builds around a text holds in each language: a piece joined to a number
    // or a name keeps the blank its original has at that end; a file filter keeps its pattern;
    // a message naming a button names it as the button reads; --help names every option and
    // the separator the rows really use.
    void translationsKeepWhatTheProgramBuildsOn_data() { everyTextIsTranslated_data(); }
    void translationsKeepWhatTheProgramBuildsOn()
    {
        QFETCH(QString, language);
        QHash<int, QString> original;
        for (int id = 0; id < 2000; ++id)
            if (HasStr(id)) original.insert(id, Str(id));
        QVERIFY(UseLanguage(language));
        QStringList faults;
        for (auto it = original.cbegin(); it != original.cend(); ++it) {
            const QString t = Str(it.key());
            if (it.value().startsWith(u' ') && !t.startsWith(u' ')) faults << QStringLiteral("%1 lost its leading blank").arg(it.key());
            if (it.value().endsWith(u' ') && !t.endsWith(u' ')) faults << QStringLiteral("%1 lost its trailing blank").arg(it.key());
        }
        if (!Str(957).endsWith(QLatin1String("(*.csv)"))) faults << QStringLiteral("957 lost its filter");
        if (!Str(958).endsWith(QLatin1String(".csv"))) faults << QStringLiteral("958 is not a .csv name");
        if (!Str(260).contains(u'[' + Str(147) + u']')) faults << QStringLiteral("260 does not name button 147");
        if (!Str(262).contains(u'[' + Str(128) + u']')) faults << QStringLiteral("262 does not name button 128");
        const QString help = Str(919);
        for (const char *option : {"--list", "--clean", "--folders", "--browser-cache", "--recycle-bin", "--json", "-0,",
                                   "--null", "--config", "--trash", "--no-trash", "--yes", "--subfolders", "-h,",
                                   "--help", "--version", "ruzadi [", "ISO 8601", "KVConfig.ini"})
            if (!help.contains(QLatin1String(option))) faults << QStringLiteral("919 lacks %1").arg(QLatin1String(option));
        if (!help.contains(Str(1000).trimmed())) faults << QStringLiteral("919 does not name separator 1000");
        QVERIFY(UseLanguage(QString()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Each translated help page follows the original paragraph by paragraph: the same
    // headings, paragraphs, tables, lists and marked words in the same order, and the same file
    // names, patterns and commands as code (a code of the original with Chinese in it is
    // translated too). A section added to the original and not to a translation shows here.
    void helpPagesFollowTheOriginal_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("lang"); // the page's lang attribute
        QTest::newRow("english") << "translations/help_en.html" << "en";
        QTest::newRow("simplified-chinese") << "translations/help_zh_CN.html" << "zh-Hans";
    }
    void helpPagesFollowTheOriginal()
    {
        QFETCH(QString, page);
        QFETCH(QString, lang);
        const auto read = [](const QString &path) {
            QFile f(QStringLiteral(RUZADI_SOURCE_DIR "/") + path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString original = read(QStringLiteral("src/resources/help.html")), translated = read(page);
        QVERIFY(!original.isEmpty() && !translated.isEmpty());
        static const QRegularExpression tag(QStringLiteral("<(h1|h2|h3|p|table|tr|th|td|ul|li|code|strong)[ >]"));
        static const QRegularExpression code(QStringLiteral("<code>(.*?)</code>"));
        static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
        const auto all = [](const QRegularExpression &re, const QString &text) {
            QStringList out;
            for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured(1);
            return out;
        };
        QCOMPARE(all(tag, translated), all(tag, original));
        const QStringList codes = all(code, original), translatedCodes = all(code, translated);
        QCOMPARE(translatedCodes.size(), codes.size());
        for (int i = 0; i < codes.size(); ++i)
            if (!codes[i].contains(han)) QCOMPARE(translatedCodes[i], codes[i]);
        QVERIFY(translated.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)));
        QVERIFY(translated.contains(QLatin1String("<meta charset=\"utf-8\">")));
    }

    void unknownNumberIsEmpty()
    {
        QVERIFY(!HasStr(100));
        QVERIFY(Str(100).isEmpty());
        QVERIFY(Str(100000).isEmpty());
        QVERIFY(Str(-1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
