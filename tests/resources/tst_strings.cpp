// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Strings.h"

#include <QTest>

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
