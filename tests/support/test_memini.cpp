/*
 * Tests the in-memory INI class first on parsed text alone, then on a round trip through a real
 * file, and last on a path that can't be written. Edits stay in memory until UpdateFile, which is
 * where the write error must appear.
 */
#include "support/exceptions.h"
#include "support/memini.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

class TestMemIni : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesAndMatchesWithoutCase() {
        MemIniFile ini;
        ini.SetText(
            QStringLiteral("; comment\n[Setup]\r\nImportPath = /jobs \r\nnoise line\n[kvx]\nCount=12\nBad=x\n"
                           "[KVX]\nOn=1\n"));
        // The space after "=" belongs to the value, but the one before the line end is dropped, as
        // is the space after the key.
        QCOMPARE(ini.ReadString(QStringLiteral("SETUP"), QStringLiteral("importpath"), QString()),
                 QStringLiteral(" /jobs"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("KVX"), QStringLiteral("count"), 0), 12);
        // "x" is no number, so the default 7 comes back.
        QCOMPARE(ini.ReadInteger(QStringLiteral("kvx"), QStringLiteral("Bad"), 7), 7);
        QVERIFY(ini.ReadBool(QStringLiteral("kvx"), QStringLiteral("On"), false));
        // "[KVX]" joins the earlier "[kvx]", which keeps its first spelling and gains On=1 at its
        // end.
        QCOMPARE(ini.ReadSections(), QStringList({QStringLiteral("Setup"), QStringLiteral("kvx")}));
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("kvx")),
                 QStringList({QStringLiteral("Count=12"), QStringLiteral("Bad=x"), QStringLiteral("On=1")}));
    }

    void writesBackAtomicallyInItsEncoding() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        {
            // The inner scope closes the file, so its bytes are on disk before the INI object
            // reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[S]\nName=Caf\xE9\n"); // ANSI, as Windows programs write it
        }
        MemIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("name"), QString()),
                 QStringLiteral("Caf\u00E9"));
        ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("\u00E9"));
        // Erasing an absent section must change nothing.
        ini.EraseSection(QStringLiteral("none"));
        ini.UpdateFile();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[S]\nName=Caf\xE9\nOther=\xE9\n"));
        // No temporary file may remain beside the target after the update.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.ini")});
    }

    void unwritableFileRaises() {
        MemIniFile ini(QStringLiteral("/nonexistent-folder/x.ini"));
        ini.WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        QVERIFY_THROWS_EXCEPTION(EFCreateError, ini.UpdateFile());
    }
};

QTEST_GUILESS_MAIN(TestMemIni)
#include "test_memini.moc"
