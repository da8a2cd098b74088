/*
 * Checks the ini functions by evaluating expressions and comparing the files on disk byte for byte
 * or in part. One ini is open at a time and stays open from one expression to the next: zrINIFILE
 * opens it, reads and writes work on it in memory, and zrINICLEAR writes it out and closes it. The
 * tests follow this order and also leave it, with nothing open, with a file that cannot be written
 * and with a second open that drops the changes.
 */
#include "zrfixture.h"

#include "support/formatsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so a comparison cannot
// mistake it for an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening for writing empties an existing file first. The bytes are flushed when `file` goes out
// of scope, so the next expression reads them all.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Doubles the quotes inside the text so that a path stays one string literal: O'x becomes 'O''x'.
// It works on a copy because replace() changes the string in place.
QString quoted(const QString& text) {
    return "'" + QString(text).replace("'", "''") + "'";
}

// The spaces around `value` are there to show trimming; Empty and Word are there for the number
// functions to fail on. writesOnlyOnClear() compares the file with exactly these bytes.
const QByteArray original = "[Sec]\nKey= value \nNum=2.5\nEmpty=\nWord=abc\n";

} // namespace

class TestZrIni : public QObject {
    Q_OBJECT

    ZrFixture zr;
    // All tests share this folder, so files made by one are still there for the next. Only
    // report.ini is written anew each time, by init().
    QTemporaryDir dir;
    QString iniPath;

    void expectNoMessages() { QCOMPARE(zr.takeMessages(), QStringList()); }

private Q_SLOTS:
    void init() {
        iniPath = dir.filePath("report.ini");
        writeAll(iniPath, original);
        zr.takeMessages();
    }

    // Leaves no ini open for the next case.
    void cleanup() { zr.value("zrINIFILE(" + quoted(dir.filePath("scratch.ini")) + ")"); }

    void reads_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("result");
        // Section and key are found whatever their case, and the spaces around the stored value
        // are cut off.
        QTest::newRow("string") << "zrINIREADSTRING('sec', 'KEY', 'd')" << QVariant("value");
        QTest::newRow("default trimmed")
            << "zrINIREADSTRING('Sec', 'Missing', '  dflt  ')" << QVariant("dflt");
        // A key that is there with nothing behind it gives empty text and not the default.
        // zrINIREADFLOAT differs: for the same key it takes the default.
        QTest::newRow("empty value") << "zrINIREADSTRING('Sec', 'Empty', 'd')" << QVariant("");
        QTest::newRow("missing section") << "zrINIREADSTRING('Other', 'Key')" << QVariant("");
        QTest::newRow("float") << "zrINIREADFLOAT('Sec', 'Num', 0)" << QVariant(2.5);
        QTest::newRow("float missing") << "zrINIREADFLOAT('Sec', 'Missing', 7)" << QVariant(7.0);
        QTest::newRow("float empty") << "zrINIREADFLOAT('Sec', 'Empty', 1.5)" << QVariant(1.5);
        // A stored value that is no number falls back to the default without a message; only a bad
        // default is an error.
        QTest::newRow("float no number") << "zrINIREADFLOAT('Sec', 'Word', 3)" << QVariant(3.0);
        QTest::newRow("float default as text") << "zrINIREADFLOAT('Sec', 'Missing', '4.5')" << QVariant(4.5);
    }

    void reads() {
        QFETCH(QString, expression);
        QFETCH(QVariant, result);
        QCOMPARE(zr.value("zrINIFILE(" + quoted(iniPath) + ")"), QVariant(qint64(0)));
        QCOMPARE(zr.value(expression), result);
        expectNoMessages();
    }

    // The default is checked even when it is not needed: Num holds a readable 2.5, yet the call
    // fails and returns 0.
    void floatDefaultMustBeANumber_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("word") << "zrINIREADFLOAT('Sec', 'Num', 'x')"
                              << "'x' is not a valid floating point value";
        QTest::newRow("missing") << "zrINIREADFLOAT('Sec', 'Num')"
                                 << "'' is not a valid floating point value";
    }

    void floatDefaultMustBeANumber() {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        QCOMPARE(zr.value(expression), QVariant(qint64(0)));
        QCOMPARE(zr.takeMessages(), QStringList{"Error in zrFRFunction : " + message});
    }

    // Unlike zrNUMBER, this accepts only the current separator: under a comma, 2.5 is no number
    // and the default 9 comes back.
    void floatUsesTheCurrentSeparator() {
        DecimalSeparatorScope comma(u',');
        writeAll(iniPath, "[S]\nComma=2,5\nPoint=2.5\n");
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        QCOMPARE(zr.value("zrINIREADFLOAT('S', 'Comma', 0)"), QVariant(2.5));
        QCOMPARE(zr.value("zrINIREADFLOAT('S', 'Point', 9)"), QVariant(9.0));
    }

    void writesOnlyOnClear() {
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        QCOMPARE(zr.value("zrINIWRITESTRING('New', 'Key', 'v1')"), QVariant(qint64(0)));
        // The other spelling of section and key hits the existing entry, which keeps its own: the
        // file later holds Key=changed.
        zr.value("zrINIWRITESTRING('sec', 'key', 'changed')");
        QCOMPARE(zr.text("zrINIREADSTRING('NEW', 'KEY')"), "v1");
        // The new values can be read back already, while the file is still untouched.
        QCOMPARE(readAll(iniPath), original);

        QCOMPARE(zr.value("zrINICLEAR()"), QVariant(qint64(0)));
        const QByteArray written = readAll(iniPath);
        QVERIFY2(written.contains("Key=changed") && written.contains("[New]\nKey=v1"), written.constData());
        QVERIFY(written.contains("Word=abc"));
        expectNoMessages();

        // Cleared: nothing is open any more.
        zr.value("zrINIREADSTRING('New', 'Key')");
        QCOMPARE(zr.takeMessages().size(), 1);
        // Clearing with nothing open does nothing and shows no message, unlike reading.
        QCOMPARE(zr.value("zrINICLEAR()"), QVariant(qint64(0)));
        expectNoMessages();
    }

    void reopeningDropsChanges() {
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        zr.value("zrINIWRITESTRING('Sec', 'Key', 'lost')");
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        QCOMPARE(zr.text("zrINIREADSTRING('Sec', 'Key')"), "value");
        // If the dropped value were still kept somewhere, this would write it; the file is opened
        // once more to see that it did not.
        zr.value("zrINICLEAR()");
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        QCOMPARE(zr.text("zrINIREADSTRING('Sec', 'Key')"), "value");
    }

    void newFileStartsEmpty() {
        const QString path = dir.filePath("new.ini");
        zr.value("zrINIFILE(" + quoted(path) + ")");
        QCOMPARE(zr.text("zrINIREADSTRING('S', 'K', 'none')"), "none");
        // Opening and reading do not create the file; only the clear below does.
        QVERIFY(!QFile::exists(path));
        zr.value("zrINIWRITESTRING('S', 'K', 'v')");
        zr.value("zrINICLEAR()");
        QCOMPARE(readAll(path), QByteArray("[S]\nK=v\n"));
        expectNoMessages();
    }

    void relativeNameIsInTheCurrentFolder() {
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        zr.value("zrINIFILE('relative.ini')");
        zr.value("zrINIWRITESTRING('S', 'K', 'v')");
        zr.value("zrINICLEAR()");
        // The current folder belongs to the whole process, so it goes back before the comparison,
        // which leaves the test when it fails.
        QDir::setCurrent(previous);
        QCOMPARE(readAll(dir.filePath("relative.ini")), QByteArray("[S]\nK=v\n"));
    }

    void unwritableFileKeepsTheIni() {
        const QString path = dir.filePath("no-such-folder/x.ini");
        zr.value("zrINIFILE(" + quoted(path) + ")");
        zr.value("zrINIWRITESTRING('S', 'K', 'kept')");
        QCOMPARE(zr.value("zrINICLEAR()"), QVariant(qint64(0)));
        const QStringList messages = zr.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Error in zrFRFunction : Cannot create file"),
                 qPrintable(messages.first()));
        // After a failed write the ini stays open with its changes, so nothing is lost and a later
        // clear could try again.
        QCOMPARE(zr.text("zrINIREADSTRING('S', 'K')"), "kept");
    }

    void folderIsNoIniFile() {
        zr.value("zrINIFILE(" + quoted(iniPath) + ")");
        zr.value("zrINIFILE(" + quoted(dir.path()) + ")");
        QCOMPARE(zr.takeMessages().size(), 1);
        // The ini open before stays open.
        QCOMPARE(zr.text("zrINIREADSTRING('Sec', 'Word')"), "abc");
    }

    void nothingOpen_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("read string") << "zrINIREADSTRING('S', 'K', 'd')";
        QTest::newRow("read float") << "zrINIREADFLOAT('S', 'K', 1)";
        QTest::newRow("write") << "zrINIWRITESTRING('S', 'K', 'v')";
    }

    void nothingOpen() {
        QFETCH(QString, expression);
        // cleanup() opened scratch.ini after the case before, so it has to be closed here for the
        // calls to find nothing open.
        zr.value("zrINICLEAR()");
        QCOMPARE(zr.value(expression), QVariant(qint64(0)));
        QCOMPARE(zr.takeMessages(), QStringList{"Error in zrFRFunction : no ini file is open (zrINIFILE)"});
    }
};

QTEST_GUILESS_MAIN(TestZrIni)
#include "test_zrini.moc"
