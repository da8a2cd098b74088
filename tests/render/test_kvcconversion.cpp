/*
 * Checks the conversion of KVC text to KVX, in which bracketed values become quoted ones with
 * character references, and then the file handling around it. convertKvcText is tested on bytes
 * alone. ConvertKvcJob is tested for the name it picks, for removing its source once the new file
 * exists, and for leaving the folder as it was when it fails.
 */
#include "render/kvcconversion.h"
#include "support/exceptions.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;
using namespace ordexa::render;

namespace {

QByteArray contentsOf(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns only from this helper; the calling test
// goes on.
void writeFile(const QString& fileName, const QByteArray& contents) {
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

class TestKvcConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsText_data() {
        QTest::addColumn<QByteArray>("kvc");
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QByteArray>("kvx");
        // Blanks at both ends of the line go. Within the value the ampersand becomes a reference
        // padded to three digits, &#038;.
        QTest::newRow("ampersand") << QByteArray("  a=[x & y] b  ") << false
                                   << QByteArray("a='x &#038; y' b\r\n");
        QTest::newRow("apostrophe") << QByteArray("[l'eau]") << false << QByteArray("'l&#039;eau'\r\n");
        QTest::newRow("empty value") << QByteArray("v=[]") << false << QByteArray("v=''\r\n");
        QTest::newRow("ansi letter") << QByteArray("[\xE9]") << false << QByteArray("'&#233;'\r\n");
        QTest::newRow("oem letter") << QByteArray("[\x82]") << true << QByteArray("'&#233;'\r\n");
        // Outside brackets an OEM letter is only recoded to its single ANSI byte, 82 to E9 hex;
        // inside them, as in the row above, it becomes a reference.
        QTest::newRow("oem plain text") << QByteArray("\x82=[a]") << true << QByteArray("\xE9='a'\r\n");
        QTest::newRow("plain specials kept")
            << QByteArray("<a b=\"&'\">") << false << QByteArray("<a b=\"&'\">\r\n");
        // A closing bracket with no open value is ordinary text and stays.
        QTest::newRow("close before open") << QByteArray("a]b[c]") << false << QByteArray("a]b'c'\r\n");
        // The first bracket opens the value; a second one before the close is part of it.
        QTest::newRow("open inside value") << QByteArray("[a[b]") << false << QByteArray("'a[b'\r\n");
        QTest::newRow("control in value") << QByteArray("[a\tb]") << false << QByteArray("'a&#009;b'\r\n");
        QTest::newRow("every line break")
            << QByteArray("a\rb\nc\r\nd") << false << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        // A line of blanks is trimmed to nothing but still written, so three lines in give three
        // lines out.
        QTest::newRow("empty and blank lines")
            << QByteArray("\r\n \t \r\nx\r\n") << false << QByteArray("\r\n\r\nx\r\n");
        QTest::newRow("empty file") << QByteArray() << false << QByteArray();
    }
    void convertsText() {
        QFETCH(QByteArray, kvc);
        QFETCH(bool, oem);
        QFETCH(QByteArray, kvx);
        QCOMPARE(convertKvcText(kvc, oem), kvx);
    }

    void namesTheKvxFile_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alone") << "R0001.kvc" << QStringList() << "R0001.KVX";
        QTest::newRow("cut at the first dot") << "R0001.a.kvc" << QStringList() << "R0001.KVX";
        QTest::newRow("beside its kvx") << "R0001.kvc" << QStringList{"R0001.KVX"} << "R0001_1.KVX";
        // Names are compared without case. On a case-sensitive file system R0001.KVX would still
        // be free, yet the job must move on to _1.
        QTest::newRow("beside a lower-case kvx") << "R0001.kvc" << QStringList{"r0001.kvx"} << "R0001_1.KVX";
        QTest::newRow("two taken") << "R0001.kvc" << QStringList{"R0001.KVX", "R0001_1.KVX"} << "R0001_2.KVX";
    }
    void namesTheKvxFile() {
        QFETCH(QString, job);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        for (const QString& name : existing)
            writeFile(folder.filePath(name), "taken");
        writeFile(folder.filePath(job), "a=[b]\n");
        QCOMPARE(ConvertKvcJob(folder.filePath(job), false), folder.filePath(expected));
        QCOMPARE(contentsOf(folder.filePath(expected)), QByteArray("a='b'\r\n"));
        QVERIFY(!QFile::exists(folder.filePath(job)));
        // Files that already held a name must keep their contents, which shows that the job
        // stepped aside and did not overwrite them.
        for (const QString& name : existing)
            QCOMPARE(contentsOf(folder.filePath(name)), QByteArray("taken"));
    }

    void failingLeavesTheFileAsItWas_data() {
        QTest::addColumn<QByteArray>("kvc");
        QTest::addColumn<QString>("message");
        QTest::newRow("unclosed bracket") << QByteArray("a=[b]\r\nc=[d\r\n") << "Line 2";
        QTest::newRow("value too long") << "v=[" + QByteArray(70000, 'x') + "]"
                                        << "";
    }
    void failingLeavesTheFileAsItWas() {
        QFETCH(QByteArray, kvc);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString job = folder.filePath("R0001.kvc");
        writeFile(job, kvc);
        try {
            ConvertKvcJob(job, true);
            // QFAIL records the failure and returns; it is no exception of the kind caught below,
            // so it cannot pass for the expected error.
            QFAIL("converted a file that cannot be converted");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        QCOMPARE(contentsOf(job), kvc);
        // The folder may hold only the source, so neither a finished nor a partial KVX file is
        // left.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"R0001.kvc"});
    }

    void missingFileFailsToOpen() {
        QTemporaryDir folder;
        QVERIFY_THROWS_EXCEPTION(EFOpenError, ConvertKvcJob(folder.filePath("R0001.kvc"), true));
    }
};

QTEST_GUILESS_MAIN(TestKvcConversion)
#include "test_kvcconversion.moc"
