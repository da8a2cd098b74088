/*
 * Tests code page conversion, OEM to ANSI translation and numeric character encoding against fixed
 * results. The active ANSI and OEM code pages are global settings, which cleanup resets between
 * tests. The translation and the encoding are reached through the shared instances of Tkor and
 * Tiso8859.
 */
#include "support/codepage.h"
#include "support/exceptions.h"
#include "support/iso8859.h"
#include "support/kor.h"

#include <QTest>

using namespace ordexa;

class TestCodePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this after each test function and each data row, even one that failed, so a row
    // that sets OEM page 437 does not affect the next.
    void cleanup() {
        codepage::setAnsiCodePage(1252);
        codepage::setOemCodePage(850);
    }

    void everyByteSurvivesARoundTrip() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        // For this to hold, every byte of a page needs a character of its own, including bytes
        // such as 81 that 1252 leaves undefined.
        for (int page : codepage::supportedCodePages())
            QCOMPARE(codepage::encode(codepage::decode(all, page), page), all);
    }

    void knownCharacters() {
        QCOMPARE(codepage::decode("\x80", 1252), QStringLiteral("\u20AC"));
        QCOMPARE(codepage::decode("\x82", 850), QStringLiteral("\u00E9"));
        QCOMPARE(codepage::encode(u"\u00E9", 1252), QByteArray("\xE9"));
        QCOMPARE(codepage::encode(u"\u4E2D", 1252), QByteArray("?"));
    }

    void unknownCodePageIsRefused() {
        QVERIFY_THROWS_EXCEPTION(EConvertError, codepage::setAnsiCodePage(1253));
        // The refused page must not be stored before the exception is thrown; the old one stays
        // active.
        QCOMPARE(codepage::ansiCodePage(), 1252);
    }

    void oemToAnsi_data() {
        QTest::addColumn<int>("oemPage");
        QTest::addColumn<QByteArray>("oem");
        QTest::addColumn<QByteArray>("ansi");
        QTest::newRow("437 e-acute") << 437 << QByteArray("\x82") << QByteArray("\xE9");
        QTest::newRow("850 e-acute") << 850 << QByteArray("\x82") << QByteArray("\xE9");
        QTest::newRow("ascii unchanged") << 850 << QByteArray("Abc 123\r\n") << QByteArray("Abc 123\r\n");
        QTest::newRow("empty") << 850 << QByteArray() << QByteArray();
        QTest::newRow("box corner") << 850 << QByteArray("\xC9") << QByteArray("+");
        // The vertical line becomes the broken bar A6 here and the corner above a plus, whereas
        // withBoxDrawingReplaced gives a plain bar and a dash for the same bytes.
        QTest::newRow("box line") << 437 << QByteArray("\xC4\xB3") << QByteArray("-\xA6");
        QTest::newRow("850 sharp s") << 850 << QByteArray("\xE1") << QByteArray("\xDF");
    }

    void oemToAnsi() {
        QFETCH(int, oemPage);
        QFETCH(QByteArray, oem);
        QFETCH(QByteArray, ansi);
        codepage::setOemCodePage(oemPage);
        QCOMPARE(Tkor::instance().OemToAnsi(QByteArrayView(oem)), ansi);
        // The string overload gets OEM bytes that were read as ANSI, and must give the same result
        // as the byte overload.
        QCOMPARE(Tkor::instance().OemToAnsi(codepage::fromAnsi(oem)), codepage::fromAnsi(ansi));
    }

    void encodeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("less-than") << QStringLiteral("a<b") << QStringLiteral("a&#060;b");
        QTest::newRow("CR LF") << QStringLiteral("x\r\ny") << QStringLiteral("x&#013;&#010;y");
        QTest::newRow("XML specials")
            << QStringLiteral("\"&'>") << QStringLiteral("&#034;&#038;&#039;&#062;");
        // Codes are padded to three digits, so NUL gives 000.
        QTest::newRow("DEL and NUL") << QString(QChar(127)) + QChar(0) << QStringLiteral("&#127;&#000;");
        // The number is the 1252 byte, not the Unicode value: the euro sign gives 128, not 8364.
        QTest::newRow("upper half by ANSI code")
            << QStringLiteral("\u00E9\u20AC") << QStringLiteral("&#233;&#128;");
        QTest::newRow("plain") << QStringLiteral("Jan Jansen 12") << QStringLiteral("Jan Jansen 12");
        QTest::newRow("empty") << QString() << QString();
    }

    void encodeText() {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(Tiso8859::instance().EncodeText(text), encoded);
    }

    void encodeTextLimit() {
        // The letter a encodes to itself, so the lengths in and out are equal: 65535 passes and
        // 65536 throws.
        QCOMPARE(Tiso8859::instance().EncodeText(QString(65535, u'a')).size(), 65535);
        QVERIFY_THROWS_EXCEPTION(ERangeError, Tiso8859::instance().EncodeText(QString(65536, u'a')));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "test_codepage.moc"
