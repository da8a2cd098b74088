/*
 * Runs the postivo program as a child process and judges it from outside: by its exit status, the
 * log file beside it and the messages a loopback SMTP server stored. The program is copied once
 * into a temporary directory and the server started once; settings, received mails and log are
 * wiped before each test function and each data row, so a count of one mail or one log line
 * belongs to the run just made. Settings travel through the configuration directory named in
 * XDG_CONFIG_HOME, which the child inherits. Without the server all tests are skipped.
 */
#include "config/registrystore.h"
#include "smtpsink.h"
#include "support/mailrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ordexa;

namespace {

const QString kRecipient = "klant@example.com";
// The domain matters too: the tests expect it after the @ of the Message-ID.
const QString kSender = "boekhouding@example.org";
const QString kRefused = "geweigerd@example.org"; // the test server answers 550 for it

// A loopback port that nothing listens on.
int unusedPort() {
    // The zeroed address asks bind for port 0, which lets the kernel pick a free one; getsockname
    // then reads back which it was. Closing the socket without listen leaves a port where a
    // connection is refused at once instead of timing out.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    // The socket address holds the port in network byte order; the tests need it as a plain number
    // for host:port.
    return ntohs(address.sin_port);
}

// A small PDF whose stream holds every byte value, so an attachment that is not carried
// byte for byte shows.
QByteArray samplePdf() {
    QByteArray bytes;
    // 256 rounds give the bytes 0x00 to 0xFF, which include NUL, CR, LF and a lone dot, and match
    // the /Length 256 written below. Change the two together.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Length 256 >>\nstream\n" + bytes +
           "\nendstream\nendobj\ntrailer\n<< >>\n%%EOF\n";
}

// True only when the whole content was taken, so a short write stops the test at its QVERIFY
// instead of showing up later as a wrong attachment. The file is closed when the function returns,
// before postivo opens it.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that can't be opened reads as empty. A missing log therefore gives no lines, and a
// missing attachment differs from the sample PDF, which is not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPostivo : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_program; // postivo's copy, so its log lands here
    QTemporaryDir m_received;
    // Holds the PDFs and the job record. It is not emptied between tests, so each test writes the
    // files it needs again.
    QTemporaryDir m_work;
    // Declared after m_received, hence destroyed before it: the server is stopped while the folder
    // it writes into still exists.
    SmtpSink m_server;
    QString m_serverAddress;

    QString logFile() const { return m_program.filePath("Postivo.txt"); }
    QString pdfPath(const QString& name = "R0001.pdf") const { return m_work.filePath(name); }

    static void store(const QString& name, const QString& value) {
        RegistryStore().writeString("\\SOFTWARE\\Korvane\\Lumexa\\Mail", name, value);
    }

    // An empty host or sender is stored as an empty text, which is how the "no server" and "no
    // sender" rows leave a setting blank.
    void storeSettings(const QString& host, const QString& from, const QString& cc) {
        store("Host_TEXT", host);
        store("From_TEXT", from);
        store("CC_TEXT", cc);
    }

    // Returns the exit status, or -1 when the program did not start, crashed or ran longer than
    // two minutes. Tests that expect a refusal therefore ask for a status above 0. The default
    // environment is read at each call, so it includes the XDG_CONFIG_HOME that init has set.
    int runPostivo(const QStringList& args,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess postivo;
        postivo.setProcessEnvironment(environment);
        postivo.setProgram(m_program.filePath("postivo"));
        postivo.setArguments(args);
        postivo.start();
        if (!postivo.waitForFinished(120000) || postivo.exitStatus() != QProcess::NormalExit)
            return -1;
        return postivo.exitCode();
    }

    // Reads the folder afresh at each call, so a later call sees mails that came in meanwhile. The
    // order is that of the file names, where 10.json comes before 2.json; no test here relies on
    // which of two mails came first.
    QList<QJsonObject> receivedMails() const {
        QList<QJsonObject> mails;
        for (const QString& name : QDir(m_received.path()).entryList({"*.json"}, QDir::Files))
            mails.append(QJsonDocument::fromJson(readFile(m_received.filePath(name))).object());
        return mails;
    }

    // Only CR LF ends a line here; a bare line feed stays inside its line. No log file gives an
    // empty list.
    QStringList logLines() const {
        return QString::fromLatin1(readFile(logFile())).split("\r\n", Qt::SkipEmptyParts);
    }

    // An address in the form the server writes to its JSON; a bare address has an empty name.
    static QJsonObject mailbox(const QString& name, const QString& address) {
        return {{"name", name}, {"address", address}};
    }

private Q_SLOTS:
    // Started for a job with its record, it mails once: started again for the same job (after an
    // interruption) it sends nothing; the message's identity comes from the job's token, so a
    // mail sent again after a stop in the middle of the dialogue is the same message; a job
    // finished meanwhile (no record left) gets no mail.
    void mailsOncePerJobRecord() {
        storeSettings(m_serverAddress, kSender, "");
        QVERIFY(writeFile(pdfPath(), samplePdf()));
        const QString record = m_work.filePath("job.mail");
        MailRecord::create(record);
        const QProcessEnvironment environment = mailEnvironment("0123456789abcdef", record);
        // Both runs must end with status 0: finding the mail already sent counts as success, and
        // the mail count below shows that the second run sent nothing.
        QCOMPARE(runPostivo({pdfPath(), kRecipient, "Factuur"}, environment), 0);
        QCOMPARE(runPostivo({pdfPath(), kRecipient, "Factuur"}, environment), 0);
        QCOMPARE(receivedMails().size(), 1);
        QCOMPARE(receivedMails().first()["message_id"].toString(),
                 "<job.0123456789abcdef.postivo@example.org>");
        QCOMPARE(MailRecord(record).state(), MailRecord::State::Sent);

        {
            // Puts the record back to the state of a run that stopped during the dialogue. The
            // block destroys this object before postivo is started on the same record.
            MailRecord cutShort(record);
            cutShort.set(MailRecord::State::Sending);
        }
        QCOMPARE(runPostivo({pdfPath(), kRecipient, "Factuur"}, environment), 0);
        // The server now holds two copies, since a record left at Sending is mailed again. Their
        // equal Message-IDs mark them as one message.
        QCOMPARE(receivedMails().size(), 2);
        QCOMPARE(receivedMails().last()["message_id"], receivedMails().first()["message_id"]);

        // Without its record the job counts as finished: status 0, still two mails, and the
        // program must not create the record again.
        QFile::remove(record);
        QCOMPARE(runPostivo({pdfPath(), kRecipient, "Factuur"}, environment), 0);
        QCOMPARE(receivedMails().size(), 2);
        QVERIFY(!QFileInfo::exists(record));
    }

    // Qt Test calls this once before the other tests, wherever it is declared. A QSKIP here skips
    // them all, with the server's reason as the message.
    void initTestCase() {
        QVERIFY(QFile::copy(POSTIVO, m_program.filePath("postivo")));
        if (const QString why = m_server.start(m_received.path(), kRefused); !why.isEmpty())
            QSKIP(qPrintable(why));
        m_serverAddress = m_server.address();
    }

    // Called by Qt Test before each test function and before each of its data rows. The
    // configuration directory is removed whole and made again under the same path, so no setting
    // of an earlier row survives.
    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        for (const QString& name : QDir(m_received.path()).entryList(QDir::Files))
            QFile::remove(m_received.filePath(name));
        QFile::remove(logFile());
    }

    // The first four columns go in; fromName and ccName are the display names expected back after
    // the server has decoded the headers.
    void mailsThePdf_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("pdfName");
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("ccName");

        QTest::newRow("bare addresses, no copy") << kSender << ""
                                                 << "Factuur 2024-001"
                                                 << "R0001.pdf"
                                                 << ""
                                                 << "";
        QTest::newRow("accented subject, sender name and file name") << "\"Dé Boekhouding\" <" + kSender + ">"
                                                                     << "archief@example.org"
                                                                     << "Factuur café"
                                                                     << "factuur café.pdf"
                                                                     << "Dé Boekhouding"
                                                                     << "";
        // Without the C++ escapes the sender reads "Boekhouding \"Noord\""<address>: backslashes
        // inside the quotes and no space before the bracket. The name must come back as
        // Boekhouding "Noord". The quotes in the file name need escaping in the attachment's
        // header as well.
        QTest::newRow("names in quotes with escapes") << "\"Boekhouding \\\"Noord\\\"\"<" + kSender + ">"
                                                      << "\"Archief\" <archief@example.org>"
                                                      << "Factuur"
                                                      << "R0001 \"kopie\".pdf"
                                                      << "Boekhouding \"Noord\""
                                                      << "Archief";
        // Eight times 18 characters, less the trimmed space, is 143: long enough for the header to
        // be folded over several lines, and the folds must not change the text.
        QTest::newRow("long plain subject")
            << kSender << "" << QString("Factuur nummer 42 ").repeated(8).trimmed() << "R0001.pdf"
            << ""
            << "";
        // Each repeat is 20 bytes of UTF-8, so the subject has 239 and does not fit in one encoded
        // word. It mixes characters of two, three and four bytes, so a split in the middle of one
        // would come back damaged.
        QTest::newRow("long subject of multibyte characters")
            << kSender << "" << QString("€uro größe 💶 ").repeated(12).trimmed() << "R0001.pdf"
            << ""
            << "";
        // Sent as it stands, this would be decoded by the receiver. It has to arrive as the
        // literal text.
        QTest::newRow("subject that looks encoded") << kSender << ""
                                                    << "=?UTF-8?B?SGFjaw==?="
                                                    << "R0001.pdf"
                                                    << ""
                                                    << "";
        QTest::newRow("empty subject") << kSender << ""
                                       << ""
                                       << "R0001.pdf"
                                       << ""
                                       << "";
    }

    void mailsThePdf() {
        QFETCH(QString, from);
        QFETCH(QString, cc);
        QFETCH(QString, subject);
        QFETCH(QString, pdfName);
        QFETCH(QString, fromName);
        QFETCH(QString, ccName);
        storeSettings(m_serverAddress, from, cc);
        const QByteArray pdf = samplePdf();
        QVERIFY(writeFile(pdfPath(pdfName), pdf));

        QCOMPARE(runPostivo({pdfPath(pdfName), kRecipient, subject}), 0);

        const QList<QJsonObject> mails = receivedMails();
        QCOMPARE(mails.size(), 1);
        const QJsonObject mail = mails.first();
        QCOMPARE(mail["defects"].toArray(), QJsonArray());
        QCOMPARE(mail["mail_from"].toString(), kSender);
        const QString ccAddress = cc.isEmpty() ? QString() : cc.section('<', -1).remove('>');
        QJsonArray recipients{kRecipient};
        if (!cc.isEmpty())
            recipients.append(ccAddress);
        // These are the envelope recipients, apart from the To and Cc headers checked below: a
        // copy address that stands only in the header would get no mail.
        QCOMPARE(mail["rcpt_tos"].toArray(), recipients);
        QCOMPARE(mail["from"].toArray(), QJsonArray{mailbox(fromName, kSender)});
        QCOMPARE(mail["to"].toArray(), QJsonArray{mailbox("", kRecipient)});
        // Without a copy the server's JSON must hold an explicit null. A missing key would be
        // undefined, which does not compare equal to QJsonValue().
        QCOMPARE(mail["cc"],
                 cc.isEmpty() ? QJsonValue() : QJsonValue(QJsonArray{mailbox(ccName, ccAddress)}));
        QCOMPARE(mail["subject"].toString(), subject);
        const QDateTime date = QDateTime::fromString(mail["date"].toString(), Qt::ISODate);
        QVERIFY2(qAbs(date.secsTo(QDateTime::currentDateTime())) < 3600, qPrintable(mail["date"].toString()));
        QVERIFY(mail["message_id"].toString().endsWith("@example.org>"));
        QCOMPARE(mail["type"].toString(), "multipart/mixed");
        const QJsonArray parts = mail["parts"].toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0]["type"].toString(), "text/plain");
        QCOMPARE(parts[1]["type"].toString(), "application/pdf");
        QCOMPARE(parts[1]["disposition"].toString(), "attachment");
        QCOMPARE(parts[1]["filename"].toString(), pdfName);
        // The server saves each decoded part as a file and names it in the JSON; comparing that
        // file with the original catches any byte changed on the way.
        QCOMPARE(readFile(m_received.filePath(parts[1]["file"].toString())), pdf);
        QVERIFY(QFile::exists(pdfPath(pdfName)));
        QVERIFY(!QFile::exists(logFile()));
    }

    // Every refusal and every failure: a non-zero status, one log line that says why, no mail
    // and the PDF left alone.
    void failsWithOneLogLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("logged");

        // Placeholders that the test replaces by the real path and server address. They also work
        // inside a longer text: "%pdf.ontbreekt" becomes the path of R0001.pdf with .ontbreekt
        // after it, a file that no test writes.
        const QString pdf = "%pdf";
        const QString server = "%server";
        QTest::newRow("two arguments") << QStringList{pdf, kRecipient} << server << kSender << ""
                                       << "Gebruik: postivo";
        QTest::newRow("four arguments")
            << QStringList{pdf, kRecipient, "Factuur", "extra"} << server << kSender << ""
            << "Gebruik: postivo";
        // Put into a header as it is, this text would end the To line and add a Bcc of its own.
        // The subject row below does the same with a bare line feed.
        QTest::newRow("recipient with a line break")
            << QStringList{pdf, kRecipient + "\r\nBcc: stil@example.org", "Factuur"} << server << kSender
            << ""
            << "Ontvanger bevat een regeleinde";
        QTest::newRow("subject with a line break")
            << QStringList{pdf, kRecipient, "Factuur\nBcc: stil@example.org"} << server << kSender << ""
            << "Onderwerp bevat een regeleinde";
        QTest::newRow("recipient that is no address")
            << QStringList{pdf, "klant at example.com", "Factuur"} << server << kSender << ""
            << "Ontvanger is geen geldig e-mailadres";
        QTest::newRow("two recipients")
            << QStringList{pdf, kRecipient + ",ander@example.com", "Factuur"} << server << kSender << ""
            << "Ontvanger is geen geldig e-mailadres";
        QTest::newRow("sender that is no address")
            << QStringList{pdf, kRecipient, "Factuur"} << server << "Boekhouding"
            << ""
            << "Mail|From is geen geldig e-mailadres";
        QTest::newRow("copy address that is no address")
            << QStringList{pdf, kRecipient, "Factuur"} << server << kSender << "archief"
            << "Mail|CC is geen geldig";
        QTest::newRow("no server") << QStringList{pdf, kRecipient, "Factuur"} << "" << kSender << ""
                                   << "Mailserver en FROM moeten ingevuld zijn !!";
        QTest::newRow("no sender") << QStringList{pdf, kRecipient, "Factuur"} << server << ""
                                   << ""
                                   << "Mailserver en FROM moeten ingevuld zijn !!";
        // The refusal has to name the setting without repeating its value; the test looks for
        // "geheim" in the log line.
        QTest::newRow("server with a password")
            << QStringList{pdf, kRecipient, "Factuur"} << "gebruiker:geheim@127.0.0.1" << kSender << ""
            << "Mail|Host is geen geldige mailserver";
        QTest::newRow("missing PDF") << QStringList{pdf + ".ontbreekt", kRecipient, "Factuur"} << server
                                     << kSender << ""
                                     << "kan niet gelezen worden";
        QTest::newRow("missing PDF with a line break in its name")
            << QStringList{pdf + "\nontbreekt", kRecipient, "Factuur"} << server << kSender << ""
            << "kan niet gelezen worden";
        QTest::newRow("nothing listening") << QStringList{pdf, kRecipient, "Factuur"}
                                           << "127.0.0.1:" + QString::number(unusedPort()) << kSender << ""
                                           << "Verzenden via 127.0.0.1:";
        QTest::newRow("recipient refused") << QStringList{pdf, kRefused, "Factuur"} << server << kSender << ""
                                           << "550";
        // The main recipient is accepted here and only the copy refused. The mail must then reach
        // nobody, so the mail count stays 0.
        QTest::newRow("copy address refused")
            << QStringList{pdf, kRecipient, "Factuur"} << server << kSender << kRefused << "550";
    }

    void failsWithOneLogLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, host);
        QFETCH(QString, from);
        QFETCH(QString, cc);
        QFETCH(QString, logged);
        storeSettings(host.replace("%server", m_serverAddress), from, cc);
        const QByteArray pdf = samplePdf();
        QVERIFY(writeFile(pdfPath(), pdf));
        args.replaceInStrings("%pdf", pdfPath());

        const int status = runPostivo(args);
        // Above 0 and not just non-zero, because runPostivo gives -1 for a crash, a timeout or a
        // program that did not start.
        QVERIFY2(status > 0, qPrintable(QString::number(status)));

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(logged), qPrintable(lines.first()));
        QVERIFY(!lines.first().contains("geheim"));
        QCOMPARE(receivedMails().size(), 0);
        QCOMPARE(readFile(pdfPath()), pdf);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPostivo)
#include "test_postivo.moc"
