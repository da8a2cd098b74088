/*
 * Checks how text is cut into tokens and how line-drawing bytes become plain characters. tokens
 * feeds a view of the text to NextToken until it is empty, writes each token as its kind and its
 * exact bytes, and compares that list with the row's. boxDrawingBytes passes a whole run through
 * withBoxDrawingReplaced in one call.
 */
#include "render/texttokens.h"

#include <QTest>

using namespace ordexa::render;

// The markup of KVT text taken apart token by token.
class TestTextTokens : public QObject {
    Q_OBJECT

    static QString describe(TextTokenKind kind) {
        switch (kind) {
        case TextTokenKind::CarriageReturn:
            return "CR";
        case TextTokenKind::LineFeed:
            return "LF";
        case TextTokenKind::FormFeed:
            return "FF";
        case TextTokenKind::Pitch10:
            return "10";
        case TextTokenKind::Pitch12:
            return "12";
        case TextTokenKind::Pitch15:
            return "15";
        case TextTokenKind::Pitch17:
            return "17";
        case TextTokenKind::Pitch20:
            return "20";
        case TextTokenKind::BoldOn:
            return "B";
        case TextTokenKind::ItalicOn:
            return "I";
        case TextTokenKind::BasePitch:
            return "/pitch";
        case TextTokenKind::BoldOff:
            return "/B";
        case TextTokenKind::ItalicOff:
            return "/I";
        // Text leaves the switch for the return below. With no default label, a compiler can warn
        // about an enumerator that has no case.
        case TextTokenKind::Text:
            break;
        }
        return "text";
    }

private Q_SLOTS:
    void tokens_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("line") << QByteArray("abc\r\n") << QStringList{"text:abc", "CR:\r", "LF:\n"};
        QTest::newRow("form feed first") << QByteArray("\fx") << QStringList{"FF:\f", "text:x"};
        QTest::newRow("pitches") << QByteArray("<10><12><15><17><20>")
                                 << QStringList{"10:<10>", "12:<12>", "15:<15>", "17:<17>", "20:<20>"};
        QTest::newRow("closing pitches all return to the base")
            << QByteArray("</10></12></15></17></20>")
            << QStringList{"/pitch:</10>", "/pitch:</12>", "/pitch:</15>", "/pitch:</17>", "/pitch:</20>"};
        QTest::newRow("style in a line")
            << QByteArray("a<B>b</B><I>c</I>")
            << QStringList{"text:a", "B:<B>", "text:b", "/B:</B>", "I:<I>", "text:c", "/I:</I>"};
        QTest::newRow("lower case is text") << QByteArray("<b>x</i>") << QStringList{"text:<b>x</i>"};
        QTest::newRow("numbers without brackets are text")
            << QByteArray("12\r1") << QStringList{"text:12", "CR:\r", "text:1"};
        // None of these openings is a complete known tag, so they stay together in one text token
        // instead of being split at each bracket.
        QTest::newRow("unfinished and unknown tags are text")
            << QByteArray("<1<B <13> </B") << QStringList{"text:<1<B <13> </B"};
        // The first bracket starts no tag but the second does, so the text token has to end just
        // before it.
        QTest::newRow("a tag right after a bracket") << QByteArray("<<B>") << QStringList{"text:<", "B:<B>"};
    }

    void tokens() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, tokens);
        QByteArrayView rest(text);
        QStringList taken;
        // NextToken takes the view by reference and moves it past the token it returns. It must
        // take at least one byte from a view that is not empty, or this loop never ends.
        while (!rest.isEmpty()) {
            const TextToken token = NextToken(rest);
            // The token's bytes are part of the description, so a lost or doubled byte fails too,
            // not just a wrong kind.
            taken << describe(token.kind) + ":" + QString::fromLatin1(token.text);
        }
        QCOMPARE(taken, tokens);
    }

    void boxDrawingBytes_data() {
        QTest::addColumn<QByteArray>("run");
        QTest::addColumn<QByteArray>("printed");
        // The table leaves out C8 and BC, the lower corners: they print as the letters they are in 1252.
        QTest::newRow("corners and lines")
            << QByteArray("\xC9\xCD\xBB\xBA\xC8\xBC") << QByteArray("---|\xC8\xBC");
        // Bytes are judged by value alone: C4 is also a letter in 1252, yet it becomes a dash.
        // Each byte gives exactly one character, so columns stay aligned.
        QTest::newRow("all horizontal bytes")
            << QByteArray(
                   "\xB7\xB8\xBB\xBD\xBE\xBF\xC0\xC1\xC2\xC4\xC9\xCA\xCB\xCD\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6"
                   "\xD9\xDA")
            << QByteArray(24, '-');
        QTest::newRow("all vertical bytes")
            << QByteArray("\xB3\xB4\xB5\xB6\xB9\xBA\xC3\xC6\xC7\xCC") << QByteArray(10, '|');
        QTest::newRow("crossings") << QByteArray("\xC5\xCE\xD7\xD8") << QByteArray("++++");
        QTest::newRow("letters stay") << QByteArray("caf\xE9 \x82") << QByteArray("caf\xE9 \x82");
    }

    void boxDrawingBytes() {
        QFETCH(QByteArray, run);
        QFETCH(QByteArray, printed);
        QCOMPARE(withBoxDrawingReplaced(run), printed);
    }
};

QTEST_GUILESS_MAIN(TestTextTokens)
#include "test_texttokens.moc"
