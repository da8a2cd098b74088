/*
 * Sends whole jobs through the processor in PDF mode and checks what they leave on disk: the PDF,
 * the archived job, the job info and the journal's record. The tests share a pattern: build a
 * temporary folder tree, write a layout and a job file, process the job, then look at the folders
 * and at what the recording interaction collected. Where processing throws, the job file must
 * still be in the import folder, since that is what allows another attempt. Folders are blocked or
 * made unwritable after the layout and job are written, because the fixture needs them in working
 * order. A few tests call the archive and job-info functions directly.
 */
#include "jobfixture.h"
#include "render/completionjournal.h"
#include "render/jobfiles.h"
#include "render/kvxjob.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace jobfixture;
using namespace ordexa::render;

// The KVX job on its file side: PDF mode with its PDF, mail and viewer, the archive, the job
// info, and the jobs that must fail before they touch anything.
class TestKvxJobFiles : public QObject {
    Q_OBJECT

    static QList<std::pair<QString, QVariant>> invoiceJob(const QString& extraName = {},
                                                          const QVariant& extra = {}) {
        QList<std::pair<QString, QVariant>> fields{{"LayoutFile", "Factuur"}, {"Klant", "Jansen"}};
        // Without an extra name the job carries just the two fixed fields, so a call with no
        // arguments gives the plain job.
        if (!extraName.isEmpty())
            fields.append({extraName, extra});
        return fields;
    }

    // Puts a file where a folder is to be made.
    static bool blockFolder(const QString& path) { return QFile(path).open(QIODevice::WriteOnly); }

private Q_SLOTS:
    void pdfModePermanentWritesArchivesAndRecords() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        // The second dot tells the names apart: the PDF and the job info take the part before the
        // first dot, R0001, while the archive keeps the full R0001.x.kvx.
        const QString job = f.job("R0001.x.kvx", invoiceJob());
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.ProcessKvxJob(job, true, false, f.settings);
        QVERIFY(QFileInfo::exists(f.path("PDF/R0001.pdf")));
        // A permanent PDF is not opened, although this interaction says that documents can be
        // shown.
        QVERIFY(ui.opened.isEmpty());
        QVERIFY(!QFileInfo::exists(job));
        const QString archived = f.path("Archief/R0001.x.kvx");
        QVERIFY(QFileInfo::exists(archived));
        // The kept PDF is named, so a later process finds it beside the archived job.
        QCOMPARE(readAll(f.path("JobInfo/Factuur/R0001.json")),
                 QByteArray("{\"PDF\":\"R0001.pdf\" , \"KVX\" : \"") + archived.toUtf8() + "\"}\r\n");
        // The status shows the job's file name first and is emptied at the end, so no finished job
        // stays on display.
        QCOMPARE(ui.status.first(), "R0001.x.kvx");
        QCOMPARE(ui.status.last(), "");
        // The processor outlives the job, but the report it gives access to must not hold on to
        // the job's pages.
        QVERIFY(processor.report().pages().empty());
    }

    // The run mode's "PDF/A-2b voor het archief" makes the job's PDF an archive's; it is off
    // unless set.
    void pdfModeWritesPdfAWhenTheSettingsAskForIt_data() {
        QTest::addColumn<bool>("archival");
        QTest::newRow("set") << true;
        QTest::newRow("not set") << false;
    }

    void pdfModeWritesPdfAWhenTheSettingsAskForIt() {
        QFETCH(bool, archival);
        Folders f;
        f.settings.pdfPermanent = true;
        f.settings.pdfArchival = archival;
        f.layout("Factuur", {{"DataSource", "''"}});
        const QString job = f.job("R0002.kvx", invoiceJob());
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.ProcessKvxJob(job, true, false, f.settings);
        const QByteArray pdf = readAll(f.path("PDF/R0002.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        // Comparing with the setting checks both directions: the markers must be there when it is
        // on and absent when it is off. They are matched literally, so a change in the writer's
        // spacing or key order would break this too.
        QCOMPARE(pdf.contains("<pdfaid:part>2</pdfaid:part>"), archival);
        QCOMPARE(pdf.contains("/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1"), archival);
    }

    // Pages go into the PDF while later ones are still being laid out: a layout that fails on its
    // third page leaves no PDF (nor a part of one), and the job fails with its file kept.
    void pdfModeFailingLayoutLeavesNoPdf() {
        Folders f;
        f.settings.pdfPermanent = true;
        // The division is 1 div 2 on page one, 1 div 1 on page two and 1 div 0 on page three,
        // where it fails with two of the five pages still to come.
        f.layout("Factuur", {{"DataSource", "''"}, {"Fout", "1 div (3 - [PAGE#])"}}, 5);
        const QString job = f.job("R0009.kvx", invoiceJob());
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        QVERIFY_THROWS_EXCEPTION(ordexa::Exception, processor.ProcessKvxJob(job, true, false, f.settings));
        QVERIFY(QFileInfo::exists(job));
        // Checking for an empty folder, rather than for a missing R0009.pdf, also notices a
        // partial file left under another visible name.
        QVERIFY(QDir(f.path("PDF")).isEmpty());
        QVERIFY(QDir(f.path("Archief")).isEmpty());
    }

    // A PDF that cannot be written fails the job as a file that cannot be created, which the scan
    // tries again; nothing is archived.
    // What the layout reports while it is prepared goes into the job's log, once per problem,
    // however often it happened on the way.
    void layoutProblemsGoIntoTheLogOnce() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}}, 3);
        // The fixture's layouts hold a single memo, so the saved file is loaded again, given a
        // picture and written back under the same name.
        engine::Report layout;
        QVERIFY(layout.LoadFromFile(f.path("Layout/Factuur.KVF")));
        auto picture = std::make_unique<engine::PictureObject>();
        picture->setName("Logo");
        // These bytes are no image format, so reading the picture fails. It sits on the band that
        // is repeated for three pages, which gives the problem several chances to be reported.
        picture->setProperty("Picture", QByteArray("geen plaatje"));
        layout.pages().front()->bands().front()->addObject(std::move(picture));
        layout.SaveToFile(f.path("Layout/Factuur.KVF"));
        const QString job = f.job("R0011.kvx", invoiceJob());
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        QStringList log;
        processor.setWarningLog([&log](const QString& line) { log << line; });
        processor.ProcessKvxJob(job, true, false, f.settings);
        QVERIFY(QFileInfo::exists(f.path("PDF/R0011.pdf")));
        // Comparing the whole list proves that there is exactly one line. The PDF exists as well,
        // so an unreadable picture is a warning and does not fail the job.
        QCOMPARE(log, QStringList({"Warning: \"" + job + "\": Logo: the picture cannot be read"}));
    }

    void pdfModeUnwritablePdfKeepsTheJobFile() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}}, 3);
        // The folder has to go first, since a file cannot be opened for writing under the name of
        // a folder. A plain file in its place stops root too, whom permissions would not.
        QVERIFY(QDir(f.path("PDF")).removeRecursively() && blockFolder(f.path("PDF")));
        const QString job = f.job("R0010.kvx", invoiceJob());
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        QVERIFY_THROWS_EXCEPTION(ordexa::EFCreateError,
                                 processor.ProcessKvxJob(job, true, false, f.settings));
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(QDir(f.path("Archief")).isEmpty());
    }

    // The next job overwrites temp.pdf, so the job info names no PDF.
    void pdfModeTemporaryPdfIsOpened() {
        Folders f;
        f.layout("Factuur", {{"DataSource", "''"}});
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        // With a wait of zero the processor does not hold the test up after handing the PDF to the
        // viewer.
        processor.setViewerWait(0);
        processor.ProcessKvxJob(f.job("R0002.kvx", invoiceJob()), true, false, f.settings);
        QCOMPARE(ui.opened, QStringList{f.path("PDF/temp.pdf")});
        QVERIFY(QFileInfo::exists(f.path("PDF/temp.pdf")));
        // The job info adds ".pdf" to whatever name it is given, so an empty name is written as
        // ".pdf".
        QVERIFY(readAll(f.path("JobInfo/Factuur/R0002.json")).startsWith("{\"PDF\":\".pdf\" , "));
    }

    // Where nobody sees a viewer, temp.pdf would be overwritten unseen and the next job held up
    // for nothing: each PDF is kept under its job's name, named in its job info, never opened.
    void pdfModeWithoutDesktopKeepsEveryPdf() {
        Folders f;
        f.layout("Factuur", {{"DataSource", "''"}});
        RecordingInteraction ui;
        ui.desktop = false;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        // The viewer wait is not set to zero in this test, because the clock has to show that no
        // waiting takes place.
        QElapsedTimer clock;
        clock.start();
        for (const char* name : {"R0005", "R0006"})
            processor.ProcessKvxJob(f.job(QString(name) + ".kvx", invoiceJob()), true, false, f.settings);
        QVERIFY2(clock.elapsed() < 20000, "waited for a viewer");
        QVERIFY(ui.opened.isEmpty());
        QVERIFY(!QFileInfo::exists(f.path("PDF/temp.pdf")));
        // Both files are checked after both jobs have run, so a second PDF that replaced the first
        // would be noticed.
        for (const char* name : {"R0005", "R0006"}) {
            QVERIFY(QFileInfo::exists(f.path("PDF/%1.pdf").arg(name)));
            QVERIFY(readAll(f.path("JobInfo/Factuur/%1.json").arg(name))
                        .startsWith(QByteArray("{\"PDF\":\"") + name + ".pdf\" , "));
        }
    }

    void pdfModeMailGoesToTheMailProgramAsSeparateArguments() {
        Folders f;
        f.settings.mailHost = "smtp.example.org";
        f.settings.mailFrom = "ordexa@example.org";
        f.layout("Factuur", {{"DataSource", "''"}});
        const QString record = f.path("mail-arguments.txt");
        // The processor looks for a program of this name in the folder set with setProgramFolder;
        // a small script takes its place and records its arguments.
        const QString program = f.path("postivo");
        {
            // The block closes the script before it is run. That flushes its text to disk, and
            // Linux refuses to execute a file that is still open for writing.
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // Each argument gets a line of its own, so a subject split at its spaces would show up
            // as extra lines.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n");
        }
        QFile(program).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner |
                                      QFileDevice::WriteOwner);
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.setProgramFolder(f.root.path());
        // The blanks around the address must be gone by the time it reaches the program, whereas
        // the subject has to arrive unchanged, with its semicolon and $HOME not interpreted by a
        // shell.
        auto fields = invoiceJob("MailTo", " klant@example.org ");
        fields.append(std::pair<QString, QVariant>("MailSubject", "Uw factuur; rm -rf $HOME"));
        processor.ProcessKvxJob(f.job("R0003.kvx", fields), true, false, f.settings);
        QCOMPARE(readAll(record),
                 (f.path("PDF/temp.pdf") + "\nklant@example.org\nUw factuur; rm -rf $HOME\n").toUtf8());
        QVERIFY(ui.opened.isEmpty());
    }

    void mailWithoutServerFailsAfterThePdf() {
        Folders f;
        f.layout("Factuur", {{"DataSource", "''"}});
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        const QString job = f.job("R0004.kvx", invoiceJob("MailTo", "klant@example.org"));
        try {
            processor.ProcessKvxJob(job, true, false, f.settings);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), "Mailserver en FROM moeten ingevuld zijn !!");
        }
        // The mail settings are looked at after the PDF is written, so temp.pdf remains. The
        // closing steps are not reached: the job file stays and no job info is made.
        QVERIFY(QFileInfo::exists(f.path("PDF/temp.pdf")));
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(!QFileInfo::exists(f.path("JobInfo/Factuur/R0004.json")));
    }

    void jpgSetsTheImageOptionsForLaterJobsToo() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        QCOMPARE(processor.pdfOptions().imageFormat, ordexa::engine::PdfOptions::ImageFormat::Bmp);
        QCOMPARE(processor.pdfOptions().jpegQuality, 70);
        // Zero is accepted and stands for quality 100; the job after it shows that other values,
        // such as 40, are taken as they are.
        processor.ProcessKvxJob(f.job("A.kvx", invoiceJob("JPG", 0)), true, false, f.settings);
        QCOMPARE(processor.pdfOptions().jpegQuality, 100);
        processor.ProcessKvxJob(f.job("B.kvx", invoiceJob("JPG", 40)), true, false, f.settings);
        // This job has no JPG field and so changes nothing: the 40 and the JPEG format of the job
        // before it still hold, because the options belong to the processor and not to a job.
        processor.ProcessKvxJob(f.job("C.kvx", invoiceJob()), true, false, f.settings);
        QCOMPARE(processor.pdfOptions().jpegQuality, 40);
        QCOMPARE(processor.pdfOptions().imageFormat, ordexa::engine::PdfOptions::ImageFormat::Jpeg);
        // 101 is just past the upper end. The error must come before the options are touched, so
        // the quality is still 40 afterwards.
        const QString bad = f.job("D.kvx", invoiceJob("JPG", 101));
        QVERIFY_THROWS_EXCEPTION(ERangeError, processor.ProcessKvxJob(bad, true, false, f.settings));
        QVERIFY(QFileInfo::exists(bad));
        QCOMPARE(processor.pdfOptions().jpegQuality, 40);
    }

    void setUpFailuresLeaveTheJobFile_data() {
        QTest::addColumn<QString>("layoutFile");
        QTest::addColumn<QString>("archief");
        QTest::addColumn<QString>("message");
        QTest::newRow("layout missing") << "Onbekend"
                                        << ""
                                        << "Onbekend.KVF  niet gevonden - afdruk onderbroken";
        // This layout file exists but has no variables, so the job gets past finding the layout
        // and fails on its contents.
        QTest::newRow("no DataSource") << "Kaal"
                                       << ""
                                       << "Layout: Kaal variabele DataSource niet gevonden";
        // For the rows with a path that leads out of its folder, the expected text is just the
        // name of the field at fault.
        QTest::newRow("layout outside its folder") << "../Factuur"
                                                   << ""
                                                   << "LayoutFile";
        QTest::newRow("archive outside its folder") << "Factuur"
                                                    << "../../tmp"
                                                    << "Archief";
        QTest::newRow("absolute archive") << "Factuur"
                                          << "/tmp"
                                          << "Archief";
    }

    void setUpFailuresLeaveTheJobFile() {
        QFETCH(QString, layoutFile);
        QFETCH(QString, archief);
        QFETCH(QString, message);
        Folders f;
        f.layout("Factuur", {{"DataSource", "''"}});
        f.layout("Kaal", {});
        const QString job = f.job("R0005.kvx", {{"LayoutFile", layoutFile}, {"Archief", archief}});
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        try {
            processor.ProcessKvxJob(job, true, false, f.settings);
            QFAIL("no error");
        } catch (const Exception& error) {
            // Some rows give a full sentence and others a single word, so the message is searched
            // rather than compared as a whole.
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(QDir(f.path("PDF")).isEmpty());
        QVERIFY(QDir(f.path("Archief")).isEmpty());
        // These are the five folders the fixture made. A sixth entry would mean that the failed
        // job had created something beside them.
        QCOMPARE(QDir(f.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 5);
    }

    // A folder the job's output goes to that cannot take it: the job waits (a failure the scan
    // leaves for its next look) before anything is made, with a message naming the folder and
    // what is wrong, and its file is kept rather than deleted.
    void outputFolderTroubleMakesTheJobWait_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("trouble"); // -1: a file where the folder is to be made
        QTest::addColumn<QString>("message");
        const int full = int(TroubledFolder::Trouble::Full);
        const int notWritable = int(TroubledFolder::Trouble::NotWritable);
        // The file stands in place of "2024", one level above the folder named in the message:
        // "maart" cannot be made below something that is not a folder.
        QTest::newRow("archive sub-folder cannot be made")
            << "Archief/2024" << -1 << "Archive folder cannot be made (%1/Archief/2024/maart)";
        // The expected text stops at the colon; the comparison by its start leaves open what
        // follows.
        QTest::newRow("archive not writable")
            << "Archief/2024/maart" << notWritable << "Archive folder not writable (%1/Archief/2024/maart: ";
        QTest::newRow("PDF folder full") << "PDF" << full << "PDF folder full (%1/PDF)";
        // Room for a block, not for the PDF.
        QTest::newRow("PDF folder nearly full")
            << "PDF" << int(TroubledFolder::Trouble::NearlyFull) << "PDF folder full (%1/PDF)";
        QTest::newRow("PDF folder not writable")
            << "PDF" << notWritable << "PDF folder not writable (%1/PDF: ";
        QTest::newRow("job-info folder cannot be made")
            << "JobInfo/Factuur" << -1 << "Job-info folder cannot be made (%1/JobInfo/Factuur/)";
        QTest::newRow("job-info folder full")
            << "JobInfo" << full << "Job-info folder full (%1/JobInfo/Factuur/)";
        // Archiving takes the job file out of the import folder, which needs write permission
        // there, so this folder counts as one of those the job changes.
        QTest::newRow("import folder not writable")
            << "import" << notWritable << "Import folder not writable (%1/import: ";
    }

    void outputFolderTroubleMakesTheJobWait() {
        QFETCH(QString, folder);
        QFETCH(int, trouble);
        QFETCH(QString, message);
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}}, 400); // a PDF larger than a block
        // The whole path is made beforehand, because the row for an unwritable archive applies its
        // trouble to "maart" itself. The job names the same folder with a backslash.
        QDir().mkpath(f.path("Archief/2024/maart"));
        const QString job = f.job("R0007.kvx", invoiceJob("Archief", "2024\\maart"));
        if (trouble < 0)
            QVERIFY(QDir(f.path(folder)).removeRecursively() && blockFolder(f.path(folder)));
        // A TroubledFolder can be neither copied nor moved, so make_optional builds it in place.
        // It is declared after the folders and is therefore destroyed before them: the mount is
        // gone and the permission restored by the time the temporary tree is deleted.
        const std::optional<TroubledFolder> troubled =
            trouble < 0
                ? std::nullopt
                : std::make_optional<TroubledFolder>(f.path(folder), TroubledFolder::Trouble(trouble));
        // A container or an ordinary user may not be allowed to mount, in which case the row is
        // skipped rather than failed.
        if (troubled && !troubled->made)
            QSKIP("this process can neither mount a small file system nor take a write permission away");
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        try {
            processor.ProcessKvxJob(job, true, false, f.settings);
            QFAIL("no error");
        } catch (const EFCreateError& error) {
            QVERIFY2(error.message().startsWith(message.arg(f.root.path())), qPrintable(error.message()));
        }
        QVERIFY(QFileInfo::exists(job));
        // This holds for the archive and job-info rows too, so trouble in a folder that is used
        // late must be found before the PDF is made.
        QVERIFY(!QFileInfo::exists(f.path("PDF/R0007.pdf")));
        QVERIFY(!QFileInfo::exists(f.path("Archief/2024/maart/R0007.kvx")));
    }

    // The closing steps go through the journal, whose record is gone once they ran; a job-info
    // file that cannot be written is reported, and the job counts as done.
    void jobInfoThatCannotBeWrittenIsReported() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        // A folder now has the name of the job-info file, and the folder inside it keeps it from
        // being empty, so it can neither be written as a file nor be replaced by one.
        QVERIFY(QDir().mkpath(f.path("JobInfo/Factuur/R0008.json/taken")));
        const QString job = f.job("R0008.kvx", invoiceJob());
        // Declared before the processor that is given it, so the journal is still there for as
        // long as the processor exists.
        CompletionJournal journal(f.path("journal"));
        QStringList reported;
        journal.report = [&](const QString& line) { reported << line; };
        QList<ClosingStep> steps;
        journal.afterStep = [&](ClosingStep step) { steps << step; };
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.setJournal(journal);
        processor.ProcessKvxJob(job, true, false, f.settings);
        QVERIFY(QFileInfo::exists(f.path("Archief/R0008.kvx")));
        QCOMPARE(reported.size(), 1);
        QVERIFY2(reported.first().startsWith("The job info of \"" + job + "\" cannot be written"),
                 qPrintable(reported.first()));
        // The job-info step is passed although its file could not be written. Otherwise the record
        // would not be dropped and the job would not count as done.
        QCOMPARE(steps, (QList<ClosingStep>{ClosingStep::Recorded, ClosingStep::Archived,
                                            ClosingStep::JobInfoWritten, ClosingStep::Dropped}));
        QVERIFY(QDir(f.path("journal")).entryList(QDir::Files).isEmpty());
    }

    // Jobs one after another have their records in one file, which waits hidden between them: no
    // inode is made or freed for a record.
    void recordsOfJobsInARowShareOneFile() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        CompletionJournal journal(f.path("journal"));
        QStringList records;
        QList<ino_t> inodes;
        journal.afterStep = [&](ClosingStep step) {
            // Later steps would add the same record again, so just the first one is looked at,
            // when the record is visible under its own name.
            if (step != ClosingStep::Recorded)
                return;
            for (const QFileInfo& record : QDir(f.path("journal")).entryInfoList({"*.json"}, QDir::Files)) {
                struct stat st {};
                // A failing comparison leaves the lambda and not the test. Nothing is added to the
                // lists then, so the check on their size below fails as well and protects the
                // indexing after it.
                QCOMPARE(::stat(QFile::encodeName(record.filePath()).constData(), &st), 0);
                records << record.fileName();
                inodes << st.st_ino;
            }
        };
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.setJournal(journal);
        for (const QString name : {"R0010.kvx", "R0011.kvx"})
            processor.ProcessKvxJob(f.job(name, invoiceJob()), true, false, f.settings);
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0] != records[1]);
        // Different names with the same inode mean that one file was renamed and written again,
        // not deleted and created anew.
        QCOMPARE(inodes[0], inodes[1]);
        QVERIFY(QFileInfo::exists(f.path("JobInfo/Factuur/R0011.json")));
        QVERIFY(QDir(f.path("journal")).entryList(QDir::Files).isEmpty());
        // The plain listing above leaves hidden files out; with them included, the one waiting
        // file appears.
        QCOMPARE(QDir(f.path("journal")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void layoutNameMatchesWithoutCase() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        // The file is now all lower case and the job asks for upper case, so on a file system that
        // tells case apart no exact match exists.
        QFile::rename(f.path("Layout/Factuur.KVF"), f.path("Layout/factuur.kvf"));
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.ProcessKvxJob(f.job("R0006.kvx", {{"LayoutFile", "FACTUUR"}}), true, false, f.settings);
        QVERIFY(QFileInfo::exists(f.path("PDF/R0006.pdf")));
    }

    void archiveNames_data() {
        QTest::addColumn<QString>("archief");
        QTest::addColumn<bool>("archiveer");
        QTest::addColumn<bool>("blockOldCopy");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "" << true << false << "Archief/R0001.kvx";
        QTest::newRow("sub-folder trimmed") << " 2024 " << true << false << "Archief/2024/R0001.kvx";
        QTest::newRow("nested with backslash")
            << "2024\\maart" << true << false << "Archief/2024/maart/R0001.kvx";
        // A folder that is not empty takes the place of the old copy, so it cannot simply be
        // replaced and the new file gets "_1" before its extension.
        QTest::newRow("old copy that cannot go") << "" << true << true << "Archief/R0001_1.kvx";
        // No target means that the job file is removed without a copy being kept.
        QTest::newRow("deleted") << "" << false << false << "";
    }

    void archiveNames() {
        QFETCH(QString, archief);
        QFETCH(bool, archiveer);
        QFETCH(bool, blockOldCopy);
        QFETCH(QString, expected);
        Folders f;
        // The layout named here need not exist, because the job is not processed; the two archive
        // functions work on the file alone.
        const QString job = f.job("R0001.kvx", {{"LayoutFile", "X"}});
        if (blockOldCopy)
            QDir().mkpath(f.path("Archief/R0001.kvx/keep"));
        // archiveTarget chooses the name, "_1" included, and ArchiveJobFile then acts on it: it
        // moves the job there, or deletes it when the name is empty.
        const QString archived = archiveer ? archiveTarget(job, f.settings.archiefPath, archief) : QString();
        ArchiveJobFile(job, archived);
        QCOMPARE(archived, expected.isEmpty() ? QString() : f.path(expected));
        QVERIFY(!QFileInfo::exists(job));
        // Mere existence would not do, since a folder under the expected name would pass as well.
        if (!expected.isEmpty())
            QVERIFY(QFileInfo(archived).isFile());
    }

    // A job-info name longer than a file name may be is cut and given a tail of its own; a job
    // with a name that long goes through with its job info there.
    void longJobInfoNamesAreShortenedUniquely() {
        Folders f;
        f.settings.pdfPermanent = true;
        f.layout("Factuur", {{"DataSource", "''"}});
        // That is 10 + 240 + 1 bytes. With ".kvx" it makes 255, the longest name common Linux file
        // systems take, but with ".json" it would be 256, one too many.
        const QString base = QString("x").repeated(10) + QString("é").repeated(120) + "y"; // 251 bytes
        const QString shortened = jobInfoFile(f.settings.jobInfoPath, "Factuur", base);
        const QString name = QFileInfo(shortened).fileName();
        QCOMPARE(name.toUtf8().size(), 254); // a two-byte character is not cut in half
        QVERIFY(name.endsWith(".json") && base.startsWith(name.left(name.indexOf('~'))));
        // The same name must give the same result each time, or the job info could not be found
        // again later.
        QCOMPARE(jobInfoFile(f.settings.jobInfoPath, "Factuur", base), shortened);
        // The two names differ in their last character alone, which lies in the part that is cut
        // away, so the tail has to depend on the whole name.
        QVERIFY(jobInfoFile(f.settings.jobInfoPath, "Factuur", base.chopped(1) + 'z') != shortened);
        QCOMPARE(jobInfoFile(f.settings.jobInfoPath, "Factuur", "R0001"),
                 f.path("JobInfo/Factuur/R0001.json"));

        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.ProcessKvxJob(f.job(base + ".kvx", invoiceJob()), true, false, f.settings);
        // The shortening applies to the name of the job-info file; its contents still give the
        // archived job's name in full.
        QVERIFY(readAll(shortened).contains(base.toUtf8() + ".kvx"));
    }

    void jobInfoLineIsTheFixedFormatAndValidJson() {
        QCOMPARE(jobInfoLine("R0001", "/srv/archief/R0001.kvx"),
                 QByteArray("{\"PDF\":\"R0001.pdf\" , \"KVX\" : \"/srv/archief/R0001.kvx\"}\r\n"));
        // The quote, the backslash and the tab would each make the line invalid JSON if written as
        // they are, so reading it back tests the escaping.
        const QByteArray odd = jobInfoLine("a\"b", "C:\\x\ty");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(odd, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document["PDF"].toString(), "a\"b.pdf");
        QCOMPARE(document["KVX"].toString(), "C:\\x\ty");
    }
};

// The include below brings in the meta-object code for the class above, which is needed here
// because the class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestKvxJobFiles)
#include "test_kvxjobfiles.moc"
