/*
 * Checks the log formatter and the text file class beneath it against real files in one temporary
 * directory shared by the tests. Layout is tested on returned strings from a data table, while the
 * writing tests compare raw bytes on disk, so line ends and character encoding count too. Tests
 * that write must use different file names, because whatever an earlier test leaves in the
 * directory is still there for the next.
 */
#include "support/exceptions.h"
#include "support/formatsettings.h"
#include "support/log.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

namespace {
// Opens without text mode, so "\r\n" stays visible in comparisons. A file that can't be opened
// gives an empty array, just like an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The patterns with a date or time below depend
    // on these process-wide settings.
    void initTestCase() {
        // A Dutch regional format, as the log's readers know it.
        formatSettings().shortDateFormat = QStringLiteral("dd-MM-yyyy");
        formatSettings().longTimeFormat = QStringLiteral("HH:mm:ss");
    }

    void lineLayout_data() {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("date and time") << int(TToStore::Datum | TToStore::Tijd) << "V 3.20"
                                       << R"(^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d   V 3\.20 - msg$)";
        QTest::newRow("time only") << int(TToStore::Tijd) << "V 3.20"
                                   << R"(^\d\d:\d\d:\d\d   V 3\.20 - msg$)";
        // The three spaces after a stamp remain when the extra text is empty; with the one in " -
        // " that makes four.
        QTest::newRow("date only") << int(TToStore::Datum) << ""
                                   << R"(^\d\d-\d\d-\d{4}    - msg$)";
        QTest::newRow("no stamps, no extra text") << 0 << ""
                                                  << R"(^ - msg$)";
        QTest::newRow("no stamps") << 0 << "V 3.20"
                                   << R"(^V 3\.20 - msg$)";
    }

    void lineLayout() {
        QFETCH(int, what);
        QFETCH(QString, extra);
        QFETCH(QString, pattern);
        TzrLog log;
        log.SetWhatToStore(SToStore::fromInt(what));
        log.SetExtraText(extra);
        QVERIFY2(QRegularExpression(pattern).match(log.FormatLine(QStringLiteral("msg"))).hasMatch(),
                 qPrintable(log.FormatLine(QStringLiteral("msg"))));
    }

    void createsAppendsAndRecreates() {
        TzrLog log;
        log.SetFileName(path("Ordexa.txt"));
        log.SetExtraText(QStringLiteral("V 3.20"));
        log.AddException(Exception(QStringLiteral("Error creating /jobs/Layout")));
        QCOMPARE(contents(log.FileName()),
                 QByteArray("V 3.20 - Exception : Error creating /jobs/Layout\r\n"));
        QVERIFY(!log.IsOpen());
        // The log was closed after the first line, so this one reopens the file and appends.
        // U+00E9 must arrive as the single byte E9, not as two UTF-8 bytes.
        log.AddLine(QStringLiteral("caf\u00E9"));
        QCOMPARE(contents(log.FileName()),
                 QByteArray("V 3.20 - Exception : Error creating /jobs/Layout\r\nV 3.20 - caf\xE9\r\n"));
        // With the file gone, the same log object has to create it again, leaving just the new
        // line.
        QFile::remove(log.FileName());
        log.AddException(EConvertError(QStringLiteral("bad")));
        QCOMPARE(contents(log.FileName()), QByteArray("V 3.20 - EConvertError : bad\r\n"));
    }

    void fileNameChange() {
        TzrLog log;
        log.SetFileName(path("first.txt"));
        log.AddLine(QStringLiteral("one"));
        log.SetFileName(path("second.txt"));
        log.AddLine(QStringLiteral("two"));
        // A new log has no stamps and no extra text, so the line starts with the bare separator.
        QCOMPARE(contents(path("first.txt")), QByteArray(" - one\r\n"));
        QCOMPARE(contents(path("second.txt")), QByteArray(" - two\r\n"));
        log.SetFileName(path("second.txt"));
        QCOMPARE(log.FileName(), path("second.txt"));
    }

    void unwritableFileRaisesIoError() {
        TzrLog log;
        log.SetFileName(path("missing-folder/Ordexa.txt"));
        try {
            log.AddLine(QStringLiteral("lost"));
            // Reached only if AddLine returns normally; without it a missing exception would go
            // unnoticed.
            QFAIL("no error raised");
        } catch (const EInOutError& error) {
            QCOMPARE(error.errorCode(), 103);
            QCOMPARE(error.className(), QStringLiteral("EInOutError"));
        }
        QVERIFY(!log.IsOpen());
    }

    void textFileOperations() {
        TzrTextFile file;
        file.SetFileName(path("plain.txt"));
        // Appending doesn't create a missing file. OpenNew does, but leaves it closed, so a second
        // OpenAppend is needed before writing.
        QVERIFY(!file.OpenAppend());
        QVERIFY(file.LastIOResult() != 0);
        QVERIFY(file.OpenNew());
        QVERIFY(!file.IsOpen());
        QVERIFY(file.OpenAppend());
        QVERIFY(file.IsOpen());
        QVERIFY(file.WriteLine(QStringLiteral("a")));
        file.CloseFile();
        // Writing to a closed file throws instead of returning false, and "b" must not reach the
        // disk.
        QVERIFY_THROWS_EXCEPTION(EInOutError, file.WriteLine(QStringLiteral("b")));
        QCOMPARE(contents(path("plain.txt")), QByteArray("a\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "test_log.moc"
