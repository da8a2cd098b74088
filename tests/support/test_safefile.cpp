#include "support/exceptions.h"
#include "support/safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace ordexa;

namespace {

// The file's inode number; 0 when there is no such file.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Writes through a spare file give the name whole contents and make and free no inode: the spare
// becomes the file, an old file the spare, a retired file the spare again.
class TestSafeFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesThroughTheSpareAndRetiresIntoIt() {
        QTemporaryDir dir;
        const QString file = dir.filePath("record.json");
        const QString spare = dir.filePath(".spare");

        writeFileThroughSpare(file, spare, "first");
        QCOMPARE(readWholeFile(file), QByteArray("first"));
        QVERIFY(!QFile::exists(spare));
        const ino_t inode = inodeOf(file);

        retireAsSpare(file, spare);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(inodeOf(spare), inode);

        // The next record is the same inode, and a record written over takes the spare's place.
        writeFileThroughSpare(file, spare, "second");
        QCOMPARE(inodeOf(file), inode);
        writeFileThroughSpare(file, spare, "third, longer than the second");
        QCOMPARE(readWholeFile(file), QByteArray("third, longer than the second"));
        QCOMPARE(inodeOf(spare), inode);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // With a spare there already, a retired file is simply deleted.
        retireAsSpare(file, spare);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(inodeOf(spare), inode);
    }

    void failsAsTheAtomicWriteWhereTheSpareCannotServe() {
        QTemporaryDir dir;
        const QString missing = dir.filePath("gone/record.json");
        try {
            writeFileThroughSpare(missing, dir.filePath("gone/.spare"), "x");
            QFAIL("written into a folder that does not exist");
        } catch (const EFCreateError& error) {
            QVERIFY2(error.message().contains("does not exist"), qPrintable(error.message()));
        }
        // A link in the spare's place is left alone, and what it leads to untouched.
        const QString other = dir.filePath("other.txt");
        QFile out(other);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("keep") == 4);
        out.close();
        for (const bool hard : {false, true}) {
            const QString spare = dir.filePath(hard ? ".hard" : ".soft");
            QVERIFY(hard ? ::link(QFile::encodeName(other), QFile::encodeName(spare)) == 0
                         : QFile::link(other, spare));
            writeFileThroughSpare(dir.filePath("linked.json"), spare, "z");
            QCOMPARE(readWholeFile(dir.filePath("linked.json")), QByteArray("z"));
            QCOMPARE(readWholeFile(other), QByteArray("keep"));
        }
        // A spare elsewhere than the file (another file system, a folder of its own) still writes it.
        QVERIFY(QDir(dir.path()).mkpath("other"));
        writeFileThroughSpare(dir.filePath("record.json"), dir.filePath("other/missing/.spare"), "y");
        QCOMPARE(readWholeFile(dir.filePath("record.json")), QByteArray("y"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
