/*
 * Checks the pieces a mail is built from: parsing recipients and server addresses, formatting the
 * date header and composing the whole message. The two parser tests share one pattern: a row says
 * whether the text is valid, the try branch compares the parsed parts, and the catch branch
 * accepts an exception only for rows marked invalid. Composition is tested on the raw bytes, where
 * line length and line endings count.
 */
#include "mail/mailbox.h"
#include "mail/mailserver.h"
#include "mail/mimemessage.h"
#include "support/exceptions.h"

#include <QTest>

using namespace ordexa;
using namespace ordexa::mail;

class TestMailParts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mailbox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");

        QTest::newRow("bare") << "jan@example.org" << true << ""
                              << "jan@example.org";
        // Blanks around the whole text are dropped, while a blank inside an address makes it
        // invalid.
        QTest::newRow("blanks around") << "  jan@example.org " << true << ""
                                       << "jan@example.org";
        QTest::newRow("name directly before") << "\"Jan\"<jan@example.org>" << true << "Jan"
                                              << "jan@example.org";
        QTest::newRow("name and blank") << "\"Jan Smit\" <jan@example.org>" << true << "Jan Smit"
                                        << "jan@example.org";
        // The text reads "Jan \"JS\"" with backslashes, which are removed from the parsed name
        // while the quotes stay.
        QTest::newRow("escaped quote") << "\"Jan \\\"JS\\\"\" <jan@example.org>" << true << "Jan \"JS\""
                                       << "jan@example.org";
        QTest::newRow("accented name") << "\"Dé Boekhouding\" <b@example.org>" << true << "Dé Boekhouding"
                                       << "b@example.org";
        QTest::newRow("angle brackets only") << "<jan@example.org>" << true << ""
                                             << "jan@example.org";
        QTest::newRow("dot-atom local part") << "jan.smit+factuur@mail.example.org" << true << ""
                                             << "jan.smit+factuur@mail.example.org";
        // From here on the rows are invalid; their name and address columns stay empty and are not
        // compared.
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("no at") << "jan.example.org" << false << ""
                               << "";
        QTest::newRow("empty local part") << "@example.org" << false << ""
                                          << "";
        QTest::newRow("double dot") << "jan..smit@example.org" << false << ""
                                    << "";
        QTest::newRow("blank inside") << "jan smit@example.org" << false << ""
                                      << "";
        QTest::newRow("two addresses") << "a@example.org,b@example.org" << false << ""
                                       << "";
        // A display name is accepted only between double quotes, even when it is a single word.
        QTest::newRow("unquoted name") << "Jan <jan@example.org>" << false << ""
                                       << "";
        QTest::newRow("quote inside name") << "\"Jan\"x\" <jan@example.org>" << false << ""
                                           << "";
        QTest::newRow("unclosed bracket") << "\"Jan\" <jan@example.org" << false << ""
                                          << "";
        QTest::newRow("bracket inside address") << "<jan@exa<mple.org>" << false << ""
                                                << "";
        QTest::newRow("domain label with hyphen at end") << "jan@example-.org" << false << ""
                                                         << "";
        // Accents are accepted in the display name but not in the address.
        QTest::newRow("accented address") << "josé@example.org" << false << ""
                                          << "";
        // A line break let through here would start a header line of its own in the message.
        QTest::newRow("line break") << "jan@example.org\r\nBcc: x@example.org" << false << ""
                                    << "";
        QTest::newRow("line break in name") << "\"Jan\nBcc: x@example.org\" <jan@example.org>" << false << ""
                                            << "";
    }

    void mailbox() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, address);
        try {
            // The second argument names the field; messages about a bad address begin with it, as
            // the catch branch checks.
            const Mailbox parsed = parseMailbox(text, "Ontvanger");
            // Getting here means nothing was thrown, so a row marked invalid fails and shows the
            // address that was accepted.
            QVERIFY2(valid, qPrintable(parsed.address));
            QCOMPARE(parsed.displayName, name);
            QCOMPARE(parsed.address, address);
        } catch (const Exception& error) {
            QVERIFY2(!valid, qPrintable(error.message()));
            QVERIFY(error.message().startsWith("Ontvanger "));
        }
    }

    void mailServer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("url");

        // Port 25 is filled in when the text gives none.
        QTest::newRow("host") << "smtp.example.org" << true << "smtp://smtp.example.org:25/";
        QTest::newRow("host and port") << " smtp.example.org:587 " << true << "smtp://smtp.example.org:587/";
        QTest::newRow("IPv4") << "127.0.0.1:2525" << true << "smtp://127.0.0.1:2525/";
        // The brackets of an IPv6 address stay in the URL, where they keep its colons apart from
        // the one before the port.
        QTest::newRow("IPv6") << "[::1]" << true << "smtp://[::1]:25/";
        QTest::newRow("IPv6 and port") << "[::1]:2525" << true << "smtp://[::1]:2525/";
        QTest::newRow("empty port") << "smtp.example.org:" << false << "";
        // Together with the next row this marks the limits: 0 and 65536 both fall just outside the
        // range of ports.
        QTest::newRow("port zero") << "smtp.example.org:0" << false << "";
        QTest::newRow("port too large") << "smtp.example.org:65536" << false << "";
        QTest::newRow("port not a number") << "smtp.example.org:smtp" << false << "";
        QTest::newRow("credentials") << "jan:geheim@smtp.example.org" << false << "";
        QTest::newRow("URL") << "smtp://smtp.example.org" << false << "";
        QTest::newRow("path") << "smtp.example.org/x" << false << "";
        QTest::newRow("blank inside") << "smtp example.org" << false << "";
        QTest::newRow("unclosed IPv6") << "[::1:25" << false << "";
        // Brackets are meant for IPv6 addresses only; a host name inside them is refused.
        QTest::newRow("bracketed name") << "[smtp.example.org]" << false << "";
    }

    void mailServer() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, url);
        try {
            QCOMPARE(parseMailServer(text).url(), url);
            QVERIFY(valid);
        } catch (const Exception& error) {
            QVERIFY2(!valid, qPrintable(error.message()));
            // The password from the credentials row must not be repeated in the error text, which
            // may end up on screen or in a log.
            QVERIFY(!error.message().contains("geheim"));
        }
    }

    void date_data() {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("east of UTC") << 3600 << "Tue, 04 Mar 2025 10:11:12 +0100";
        QTest::newRow("UTC") << 0 << "Tue, 04 Mar 2025 10:11:12 +0000";
        // 3 * 3600 + 1800 = 12600 seconds is three and a half hours, written as hours and minutes:
        // -0330.
        QTest::newRow("west of UTC, half hour") << -(3 * 3600 + 1800) << "Tue, 04 Mar 2025 10:11:12 -0330";
    }

    void date() {
        QFETCH(int, offsetSeconds);
        QFETCH(QString, expected);
        // A time with a fixed offset makes the result independent of the time zone of the machine.
        const QDateTime time(QDate(2025, 3, 4), QTime(10, 11, 12), Qt::OffsetFromUTC, offsetSeconds);
        QCOMPARE(QString::fromLatin1(rfc5322Date(time)), expected);
    }

    // Long non-ASCII headers are folded into encoded words; no line may pass 78 characters.
    void composedLinesStayShort() {
        PdfMail mail;
        // About 130 characters with accents, far more than one line can hold, so the name must be
        // both encoded and folded.
        mail.from = {QString("Dé Boekhouding van de Noordelijke Vestiging ").repeated(3), "b@example.org"};
        mail.to = {"", "klant@example.com"};
        // The banknote lies outside the basic plane and takes four bytes in UTF-8, so folding also
        // meets characters of several bytes.
        mail.subject = QString("Factuur café 💶 ").repeated(10);
        mail.fileName = "R0001.pdf";
        // Not a real PDF; it only has to be long enough that its encoded form needs many lines.
        mail.pdf = QByteArray(1000, 'x');
        // The current time will do, since no check below depends on the date.
        const QByteArray message = composeMessage(mail, QDateTime::currentDateTime());
        // A multipart message closes with its boundary followed by two hyphens.
        QVERIFY(message.endsWith("--\r\n"));
        for (const QByteArray& line : message.split('\n')) {
            QVERIFY2(line.size() <= 79, line.constData()); // 78 and the CR
            // Splitting at "\n" leaves the CR at the end of each piece, so a bare line feed
            // anywhere would fail here. The piece after the final line break is empty and is let
            // through.
            QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestMailParts)
#include "test_mailparts.moc"
