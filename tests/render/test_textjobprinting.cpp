/*
 * Prints small text jobs through a running CUPS server and checks what its spool received. A text
 * is written to a job file, TextJobPrinter sends it to a queue, and capturedJobs picks the job up
 * again under the name "Ordexa TXT"; poppler's tools then turn the spooled PDF into sheets, words
 * and font names for the tests to compare. The last test takes the same route from outside,
 * running the command-line tool as a process. The tests share one temporary folder, one job file
 * name and the settings, so the settings are reset before a test starts and new jobs are told from
 * older ones by counting.
 */
#include "../printing/cupsjobs.h"
#include "jobfixture.h"
#include "printing/cupsprintersystem.h"
#include "render/textjob.h"
#include "support/exceptions.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ordexa;
using namespace ordexa::render;

namespace {

struct Word {
    QString text;
    QRectF box; // points, from the page's top left
};

// One page element of pdftotext's output. A blank sheet is still a page there, so it shows up as
// an entry with an empty word list.
struct PrintedSheet {
    QSizeF size;
    QList<Word> words;

    // Finds the first word with exactly this text, so a test should look up words that occur once
    // on the sheet. A word that is not there ends the whole test program through qFatal, which
    // spares callers a check. The reference points into this sheet's list and lasts no longer than
    // the sheet.
    const Word& word(const QString& text) const {
        for (const Word& word : words)
            if (word.text == text)
                return word;
        qFatal("\"%s\" is not on the sheet", qPrintable(text));
    }
};

// Waits at most 30 seconds for the tool. A tool that does not start, hangs or returns an error
// only leaves a warning with its error output; the caller still gets whatever it wrote, so the
// failure surfaces in the checks on sheets or fonts.
QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << args << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// What reached the printer, read back from the spool with poppler's tools.
struct PrintedDocument {
    // Path of the spooled PDF. The tools open it when sheets() or fonts() is called, not earlier,
    // so it has to exist until then.
    QString file;

    // Turns the flat run of page and word elements into nested lists: a page element opens a
    // sheet, and the words after it go to the last sheet opened. Sheets and words keep the order
    // in which pdftotext lists them.
    QList<PrintedSheet> sheets() const {
        QXmlStreamReader xml(runTool("pdftotext", {"-bbox", file, "-"}));
        QList<PrintedSheet> sheets;
        // readNextStartElement() also returns false at a closing tag, for instance at the end of a
        // page, so only atEnd() tells that the document is finished. On such a closing tag the
        // last branch below reads one token further.
        while (xml.readNextStartElement() || !xml.atEnd()) {
            // Taken before the branches because readElementText() moves the reader past the word's
            // start tag, and the box is still to be built from that tag's attributes.
            const QXmlStreamAttributes a = xml.attributes();
            const auto number = [&a](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
            if (xml.name() == u"page" && xml.isStartElement())
                sheets.append({QSizeF(number("width"), number("height")), {}});
            else if (xml.name() == u"word" && xml.isStartElement())
                sheets.last().words.append(
                    {xml.readElementText(), QRectF(QPointF(number("xMin"), number("yMin")),
                                                   QPointF(number("xMax"), number("yMax")))});
            else
                xml.readNext();
        }
        return sheets;
    }

    // Skips the two heading lines of pdffonts and takes the first column of each row. An embedded
    // subset carries a prefix, which is cut off at the plus sign: "ABCDEF+LiberationMono-Bold"
    // becomes "LiberationMono-Bold". A name without a plus sign would come out empty.
    QStringList fonts() const {
        QStringList names;
        for (const QString& line : QString::fromUtf8(runTool("pdffonts", {file})).split('\n').mid(2))
            if (!line.isEmpty())
                names << line.section(' ', 0, 0).section('+', 1);
        return names;
    }
};

PrintedDocument documentOf(const CapturedJob& job) {
    return {job.documentFile()};
}

} // namespace

// Text jobs printed on the private cupsd, read back from the printed PDF.
class TestTextJobPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    SetupValues m_settings;

    // Overwrites the same R0001.kvt on each call, so a test can have one job file at a time. The
    // QFile closes on return, which puts the text on disk before the printer opens it. Failure is
    // fatal because the QtTest check macros cannot return a file name.
    QString jobFile(const QByteArray& text) {
        const QString fileName = m_folder.filePath("R0001.kvt");
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the job file");
        return fileName;
    }

    // Prints the text as a job file and returns the jobs it sent.
    QList<CapturedJob> print(const QByteArray& text, const TextPrintSwitches& switches) {
        // Jobs of earlier tests may still be in the spool. Counting them first and skipping that
        // many afterwards leaves the new ones, provided capturedJobs lists jobs from old to new.
        const qsizetype before = capturedJobs("Ordexa TXT").size();
        printing::CupsPrinterSystem printers;
        TextJobPrinter(printers, switches).PrintTextJob(jobFile(text), m_settings);
        return capturedJobs("Ordexa TXT").mid(before);
    }

    // For tests that look only at the page content: one-sided, on the printer set in m_settings.
    // Any number of jobs but one is fatal, so the sheets returned belong to this text.
    QList<PrintedSheet> printedSheets(const QByteArray& text, bool twoUp = false) {
        const QList<CapturedJob> jobs = print(text, FixedTextPrintSwitches(twoUp, false, false));
        if (jobs.size() != 1)
            qFatal("%d print jobs instead of one", int(jobs.size()));
        return documentOf(jobs.first()).sheets();
    }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, and a skip here skips that
    // test. Fresh settings keep a printer, pica size or code page chosen by one test from reaching
    // the next.
    void init() {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
        m_settings = SetupValues();
        m_settings.kvtPrinter = "Capture";
        m_settings.kvtIsOem = false;
    }

    // A form feed before any text leaves a blank first sheet, but one after the last text opens no
    // further sheet: two feeds in the second job give two sheets, not three.
    void formFeeds() {
        const QList<PrintedSheet> leading = printedSheets("\feen\r\n");
        QCOMPARE(leading.size(), 2);
        QVERIFY(leading[0].words.isEmpty());
        QCOMPARE(leading[1].words.first().text, "een");

        const QList<PrintedSheet> trailing = printedSheets("een\r\n\ftwee\r\n\f");
        QCOMPARE(trailing.size(), 2);
        QCOMPARE(trailing[1].words.first().text, "twee");
    }

    // A job of more sheets than wait for the writer at once: every one arrives, in order.
    void longJobPrintsEverySheet() {
        QByteArray text;
        for (int sheet = 1; sheet <= 70; ++sheet)
            text += "vel" + QByteArray::number(sheet) + "\r\n\f";
        const QList<PrintedSheet> sheets = printedSheets(text);
        QCOMPARE(sheets.size(), 70);
        for (int sheet = 1; sheet <= 70; ++sheet)
            QCOMPARE(sheets[sheet - 1].words.first().text, QString("vel%1").arg(sheet));
    }

    // Three pages fill two sheets on their side: "een" left and "twee" right at the same height,
    // then "drie" at the left of the second sheet, whose right half stays empty.
    void twoPagesPerSheet() {
        const QList<PrintedSheet> sheets = printedSheets("een\r\n\ftwee\r\n\fdrie\r\n", true);
        QCOMPARE(sheets.size(), 2);
        QVERIFY(sheets[0].size.width() > sheets[0].size.height());
        const double half = sheets[0].size.width() / 2;
        QVERIFY(sheets[0].word("een").box.right() < half);
        QVERIFY(sheets[0].word("twee").box.left() > half);
        QCOMPARE(sheets[0].word("twee").box.top(), sheets[0].word("een").box.top());
        QCOMPARE(sheets[1].word("drie").box.left(), sheets[0].word("een").box.left());
        QCOMPARE(sheets[1].words.size(), 1);
    }

    // Compares word heights as a measure of font size. "</12>" ends "<17>", so the number in a
    // closing tag need not match the opening one: "basis" is as high as "normaal", which has no
    // markup before it on its line.
    void pitches() {
        const PrintedSheet sheet = printedSheets("<15>vijftien</15>\r\n<17>zeventien</12>basis\r\nnormaal "
                                                 "<12>twaalf <20>twintig\r\n")
                                       .first();
        const auto height = [&sheet](const QString& text) { return sheet.word(text).box.height(); };
        // PDF coordinates carry rounding in their last digits.
        const auto same = [](double a, double b) { return qAbs(a - b) < 0.01; };
        QVERIFY(same(height("vijftien"), height("zeventien")));
        QVERIFY(same(height("basis"), height("normaal")));
        // The order of heights is twintig, zeventien, twaalf, normaal, from small to large; 15 and
        // 17 share one height.
        QVERIFY(height("zeventien") < height("normaal") * 0.6);
        QVERIFY(height("twaalf") < height("normaal") && height("twaalf") > height("zeventien"));
        QVERIFY(height("twintig") < height("zeventien"));
        // Runs of different pitch on one line share their bottom line.
        const auto bottom = [&sheet](const QString& text) { return sheet.word(text).box.bottom(); };
        QVERIFY(same(bottom("twaalf"), bottom("normaal")));
        QVERIFY(same(bottom("twintig"), bottom("normaal")));
        QVERIFY(same(bottom("zeventien"), bottom("basis")));
    }

    // A pica size of 0 prints at the default size instead of blank pages that delete the job.
    void picaSizeZeroPrintsAtTwelvePoints() {
        m_settings.picaSize = 12;
        const double twelve = printedSheets("tekst\r\n").first().word("tekst").box.height();
        m_settings.picaSize = 0;
        // The word has to be there at the height measured for 12, and the job file has to be gone.
        // The file check alone would also pass for a blank print.
        const PrintedSheet sheet = printedSheets("tekst\r\n").first();
        QCOMPARE(sheet.words.size(), 1);
        QVERIFY(qAbs(sheet.word("tekst").box.height() - twelve) < 0.01);
        QVERIFY(!QFile::exists(m_folder.filePath("R0001.kvt")));
    }

    // Only capital tags switch the style. The lower-case ones stay in the text, and without blanks
    // between them the whole string is read back as one word.
    void lowerCaseMarkupIsText() {
        QCOMPARE(printedSheets("<b>vet</b>\r\n").first().words.first().text, "<b>vet</b>");
    }

    // The last pair of tags is left open on purpose to combine both styles in "beide". The names
    // are sorted because the comparison depends on order, and pdffonts need not list them in the
    // order expected here.
    void boldAndItalicFaces() {
        const QList<CapturedJob> jobs = print("gewoon <B>vet</B> <I>schuin</I> <B><I>beide\r\n",
                                              FixedTextPrintSwitches(false, false, false));
        QStringList fonts = documentOf(jobs.first()).fonts();
        fonts.sort();
        QCOMPARE(fonts, QStringList({"LiberationMono", "LiberationMono-Bold", "LiberationMono-BoldItalic",
                                     "LiberationMono-Italic"}));
    }

    // Without OEM, bytes C9, CD and BB print as "-" and BA as "|". C9 is also the ANSI letter É,
    // and the second row pins down that the line character wins even next to a letter. E9 is not
    // replaced and prints as é; with OEM set, é is byte 82.
    void codePages_data() {
        QTest::addColumn<bool>("oem");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("ANSI box drawing") << false << QByteArray("A\xC9\xCD\xBB\xBA") << "A---|";
        QTest::newRow("ANSI letter on the table") << false << QByteArray("\xC9T\xC9") << "-T-";
        QTest::newRow("ANSI accents") << false << QByteArray("caf\xE9") << QString::fromUtf8("café");
        QTest::newRow("OEM accents") << true << QByteArray("caf\x82 \x8A") << QString::fromUtf8("café è");
    }

    void codePages() {
        QFETCH(bool, oem);
        QFETCH(QByteArray, text);
        QFETCH(QString, printed);
        m_settings.kvtIsOem = oem;
        const QList<PrintedSheet> sheets = printedSheets(text + "\r\n");
        QStringList words;
        // pdftotext splits at blanks, so "café è" comes back as two words and is joined again
        // before comparing.
        for (const Word& word : sheets.first().words)
            words << word.text;
        QCOMPARE(words.join(' '), printed);
    }

    // Bytes that print nothing still make a job: one sheet without words is sent, and the job file
    // is deleted as after any other print.
    void zeroBytesPrintOneBlankSheet() {
        const QList<PrintedSheet> sheets = printedSheets(QByteArray(5, '\0'));
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets[0].words.isEmpty());
        QVERIFY(!QFile::exists(m_folder.filePath("R0001.kvt")));
    }

    // The setting "trays" must find the queue "Trays", so case does not matter in printer names.
    // With both duplex switches on, the short edge is expected.
    void printerAndDuplex_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("sides");
        QTest::newRow("named, one-sided") << "trays" << false << false << "Trays"
                                          << "one-sided";
        QTest::newRow("long edge") << "Trays" << true << false << "Trays"
                                   << "two-sided-long-edge";
        QTest::newRow("short edge wins") << "Trays" << true << true << "Trays"
                                         << "two-sided-short-edge";
        QTest::newRow("unknown name: default printer") << "Nergens" << false << false << "Capture"
                                                       << "one-sided";
    }

    void printerAndDuplex() {
        QFETCH(QString, setting);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        QFETCH(QString, printer);
        QFETCH(QString, sides);
        m_settings.kvtPrinter = setting;
        const QList<CapturedJob> jobs =
            print("tekst\r\n", FixedTextPrintSwitches(false, vertical, horizontal));
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, printer);
        QCOMPARE(jobs[0].attributes.value("sides"), sides);
        QVERIFY(!QFile::exists(m_folder.filePath("R0001.kvt")));
    }

    void previousPrinterChosenAgain_data() {
        QTest::addColumn<QString>("textPrinter");
        QTest::newRow("after printing") << "Capture";
        QTest::newRow("after a refused job") << "Closed";
    }

    // Keeps its own printer system instead of calling print(), because the selection has to be
    // read from the same object after printing. Either outcome passes through one body: the
    // comparison in each branch fails the row that should have ended in the other. A refused job
    // must leave its file unchanged, byte for byte.
    void previousPrinterChosenAgain() {
        QFETCH(QString, textPrinter);
        m_settings.kvtPrinter = textPrinter;
        printing::CupsPrinterSystem printers;
        printers.setCurrentIndex(int(printers.printerNames().indexOf("Trays")));
        const QByteArray text = "tekst\r\n";
        const QString file = jobFile(text);
        const FixedTextPrintSwitches switches(false, false, false);
        try {
            TextJobPrinter(printers, switches).PrintTextJob(file, m_settings);
            QCOMPARE(textPrinter, "Capture");
            QVERIFY(!QFile::exists(file));
        } catch (const EPrinter&) {
            QCOMPARE(textPrinter, "Closed");
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), text);
        }
        QCOMPARE(printers.currentName(), "Trays");
    }

    void statusShowsTheFileWhilePrinting() {
        printing::CupsPrinterSystem printers;
        const FixedTextPrintSwitches switches(false, false, false);
        TextJobPrinter printer(printers, switches);
        QStringList shown;
        // The status gets the bare file name without its folder, then an empty text once printing
        // is over.
        printer.onStatus = [&shown](const QString& text) { shown << text; };
        printer.PrintTextJob(jobFile("x"), m_settings);
        QCOMPARE(shown, QStringList({"R0001.kvt", ""}));
    }

    // A job file that could not be deleted once printed would be printed again: in an import
    // folder that cannot be written the job waits, and nothing is printed.
    void importFolderNotWritablePrintsNothing() {
        // Written before the folder loses its write permission, since jobFile() itself needs to
        // write there.
        const QString file = jobFile("tekst\r\n");
        const qsizetype before = capturedJobs("Ordexa TXT").size();
        {
            const jobfixture::TroubledFolder folder(m_folder.path(),
                                                    jobfixture::TroubledFolder::Trouble::NotWritable);
            // Permission bits do not stop a process running as root, for example, and then there
            // is nothing to test.
            if (!folder.made)
                QSKIP("this process can take no write permission away");
            printing::CupsPrinterSystem printers;
            const FixedTextPrintSwitches switches(false, false, false);
            try {
                TextJobPrinter(printers, switches).PrintTextJob(file, m_settings);
                QFAIL("no error");
            } catch (const EFCreateError& error) {
                // Only the fixed start of the message and the folder are compared; what follows
                // the colon is the reason and may differ between systems.
                QVERIFY2(error.message().startsWith("Import folder not writable (" + m_folder.path() + ": "),
                         qPrintable(error.message()));
            }
        }
        QCOMPARE(capturedJobs("Ordexa TXT").size(), before);
        QVERIFY(QFile::exists(file));
    }

    // Exit status 0 means printed, 1 refused by the printer and 2 a wrong option. The job file
    // goes only with status 0.
    void toolPrintsAndDeletes_data() {
        QTest::addColumn<QString>("textPrinter");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        QTest::newRow("printed") << "Capture" << QStringList{"--two-up", "--duplex", "3"} << 0 << false;
        QTest::newRow("refused") << "Closed" << QStringList{} << 1 << true;
        QTest::newRow("bad duplex") << "Capture" << QStringList{"--duplex", "4"} << 2 << true;
    }

    void toolPrintsAndDeletes() {
        QFETCH(QString, textPrinter);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(bool, kept);
        QTemporaryDir config;
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Gives the tool a settings folder of its own, so the printer name stored by the first
        // call is read by the second and the user's settings stay untouched. The rest of the
        // environment is passed on, as the tool needs CUPS_SERVER to reach the private cupsd.
        environment.insert("XDG_CONFIG_HOME", config.path());
        tool.setProcessEnvironment(environment);
        const QString program = ORDEXA_BINARY_DIR "/bin/ordexa-tool";
        tool.start(program, {"settings", "set", "Setup", "printer_TEXT", textPrinter});
        QVERIFY(tool.waitForFinished(30000) && tool.exitCode() == 0);

        const qsizetype before = capturedJobs("Ordexa TXT").size();
        const QString file = jobFile("tekst\r\n");
        tool.start(program, QStringList{"print-text", file} + options);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), status);
        QCOMPARE(QFile::exists(file), kept);
        QCOMPARE(tool.readAllStandardError().isEmpty(), status == 0);
        const QList<CapturedJob> jobs = capturedJobs("Ordexa TXT").mid(before);
        // A failed call must not have sent anything, so the list is empty then and the duplex
        // check below applies to the printed row alone, where "--duplex 3" stands for the short
        // edge.
        QCOMPARE(jobs.size(), status == 0 ? 1 : 0);
        if (status == 0)
            QCOMPARE(jobs[0].attributes.value("sides"), "two-sided-short-edge");
    }
};

QTEST_GUILESS_MAIN(TestTextJobPrinting)
#include "test_textjobprinting.moc"
