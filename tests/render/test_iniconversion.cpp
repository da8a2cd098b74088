/*
 * Feeds INI job texts to convertIniText and compares the bytes, then lets ConvertIniJob do the
 * same on real files. The conversion keeps what follows the first detail line, ends each line with
 * CR LF and strips filler from the end.
 */
#include "render/iniconversion.h"
#include "support/exceptions.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;
using namespace ordexa::render;

class TestIniConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsText_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("kvt");
        QTest::newRow("no detail line") << QByteArray("[HEADER]\r\nA=1\r\ntext\r\n") << QByteArray();
        // The marker is matched with its case, so lower-case "[detail]" counts as no detail line
        // and the result is empty.
        QTest::newRow("detail in lower case") << QByteArray("[detail]\r\ntext\r\n") << QByteArray();
        QTest::newRow("header dropped")
            << QByteArray("[HEADER]\nA=1\n[DETAIL]\none\n\ntwo\n") << QByteArray("one\r\n\r\ntwo\r\n");
        // The marker may stand anywhere in its line, and the whole line goes. A lone CR ends a
        // line too.
        QTest::newRow("detail within a line") << QByteArray("x [DETAIL] y\rone") << QByteArray("one\r\n");
        QTest::newRow("only the first detail line")
            << QByteArray("[DETAIL]\r\n[DETAIL]\r\nx") << QByteArray("[DETAIL]\r\nx\r\n");
        // Trailing blank lines and short tags go first, and only then does the form feed stand at
        // the end of "last", where it is removed.
        QTest::newRow("form feed, blank, tag") << QByteArray("[DETAIL]\r\nfirst\r\nlast\f\r\n   \r\n<12>\r\n")
                                               << QByteArray("first\r\nlast\r\n");
        QTest::newRow("closing tags and blanks")
            << QByteArray("[DETAIL]\nx\n </B> \n\n\t\n</I>") << QByteArray("x\r\n");
        // "<12>" alone has four characters and is dropped as filler; "<12>y" has five and counts
        // as text.
        QTest::newRow("five characters stay")
            << QByteArray("[DETAIL]\nx\n<12>y") << QByteArray("x\r\n<12>y\r\n");
        QTest::newRow("one form feed only") << QByteArray("[DETAIL]\nx\f\f") << QByteArray("x\f\r\n");
        QTest::newRow("nothing but filler") << QByteArray("[DETAIL]\n<12>\n\n") << QByteArray();
    }
    void convertsText() {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, kvt);
        QCOMPARE(convertIniText(ini), kvt);
    }

    void replacesTheIniFileByItsKvtFile() {
        QTemporaryDir folder;
        const QString ini = folder.filePath("job.ini");
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[DETAIL]\ntext\n");
        file.close();
        QFile old(ini + ".kvt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old contents are longer than the new ones, so a file that was not cut off first
        // would show leftovers.
        old.write("an older job");
        old.close();

        QCOMPARE(ConvertIniJob(ini), folder.filePath("job.ini.kvt"));
        QVERIFY(!QFile::exists(ini));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("text\r\n"));
    }

    void missingFileWritesNothing() {
        QTemporaryDir folder;
        QVERIFY_THROWS_EXCEPTION(EFOpenError, ConvertIniJob(folder.filePath("job.ini")));
        // A failed open must not leave an empty KVT file behind.
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIniConversion)
#include "test_iniconversion.moc"
