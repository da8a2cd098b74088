#include "app/core/importscanner.h"
#include "shellfixture.h"
#include "support/log.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <optional>

using namespace shellfixture;

// The import scan: which files reach which handler in which order, and what a failure does.
class TestImportScanner : public QObject {
    Q_OBJECT

    struct Scan {
        DropFolder folder;
        MemorySettings settings;
        RecordingHandlers handlers;
        RecordingInteraction interaction;
        QTemporaryDir logFolder;
        TzrLog log;
        render::RunMode mode;
        // Declared after the settings, handlers, interaction and log it is given: members are
        // built in this order and destroyed in reverse, so those exist before the scanner and
        // outlive it.
        ImportScanner scanner;
        int aborts = 0;

        explicit Scan(render::RunMode runMode = render::RunMode::Forms)
            : mode(runMode), scanner(runMode, settings, handlers, interaction, log) {
            settings.folders[WorkFolder::Import] = folder.path();
            log.SetFileName(logFolder.filePath("Ordexa.txt"));
            scanner.abort = [this] { ++aborts; };
        }
        // A job under a name of bytes as they are, which need not be valid UTF-8.
        bool dropRawName(const QByteArray& name) {
            QFile file;
            if (!file.open(std::fopen((QFile::encodeName(folder.path()) + '/' + name).constData(), "w"),
                           QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                return false;
            return file.write("job") == 3;
        }
        QStringList logLines() const {
            QFile file(logFolder.filePath("Ordexa.txt"));
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts)
                       : QStringList();
        }
    };

private Q_SLOTS:
    // The order is by kind first (kvt, kvx, kvc, ini) and by name within a kind. Extensions match
    // in either case, as c.KVX and i.INI show. In pdf mode the kvt and ini files are not touched.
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
        // Dropped in an order that follows neither kind nor name, so the expected order has to
        // come from the scanner.
        for (const char* name : {"c.KVX", "i.INI", "b.kvx", "k.kvc", "A.kvx", "t.kvt"})
            scan.folder.drop(name);
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, handed);
        for (const QString& name : left)
            QVERIFY(scan.folder.has(name));
        // A list of one empty text: the status was set exactly once, to blank.
        QCOMPARE(scan.interaction.status, QStringList{QString()});
        QVERIFY(!scan.scanner.busy);
    }

    void emptyFilesAndFoldersAreNeverTaken() {
        Scan scan;
        // Its name fits the kvx kind, its time lies ten seconds back and the settle time is 0, so
        // only the zero size can hold it back.
        scan.folder.drop("leeg.kvx", "");
        QDir(scan.folder.path()).mkdir("oud.kvx");
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        QVERIFY(scan.folder.has("leeg.kvx"));
    }

    // Without the kernel's word (a network folder) a file is taken once the scan has seen it
    // unchanged for the settle time; every change starts the wait again.
    void settleRuleWaitsForAFileToStayUnchanged() {
        Scan scan;
        scan.scanner.watchFolder = false;
        // In seconds. The scans fall at about 0, 400, 700 and 1100 ms and the file grows at 400
        // ms. At 700 ms it has been known for longer than 600 ms but unchanged for only 300, so it
        // must still wait; at 1100 ms it has been unchanged for 700 and is taken.
        scan.settings.setup.settleTime = 0.6;
        // The last argument leaves the modification time at now instead of ten seconds back.
        const QString file = scan.folder.drop("groei.kvx", "begin", false);
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        QCOMPARE(scan.scanner.waiting().size(), 1);
        QCOMPARE(scan.scanner.waiting().first().verdict, Readiness::Verdict::Settling);
        QTest::qWait(400);
        QFile more(file);
        QVERIFY(more.open(QIODevice::Append));
        more.write(" en meer");
        more.close();
        scan.scanner.scan();
        QTest::qWait(300);
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        QTest::qWait(400);
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx groei.kvx"});
        QVERIFY(scan.scanner.waiting().isEmpty());
    }

    // A writer that pauses with its file open is never taken early, however long the settle time
    // has passed; its close makes the file ready at once. A file that is not ready holds up none
    // of the files after it, which keep their order.
    void writerPausingMidFileIsWaitedFor() {
        Scan scan;
        scan.settings.setup.settleTime = 0.1;
        scan.scanner.scan(); // the folder is watched from here on
        QFile writer(scan.folder.root.filePath("a.kvx"));
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write("<xml>half");
        // Puts the first half on disk, so the file is not passed over merely for being empty.
        writer.flush();
        // c.kvx is dropped before b.kvx, so the order checked below cannot be the order of
        // arrival.
        scan.folder.drop("c.kvx");
        scan.folder.drop("b.kvx");
        QElapsedTimer paused;
        paused.start();
        // Three seconds is thirty times the settle time, so a rule that looked at age alone would
        // have taken a.kvx during this loop.
        while (paused.elapsed() < 3000) {
            scan.scanner.scan();
            QTest::qWait(250);
        }
        QCOMPARE(scan.handlers.handed, (QStringList{"kvx b.kvx", "kvx c.kvx"}));
        QCOMPARE(scan.scanner.waiting().size(), 1);
        QCOMPARE(scan.scanner.waiting().first().name, "a.kvx");
        QCOMPARE(scan.scanner.waiting().first().verdict, Readiness::Verdict::Writing);
        writer.write(" and the rest</xml>");
        writer.close();
        // One scan directly after the close has to be enough, with no pause for the settle time.
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.last(), "kvx a.kvx");
        QVERIFY(scan.scanner.waiting().isEmpty());
    }

    // A KVX job whose writer closes it between chunks: its XML ends before the root element
    // closes, so while it changed recently it waits instead of failing, and holds up nothing.
    // One that stays cut short fails in the end.
    void jobWithUnfinishedXmlWaitsWhileItChanges() {
        Scan scan;
        scan.settings.errorsShown = false;
        const QString file = scan.folder.drop("a.kvx", "<xml><rs:data>", false);
        scan.folder.drop("b.kvx");
        scan.handlers.failures["a.kvx"] = [&scan] {
            QFile job(scan.handlers.lastPath);
            job.open(QIODevice::ReadOnly);
            if (!job.readAll().endsWith("</xml>"))
                throw EDatabaseError("Premature end of document.");
        };
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, (QStringList{"kvx a.kvx", "kvx b.kvx"}));
        QVERIFY(scan.folder.has("a.kvx"));
        QCOMPARE(scan.scanner.waiting().first().verdict, Readiness::Verdict::Unfinished);
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.size(), 2); // unchanged: not handed over again
        QVERIFY(scan.logLines().isEmpty());

        QFile rest(file);
        QVERIFY(rest.open(QIODevice::Append));
        rest.write("<z:row/></rs:data></xml>");
        rest.close();
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.last(), "kvx a.kvx");
        QVERIFY(!scan.folder.has("a.kvx"));

        scan.folder.drop("kapot.kvx", "<xml><rs:data>", false);
        scan.handlers.failures["kapot.kvx"] = [] { throw EDatabaseError("Premature end of document."); };
        QElapsedTimer waited;
        waited.start();
        while (!scan.folder.has("kapot.kvx.err") && waited.elapsed() < 5000) {
            scan.scanner.scan();
            QTest::qWait(100);
        }
        QVERIFY(scan.folder.has("kapot.kvx.err"));
        QVERIFY(waited.elapsed() >= 500);
        QCOMPARE(scan.logLines().size(), 1);
    }

    // A failure of a kind that leaves the job in place (a folder full, a printer that refuses
    // it) makes it wait, without a box: one log line when it starts to wait and whenever the
    // reason changes, one when it went through; it is taken again at the very next scan, and the
    // files after it wait for that scan.
    void ignoredKindsMakeTheJobWait_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"EFOpenError", "EInOutError", "EFCreateError", "EPrinter"})
            QTest::newRow(kind) << QString(kind);
    }

    void ignoredKindsMakeTheJobWait() {
        QFETCH(QString, kind);
        Scan scan;
        scan.folder.drop("a.kvx");
        scan.folder.drop("b.kvx");
        QString reason = "PDF folder full (/srv/PDF)";
        scan.handlers.failures["a.kvx"] = [kind, &reason] {
            if (kind == "EFOpenError")
                throw EFOpenError(reason);
            if (kind == "EInOutError")
                throw EInOutError(EInOutError::FileNotOpen, reason);
            if (kind == "EFCreateError")
                throw EFCreateError(reason);
            throw EPrinter(reason);
        };
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx a.kvx"});
        QVERIFY(scan.folder.has("a.kvx") && scan.folder.has("b.kvx"));
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY2(scan.logLines().last().endsWith("PDF folder full (/srv/PDF): \"a.kvx\" waits"),
                 qPrintable(scan.logLines().last()));
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.count("kvx a.kvx"), 2);
        QCOMPARE(scan.logLines().size(), 1);
        reason = "PDF folder not writable (/srv/PDF: Permission denied)";
        scan.scanner.scan();
        QCOMPARE(scan.logLines().size(), 2);
        scan.handlers.failures.remove("a.kvx");
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.mid(3), (QStringList{"kvx a.kvx", "kvx b.kvx"}));
        QCOMPARE(scan.logLines().size(), 3);
        QVERIFY2(scan.logLines().last().endsWith("\"a.kvx\" waited and has been taken now"),
                 qPrintable(scan.logLines().last()));
        QVERIFY(scan.interaction.failureBoxes.isEmpty());
    }

    // A file that another service takes between this one's listing and its turn is passed over
    // without a word: no failure, no log line, no box.
    void jobTakenElsewhereSinceTheListingIsPassedOverSilently_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("job") << QByteArray("b.kvx");
        QTest::newRow("name not valid UTF-8") << QByteArray("fact\xe9.kvx");
    }

    void jobTakenElsewhereSinceTheListingIsPassedOverSilently() {
        QFETCH(QByteArray, name);
        Scan scan;
        scan.folder.drop("a.kvx");
        const QByteArray other = QFile::encodeName(scan.folder.path()) + '/' + name;
        QFile file;
        QVERIFY(file.open(std::fopen(other.constData(), "w"), QIODevice::WriteOnly,
                          QFileDevice::AutoCloseHandle));
        file.write("job");
        file.close();
        scan.handlers.failures["a.kvx"] = [other] { QVERIFY(::unlink(other.constData()) == 0); };
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx a.kvx"});
        QCOMPARE(scan.logLines(), QStringList());
        QCOMPARE(scan.scanner.failures, 0);
        QVERIFY(scan.interaction.failureBoxes.isEmpty());
    }

    // A job whose name is not valid UTF-8 is taken under the name its bytes have in the ANSI
    // code page (else its escaped name), with one log line that names it escaped.
    void jobNamedInAnotherCharacterSetIsTaken_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("taken");
        QTest::newRow("ANSI name") << QByteArray("fact\xe9.kvx") << "fact\u00e9.kvx";
        QTest::newRow("ANSI name taken") << QByteArray("fact\xe9.kvx") << "fact%E9.kvx";
    }

    void jobNamedInAnotherCharacterSetIsTaken() {
        QFETCH(QByteArray, name);
        QFETCH(QString, taken);
        Scan scan;
        const QByteArray path = QFile::encodeName(scan.folder.path()) + '/' + name;
        QVERIFY(scan.dropRawName(name));
        if (taken.contains('%'))
            QDir(scan.folder.path()).mkdir("fact\u00e9.kvx"); // the name is in the way
        scan.scanner.scan();
        QVERIFY2(scan.handlers.handed.contains("kvx " + taken), qPrintable(scan.handlers.handed.join(',')));
        QVERIFY(!QFileInfo::exists(QFile::decodeName(path)));
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY2(scan.logLines().first().contains(
                     "\"fact%E9.kvx\" is not valid UTF-8; the file is taken as \"" + taken + '"'),
                 qPrintable(scan.logLines().first()));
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
        // Only the end is compared: the class name and the message, not what the log puts before
        // them.
        QVERIFY(scan.logLines().first().endsWith("Exception : Layout: X variabele DataSource niet gevonden"));
        QCOMPARE(scan.interaction.failureBoxes.size(), showErrors ? 1 : 0);
        QCOMPARE(scan.aborts, abort ? 1 : 0);
        QVERIFY(!scan.scanner.busy);
    }

    void failureBoxText_data() {
        QTest::addColumn<QString>("putAsideAs");
        QTest::addColumn<QString>("text");
        const QString head = "Fout: kapot\r\n\r\nbij het verwerken van het bestand:order.kvx\r\n";
        const QString tail = "Druk op Abort om Ordexa volledig te stoppen.";
        QTest::newRow(".err")
            << "order.kvx.err"
            << head +
                   "Dit bestand werd hernoemd naar: order.kvx.err   en wordt niet verder \r\n"
                   "verwerkt.\r\n" +
                   tail;
        QTest::newRow("errors folder")
            << "errors/order_1.kvx.err"
            << head +
                   "Dit bestand werd hernoemd naar: errors/order_1.kvx.err   en wordt niet verder \r\n"
                   "verwerkt.\r\n" +
                   tail;
        QTest::newRow("not put aside") << "" << head + tail;
    }

    void failureBoxText() {
        QFETCH(QString, putAsideAs);
        QFETCH(QString, text);
        QCOMPARE(ImportScanner::failureText("kapot", "order.kvx", putAsideAs), text);
    }

    // A job whose file is gone by the time it fails (done with by someone else meanwhile) is not
    // said to be renamed, neither in the log nor in the box, and no ".err" file appears.
    void failedJobWhoseFileIsGoneIsNotSaidToBeRenamed() {
        Scan scan;
        scan.folder.drop("J182.kvx");
        scan.handlers.failures["J182.kvx"] = [&scan] {
            QFile::remove(scan.handlers.lastPath);
            throw Exception("Cannot move the finished job file: Source file does not exist");
        };
        scan.scanner.scan();
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY2(
            scan.logLines().first().endsWith("Exception : Cannot move the finished job file: Source file "
                                             "does not exist"),
            qPrintable(scan.logLines().first()));
        QCOMPARE(scan.interaction.failureBoxes.size(), 1);
        QVERIFY2(!scan.interaction.failureBoxes.first().contains("hernoemd"),
                 qPrintable(scan.interaction.failureBoxes.first()));
        QVERIFY(QDir(scan.folder.path()).entryList({"*.err"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        QVERIFY(!scan.folder.has(ImportFolder::kErrorsFolder));
        QCOMPARE(scan.scanner.failures, 1);
    }

    // A failing file that cannot be renamed ".err" goes into the "errors" sub-folder, or, when
    // that fails too, is skipped until it changes: one log line says so, and the good job
    // behind it goes through.
    void failingFileThatCannotBeRenamedStallsNothing_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("where"); // empty: it stays where it is
        const QByteArray longName = QByteArray(251, 'l') + ".kvx";
        QTest::newRow("name taken") << QByteArray("a.kvx") << "errors/a.kvx.err";
        QTest::newRow("name too long") << longName << "errors/" + QString(QByteArray(247, 'l')) + ".kvx.err";
        QTest::newRow("no name free") << QByteArray("a.kvx") << "";
    }

    void failingFileThatCannotBeRenamedStallsNothing() {
        QFETCH(QByteArray, name);
        QFETCH(QString, where);
        Scan scan;
        const QByteArray path = QFile::encodeName(scan.folder.path()) + '/' + name;
        QVERIFY(scan.dropRawName(name));
        scan.folder.drop("b.kvx");
        if (QString(QTest::currentDataTag()) == "name taken")
            scan.folder.drop("a.kvx.err");
        scan.handlers.failures["a.kvx"] = [] { throw EConvertError("fout"); };
        scan.handlers.failures[QString::fromUtf8(name)] = [] { throw EConvertError("fout"); };
        if (where.isEmpty()) {
            QDir(scan.folder.path()).mkdir("a.kvx.err");
            scan.folder.drop(ImportFolder::kErrorsFolder); // a file where the folder would go
        }
        scan.scanner.scan();
        scan.scanner.scan();
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.contains("kvx b.kvx"));
        const QStringList lines = scan.logLines();
        if (where.isEmpty()) {
            QCOMPARE(scan.handlers.handed.count("kvx a.kvx"), 1); // not retried while unchanged
            QVERIFY(scan.folder.has("a.kvx"));
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.last().contains("fout - \"a.kvx\" cannot be renamed to \"a.kvx.err\" (") &&
                         lines.last().contains("it stays and is skipped until it changes"),
                     qPrintable(lines.last()));
        } else {
            QVERIFY2(QFileInfo::exists(scan.folder.root.filePath(where)), qPrintable(lines.join("\n")));
            QVERIFY(!QFileInfo::exists(QFile::decodeName(path)));
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.last().contains("it is moved to \"" + where + "\""), qPrintable(lines.last()));
        }
        // The box names the file's new name, and says nothing of a rename that did not happen.
        QCOMPARE(scan.interaction.failureBoxes.size(), 1);
        const QString box = scan.interaction.failureBoxes.first();
        QVERIFY2(where.isEmpty() ? !box.contains("hernoemd")
                                 : box.contains("hernoemd naar: " + where + "   "),
                 qPrintable(box));
        QCOMPARE(scan.scanner.failures, 1);
    }

    // An import folder the program may not write: no job can be taken out of it, so each waits
    // with one log line, and none is lost.
    void importFolderThatCannotBeWrittenMakesJobsWait() {
        Scan scan;
        scan.folder.drop("a.kvx");
        PermissionsEnforced enforced;
        QFile::setPermissions(scan.folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        scan.scanner.scan();
        scan.scanner.scan();
        QFile::setPermissions(scan.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(scan.handlers.handed.isEmpty());
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY2(scan.logLines().first().contains("Import folder not writable (") &&
                     scan.logLines().first().endsWith(": \"a.kvx\" waits"),
                 qPrintable(scan.logLines().first()));
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed, QStringList{"kvx a.kvx"});
    }

    // A file the program may not read is skipped with one log line and taken once it can be
    // read; the files after it do not wait for it.
    void unreadableFileIsSkippedUntilReadable() {
        Scan scan;
        const QString file = scan.folder.drop("a.kvx");
        scan.folder.drop("b.kvx");
        QFile::setPermissions(file, QFileDevice::Permissions());
        {
            // Needed when the test runs as root, which could otherwise read the file in spite of
            // its permissions. It covers just these two scans, the second of which must not log
            // again.
            const PermissionsEnforced enforced;
            scan.scanner.scan();
            scan.scanner.scan();
        }
        QCOMPARE(scan.handlers.handed, QStringList{"kvx b.kvx"});
        QCOMPARE(scan.logLines().size(), 1);
        QVERIFY(scan.logLines().first().contains("\"a.kvx\" cannot be read"));
        // Changes the permissions only; the contents stay as they were, and the next scan must
        // still notice.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        scan.scanner.scan();
        QCOMPARE(scan.handlers.handed.last(), "kvx a.kvx");
        QCOMPARE(scan.logLines().size(), 1);
    }

    void blankImportPathOrBusyDoesNothing() {
        Scan scan;
        scan.folder.drop("a.kvx");
        // Set by hand to look like a scan in progress. The call must return without doing
        // anything, so the test clears the flag itself.
        scan.scanner.busy = true;
        scan.scanner.scan();
        scan.scanner.busy = false;
        // Two spaces count as no path at all.
        scan.settings.folders[WorkFolder::Import] = "  ";
        scan.scanner.scan();
        QVERIFY(scan.handlers.handed.isEmpty());
        // Covers both calls: not even the blank status that an ordinary scan sets was given.
        QVERIFY(scan.interaction.status.isEmpty());
    }
};

// Gives the test a core application, which the waits need for their event loop, but no display.
QTEST_GUILESS_MAIN(TestImportScanner)
#include "test_importscanner.moc"
