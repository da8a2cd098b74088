#include "app/core/importscanner.h"
#include "shellfixture.h"
#include "support/log.h"

#include <QTest>

using namespace shellfixture;

// The import scan: which files reach which handler in which order, and what a failure does.
class TestImportScanner : public QObject {
    Q_OBJECT

    struct Scan {
        ImportFolder folder;
        MemorySettings settings;
        RecordingHandlers handlers;
        RecordingInteraction interaction;
        QTemporaryDir logFolder;
        TzrLog log;
        render::RunMode mode;
        ImportScanner scanner;
        int aborts = 0;

        explicit Scan(render::RunMode runMode = render::RunMode::Forms)
            : mode(runMode), scanner(runMode, settings, handlers, interaction, log) {
            settings.folders[WorkFolder::Import] = folder.path();
            log.SetFileName(logFolder.filePath("Ordexa.txt"));
            scanner.abort = [this] { ++aborts; };
        }
        QStringList logLines() const {
            QFile file(logFolder.filePath("Ordexa.txt"));
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts)
                       : QStringList();
        }
    };

private Q_SLOTS:
    void kindsInOrderPerRunMode_data() {
        QTest::addColumn<bool>("pdfMode");
        QTest::addColumn<QStringList>("handed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("forms") << false << QStringList{"kvt t.kvt", "kvx A.kvx", "kvx b.kvx",
                                                       "kvx c.KVX", "kvc k.kvc", "ini i.INI"}
                               << QStringList{};
        QTest::newRow("pdf") << true << QStringList{"kvx A.kvx", "kvx b.kvx", "kvx c.KVX", "kvc k.kvc"}
                             << QStringList{"t.kvt", "i.INI"};
    }

    void kindsInOrderPerRunMode() {
        QFETCH(bool, pdfMode);
        QFETCH(QStringList, handed);
        QFETCH(QStringList, left);
        Scan scan(pdfMode ? render::RunMode::Pdf : render::RunMode::Forms);
        for (const char* name : {"c.KVX", "i.INI", "b.kvx", "k.kvc", "A.kvx", "t.kvt"})
            scan.folder.drop(name);
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, handed);
        for (const QString& name : left)
            QVERIFY(scan.folder.has(name));
        QCOMPARE(scan.interaction.status, QStringList{QString()});
        QVERIFY(!scan.scanner.busy);
    }

    void emptyFilesAndFoldersAreNeverTaken() {
        Scan scan;
        scan.folder.drop("leeg.kvx", "");
        QDir(scan.folder.path()).mkdir("oud.kvx");
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        QVERIFY(scan.folder.has("leeg.kvx"));
    }

    // A file still being written waits until a scan finds it as the previous one did.
    void freshFileWaitsUntilItHasSettled() {
        Scan scan;
        scan.folder.drop("nieuw.kvx", "begin", false);
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx nieuw.kvx"});
    }

    void growingFileWaitsAgain() {
        Scan scan;
        const QString file = scan.folder.drop("groei.kvx", "begin", false);
        scan.scanner.scan();
        QFile more(file);
        QVERIFY(more.open(QIODevice::Append));
        more.write(" en meer");
        more.close();
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.size(), 1);
    }

    void ignoredKindsLeaveTheFileSilently_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"EFOpenError", "EInOutError", "EFCreateError", "EPrinter"})
            QTest::newRow(kind) << QString(kind);
    }

    void ignoredKindsLeaveTheFileSilently() {
        QFETCH(QString, kind);
        Scan scan;
        scan.folder.drop("a.kvx");
        scan.folder.drop("b.kvx");
        scan.handlers.failures["a.kvx"] = [kind] {
            if (kind == "EFOpenError")
                throw EFOpenError("open");
            if (kind == "EInOutError")
                throw EInOutError(EInOutError::FileNotOpen, "io");
            if (kind == "EFCreateError")
                throw EFCreateError("create");
            throw EPrinter("printer");
        };
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx a.kvx"});
        QVERIFY(scan.folder.has("a.kvx") && scan.folder.has("b.kvx"));
        QVERIFY(scan.logLines().isEmpty());
        QVERIFY(scan.interaction.failureBoxes.isEmpty());
    }

    void failureIsLoggedRenamedAndReported_data() {
        QTest::addColumn<bool>("showErrors");
        QTest::addColumn<bool>("abort");
        QTest::newRow("box, OK") << true << false;
        QTest::newRow("box, Abort") << true << true;
        QTest::newRow("no box") << false << false;
    }

    void failureIsLoggedRenamedAndReported() {
        QFETCH(bool, showErrors);
        QFETCH(bool, abort);
        Scan scan;
        scan.settings.errorsShown = showErrors;
        scan.interaction.answerAbort = abort;
        scan.folder.drop("order.kvx");
        scan.folder.drop("volgende.kvx");
        scan.handlers.failures["order.kvx"] = [] {
            throw Exception("Layout: X variabele DataSource niet gevonden");
        };
        scan.scanner.scan();
        QVERIFY(scan.folder.has("order.kvx.err"));
        QVERIFY(!scan.folder.has("order.kvx"));
        QVERIFY(scan.folder.has("volgende.kvx")); // waits for the next scan
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY(scan.logLines().first().endsWith("Exception : Layout: X variabele DataSource niet gevonden"));
        QCOMPARE(scan.interaction.failureBoxes.size(), showErrors ? 1 : 0);
        QCOMPARE(scan.aborts, abort ? 1 : 0);
        QVERIFY(!scan.scanner.busy);
    }

    void failureBoxText() {
        QCOMPARE(ImportScanner::failureText("kapot", "order.kvx"),
                 QString("Fout: kapot\r\n\r\nbij het verwerken van het bestand:order.kvx\r\n"
                         "Dit bestand werd hernoemd naar: order.kvx.err   en wordt niet verder \r\n"
                         "verwerkt.\r\nDruk op Abort om Ordexa volledig te stoppen."));
    }

    // With the ".err" name taken the file cannot be put aside: it is tried and logged again.
    void failingFileWhoseErrNameIsTakenIsRetried() {
        Scan scan;
        scan.settings.errorsShown = false;
        scan.folder.drop("order.kvx");
        scan.folder.drop("order.kvx.err");
        scan.handlers.failures["order.kvx"] = [] { throw EConvertError("fout"); };
        scan.scanner.scan();
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.size(), 2);
        QCOMPARE(scan.logLines().size(), 2);
        QVERIFY(scan.folder.has("order.kvx"));
    }

    void blankImportPathOrBusyDoesNothing() {
        Scan scan;
        scan.folder.drop("a.kvx");
        scan.scanner.busy = true;
        scan.scanner.scan();
        scan.scanner.busy = false;
        scan.settings.folders[WorkFolder::Import] = "  ";
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        QVERIFY(scan.interaction.status.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportScanner)
#include "test_importscanner.moc"
