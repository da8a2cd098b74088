/*
 * Runs KVX jobs through KvxJobProcessor against a private CUPS server and checks what the printer
 * received, next to the PDF, the archive, the job file and the journal. Simple cases go through
 * runJob, which builds the folders, runs one job and gathers the results in an Outcome. Cases that
 * compare text use copiesAndPdf, and those that interrupt a job and take it again drive the
 * processor and its CompletionJournal step by step. The spool is shared by the tests and the job
 * file is R0001.kvx throughout, so the layout name in the job title is what tells one test's
 * copies from another's.
 */
#include "../printing/cupsjobs.h"
#include "../printing/forwardingprinters.h"
#include "jobfixture.h"
#include "printing/cupsprintersystem.h"
#include "printing/printjobtag.h"
#include "render/completionjournal.h"
#include "render/kvxjob.h"
#include "runtime/dataobjects/kvncomponents.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace jobfixture;
using namespace ordexa::render;

namespace {

// The real printers, but the answer to the hand-over of copy `lost` never comes, once: the print
// system took the copy, the handler hears a failure.
class AnswerLost : public ForwardingPrinters {
public:
    // With `lost` 0 the class only forwards: copies are numbered from 1, so no tag matches.
    AnswerLost(ordexa::printing::PrinterSystem& real, int lost) : ForwardingPrinters(real), m_lost(lost) {}

    void print(const ordexa::engine::PreparedReport& report,
               const ordexa::engine::PrintRequest& request) override {
        // The real hand-over comes first, so the copy is in the queue by the time the exception is
        // thrown. Throwing before it would be an ordinary failed copy, and the journal test for a
        // lost answer would count 2 printed copies instead of 3.
        real.print(report, request);
        const auto tag = ordexa::printing::copyTagOf(request.queueName);
        // The exchange runs only when the copy number matches, and it sets m_lost to 0 in the same
        // step. With m_lost 3, copies 1 and 2 pass, copy 3 throws once, and a later hand-over of
        // copy 3 would go through.
        if (tag && tag->copy == m_lost && std::exchange(m_lost, 0) > 0)
            throw ordexa::EPrinter("The print system's answer did not come");
    }

private:
    // The copy whose answer is still to be lost, counted from 1; 0 when there is none or it has
    // been lost already.
    int m_lost;
};

} // namespace

// Forms-mode KVX jobs printed on the private cupsd: what reached the printer per copy.
class TestKvxJobPrinting : public QObject {
    Q_OBJECT

    struct Outcome {
        // In the order capturedJobs gives them, which the tests read as copy order: index 0 is
        // copy 1.
        QList<CapturedJob> printed;
        int previews = 0;
        int duplicateQuestions = 0;
        bool jobFileLeft = false;
        bool archived = false;
        bool pdfMade = false;
        QByteArray pdf; // the job's own PDF
        QString waits;  // why the job waits, when it does
    };

    // Runs a job with `copies` copies on the Trays queue, unattended unless it comes from the
    // command line; unless `jobFields` says otherwise, "PDF" is 1.
    Outcome runJob(const QString& layout, const QList<std::pair<QString, QString>>& variables, int copies,
                   int pages = 1, QList<std::pair<QString, QVariant>> jobFields = {{"PDF", 1}},
                   bool nietAfdrukken = false, bool commandLine = false) {
        // The folders belong to this call, so whatever a test wants to know about them has to be
        // read into the Outcome before the return.
        Folders f;
        f.settings.printerDefault = "Trays";
        f.settings.nietAfdrukkenBijExportNaarPdf = nietAfdrukken;
        QList<std::pair<QString, QString>> all{{"DataSource", "''"}, {"Exemplaar", "0"}, {"Duplicaat", "''"}};
        all.append(variables);
        f.layout(layout, all, pages);
        // Prepending twice puts LayoutFile first, Exemplaren second and the caller's fields after
        // them. With the default that gives LayoutFile, Exemplaren, PDF.
        jobFields.prepend({"Exemplaren", copies});
        jobFields.prepend({"LayoutFile", layout});
        const QString job = f.job("R0001.kvx", jobFields);
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem printers;
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        // Answers the duplicate question with yes, so that a job from the command line goes on to
        // its preview. It must be set before the job runs.
        ui.duplicateAnswer = true;
        Outcome outcome;
        try {
            // The two flags are opposites here: a job is either unattended or from the command
            // line.
            processor.ProcessKvxJob(job, !commandLine, commandLine, f.settings);
        } catch (const ordexa::EPrinter& waiting) {
            // Only EPrinter, the sign that a job waits, becomes part of the Outcome. Other
            // exceptions leave runJob, and aMissingFileToEmbedPrintsNothing relies on that.
            outcome.waits = waiting.message();
        }
        outcome.printed = capturedJobs("Ordexa " + layout + " R0001.kvx");
        outcome.previews = ui.previews;
        outcome.duplicateQuestions = ui.duplicateQuestions;
        outcome.jobFileLeft = QFileInfo::exists(job);
        outcome.archived = QFileInfo::exists(f.path("Archief/R0001.kvx"));
        outcome.pdfMade = QFileInfo::exists(f.path("PDF/R0001.pdf"));
        outcome.pdf = readAll(f.path("PDF/R0001.pdf"));
        return outcome;
    }

    // Gives the printed copies alone, for a job with "PDF" 1. The reason a job waits is dropped
    // with the rest of the Outcome, so a copy that fails shows up here as a shorter list; callers
    // have to compare the whole list or its size.
    QList<CapturedJob> printJob(const QString& layout, const QList<std::pair<QString, QString>>& variables,
                                int copies, int pages = 1) {
        return runJob(layout, variables, copies, pages).printed;
    }

    // Runs an unattended job file on the Trays queue: the texts of its printed copies, then of
    // its PDF.
    static QStringList copiesAndPdf(const Folders& f, const QString& layout, const QString& job) {
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem printers;
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        // Nothing is caught here, so a job that waits or fails ends the calling test with its
        // exception.
        processor.ProcessKvxJob(job, true, false, f.settings);
        QStringList texts;
        for (const CapturedJob& printed : capturedJobs("Ordexa " + layout + " " + QFileInfo(job).fileName()))
            texts << printed.documentText();
        // The PDF's text comes last, after one text per copy: a job with 2 copies gives 3 entries,
        // and the PDF is at index 2.
        texts << pdfText(f.path("PDF/" + QFileInfo(job).baseName() + ".pdf"));
        return texts;
    }

    // A layout that reads the job's rows through its file object "Job", with the given bands.
    static QString jobLayout(const QString& bands, const QString& dataObjects = {}) {
        // The bands and data objects go into the XML as they are, so callers must pass well-formed
        // elements; memoBand makes the bands. The object "Job" gets no TableName, unlike the
        // further file object that the test with two data bands adds, and the bands reach its rows
        // as _Job.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">"
               "<variable name=\"DataSource\">''</variable><variable name=\"Exemplaar\">0</variable>"
               "<page class=\"DialogPage\" name=\"Gegevens\"><object class=\"TfrKVNFile\" name=\"Job\"/>" +
               dataObjects + "</page><page class=\"ReportPage\" name=\"Page1\">" + bands + "</page></layout>";
    }

    static QString memoBand(const QString& type, const QString& name, const QString& text,
                            const QString& attributes = {}) {
        // The text lands in a quoted XML attribute, and expressions such as [_Job."Klant"] hold
        // quotes themselves, which would end the attribute early. `attributes` is not escaped,
        // since it holds whole name="value" pairs; a caller with quotes inside a value writes
        // &quot; itself, as the group conditions do.
        QString escaped = text.toHtmlEscaped();
        return QString(
                   "<band type=\"%1\" name=\"%2\" Height=\"20\" %3><object class=\"Memo\" name=\"%2Tekst\" "
                   "Width=\"500\" Height=\"20\" Text=\"%4\"/></band>")
            .arg(type, name, attributes, escaped);
    }

    // Makes texts comparable whatever their spacing and page breaks: it splits at line and page
    // ends, drops blank lines and reduces runs of white space to one space. "Regel
    // FIRST\n\n\fRegel LAST" becomes "Regel FIRST", "Regel LAST".
    static QStringList lines(const QString& text) {
        QStringList result;
        for (const QString& line : text.split(QRegularExpression("[\n\f]")))
            if (!line.trimmed().isEmpty())
                result << line.simplified();
        return result;
    }

private Q_SLOTS:
    void initTestCase() { ordexa::dataobjects::TfrKVNComponents components; }

    // Qt Test calls this before each test function and each data row, so without the private
    // server the tests are skipped one by one and not reported as failures.
    void init() {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
    }

    void threeCopiesWithTheDuplicateMarkOnTheLaterOnes() {
        const Outcome outcome = runJob("Drie", {}, 3);
        const QList<CapturedJob>& jobs = outcome.printed;
        // QCOMPARE leaves the test when the count differs, so the indexing below never reaches
        // past the list.
        QCOMPARE(jobs.size(), 3);
        QVERIFY(jobs[0].documentText().contains("exemplaar 1"));
        QVERIFY(!jobs[0].documentText().contains("Duplicaat"));
        QVERIFY(jobs[1].documentText().contains("exemplaar 2 Duplicaat"));
        QVERIFY(jobs[2].documentText().contains("exemplaar 3 Duplicaat"));
        QVERIFY(outcome.archived && outcome.pdfMade && !outcome.jobFileLeft);
    }

    void traysPerCopy_data() {
        QTest::addColumn<QString>("bin3");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("slots");
        // Copy 1 takes Bin1 and copy 2 Bin2. Later copies stay with the last tray given: Lower
        // from copy 2 on without Bin3, Tray5 from copy 3 on with it. The fourth copy in the second
        // row shows that the third tray is repeated.
        QTest::newRow("two-tray rule") << "" << 3 << QStringList{"Upper", "Lower", "Lower"};
        QTest::newRow("three-tray rule") << "256" << 4 << QStringList{"Upper", "Lower", "Tray5", "Tray5"};
    }

    void traysPerCopy() {
        QFETCH(QString, bin3);
        QFETCH(int, copies);
        QFETCH(QStringList, slots);
        QList<std::pair<QString, QString>> variables{{"Bin1", "1"}, {"Bin2", "2"}};
        // Without a third tray the variable is left out of the layout altogether, not set to an
        // empty value.
        if (!bin3.isEmpty())
            variables.append({"Bin3", bin3});
        const QString layout = bin3.isEmpty() ? "Twee" : "Drieladen";
        const QList<CapturedJob> jobs = printJob(layout, variables, copies);
        QStringList printed;
        for (const CapturedJob& job : jobs)
            printed << job.attributes.value("InputSlot");
        QCOMPARE(printed, slots);
    }

    void lastCopiesInMonochrome() {
        // Both variables are set: three copies must give two in colour and then one in monochrome.
        const QList<CapturedJob> jobs = printJob("Kleur", {{"Color", "1"}, {"ColorMono", "1"}}, 3);
        QStringList modes;
        for (const CapturedJob& job : jobs)
            modes << job.attributes.value("print-color-mode");
        QCOMPARE(modes, QStringList({"color", "color", "monochrome"}));
    }

    void lastPageAfterEveryOtherPage() {
        // One copy of a report with 4 pages. Page 4 follows each of the pages 1, 2 and 3 and does
        // not come once more at the end, so the single print job holds six pages.
        const QList<CapturedJob> jobs = printJob("Laatste", {{"LaatstePagina", "1"}}, 1, 4);
        QCOMPARE(jobs.size(), 1);
        QStringList order;
        // Each page's text is cut down to its number: what follows "Pagina ", up to the next
        // space, without line ends.
        for (const QString& page : jobs[0].documentText().split('\f', Qt::SkipEmptyParts))
            order << page.section("Pagina ", 1).section(' ', 0, 0).trimmed();
        QCOMPARE(order, QStringList({"1", "4", "2", "4", "3", "4"}));
    }

    // Which copies reach the printer and whether the job still completes.
    void whatIsPrinted_data() {
        QTest::addColumn<QString>("layout");
        // A flat list, because a test column needs one registered type; whatIsPrinted turns it
        // back into pairs.
        QTest::addColumn<QVariantList>("fields"); // name, value pairs
        QTest::addColumn<bool>("nietAfdrukken");
        QTest::addColumn<int>("printed");
        QTest::addColumn<bool>("pdfMade");
        QTest::newRow("PDF job, printing on") << "Pdfaan" << QVariantList{"PDF", 1} << false << 2 << true;
        QTest::newRow("PDF job, not printed with its PDF")
            << "Pdfuit" << QVariantList{"PDF", 1} << true << 0 << true;
        // Without a PDF and without a preview no copy is printed either, yet the job still counts
        // as done and is archived. "PDF" 0 in the next row has the same result as leaving the
        // field out.
        QTest::newRow("no PDF and no preview") << "Geenpdf" << QVariantList{} << false << 0 << false;
        QTest::newRow("PDF other than 1") << "Pdfnul" << QVariantList{"PDF", 0} << false << 0 << false;
    }

    void whatIsPrinted() {
        QFETCH(QString, layout);
        QFETCH(QVariantList, fields);
        QFETCH(bool, nietAfdrukken);
        QFETCH(int, printed);
        QFETCH(bool, pdfMade);
        QList<std::pair<QString, QVariant>> jobFields;
        // Steps through the list two at a time: {"PDF", 1} gives one pair and an empty list none.
        // The result is passed to runJob even when empty, so that its default of "PDF" 1 does not
        // come in.
        for (int i = 0; i + 1 < fields.size(); i += 2)
            jobFields.append({fields[i].toString(), fields[i + 1]});
        const Outcome outcome = runJob(layout, {}, 2, 1, jobFields, nietAfdrukken);
        QCOMPARE(outcome.printed.size(), printed);
        QCOMPARE(outcome.pdfMade, pdfMade);
        QVERIFY(outcome.archived);
        QVERIFY(!outcome.jobFileLeft);
    }

    // The title reads the job's rows before the data band does. Both copies and the PDF start
    // at the first row, also when the page count takes a second pass, and differ in nothing but
    // the copy number.
    void everyCopyAndThePdfAreTheSameReport_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("footer");
        QTest::newRow("one pass") << "Klanten"
                                  << "";
        QTest::newRow("two passes") << "Klantenpaginas"
                                    << "Pagina [PAGE#] van [TOTALPAGES]";
    }

    void everyCopyAndThePdfAreTheSameReport() {
        QFETCH(QString, layout);
        QFETCH(QString, footer);
        Folders f;
        f.settings.printerDefault = "Trays";
        // The title prints Klant from whichever row the data stands at when the report starts. If
        // a copy or the PDF began where the previous run ended, the title would read LAST, or rows
        // would be absent from the data band.
        QString bands = memoBand("ReportTitle", "Titel", "Titel [_Job.\"Klant\"] exemplaar [Exemplaar]") +
                        memoBand("MasterData", "Regels", "Regel [_Job.\"Klant\"]", "DataSet=\"_Job\"");
        if (!footer.isEmpty())
            bands += memoBand("PageFooter", "Voet", footer);
        f.layoutFile(layout, jobLayout(bands));
        // The job file is its own data: the job fields are repeated in each of the three rows, and
        // Klant differs, so the order of the rows can be read from the output.
        const QString job =
            f.recordset("import/R0001.kvx", {"LayoutFile", "Exemplaren", "PDF", "Klant"},
                        {{layout, 2, 1, "FIRST"}, {layout, 2, 1, "SECOND"}, {layout, 2, 1, "LAST"}});
        const QStringList texts = copiesAndPdf(f, layout, job);
        QCOMPARE(texts.size(), 3);
        QStringList expected{"Titel FIRST exemplaar 1", "Regel FIRST", "Regel SECOND", "Regel LAST"};
        if (!footer.isEmpty())
            expected << "Pagina 1 van 1";
        QCOMPARE(lines(texts[0]), expected);
        // The PDF is compared before the expected title changes, so it must carry copy number 1,
        // as the first copy does.
        QCOMPARE(lines(texts[2]), expected);
        expected[0] = "Titel FIRST exemplaar 2";
        QCOMPARE(lines(texts[1]), expected);
    }

    // The shipped invoice heads every page 1 with the customer of the job's first row.
    void theInvoiceExampleHeadsEveryCopyWithTheFirstRow() {
        Folders f;
        f.settings.printerDefault = "Trays";
        QFile::copy(ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf", f.path("Layout/Voorbeeldfactuur.KVF"));
        // The layout gets a name of its own, which keeps these copies apart in the spool, and two
        // copies are asked for so that a second one can be compared. The replacement applies to
        // each row that holds this text.
        QString job = QString::fromUtf8(readAll(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"))
                          .replace("LayoutFile='Factuur' Exemplaren='1'",
                                   "LayoutFile='Voorbeeldfactuur' Exemplaren='2'");
        const QString first = "Klant='Bakkerij De Gouden Korrel'";
        // Finds the customer's second occurrence by searching from just past the start of the
        // first. All occurrences from there on are renamed, so only the first row keeps the
        // original customer, and a page headed by a later row would show "Later Klant". The
        // example must hold at least two such rows.
        const qsizetype second = job.indexOf(first, job.indexOf(first) + 1);
        job = job.left(second) + job.mid(second).replace(first, "Klant='Later Klant'");
        QFile file(f.path("import/R0001.kvx"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(job.toUtf8());
        // Closing writes out what is still buffered, before the processor opens the same file.
        file.close();
        const QStringList texts = copiesAndPdf(f, "Voorbeeldfactuur", file.fileName());
        QCOMPARE(texts.size(), 3);
        for (const QString& text : texts) {
            const QString firstPage = text.section('\f', 0, 0);
            QVERIFY2(firstPage.contains("Bakkerij De Gouden Korrel"), qPrintable(firstPage));
            QVERIFY(!firstPage.contains("Later Klant"));
            // The whole texts must be equal, so the second copy and the PDF may not differ from
            // the first copy on later pages either.
            QCOMPARE(text, texts.first());
        }
    }

    // Two master data bands on one page, each over its own data with its own groups.
    void twoDataBandsOnOnePagePrintWithTheirOwnGroups() {
        Folders f;
        f.settings.printerDefault = "Trays";
        // Lies outside the import folder and is plain data, not a job: the layout opens it through
        // the TableName of its second file object.
        const QString stock = f.recordset("Voorraad.kvx", {"Soort", "Artikel"},
                                          {{"pen", "balpen"}, {"pen", "vulpen"}, {"papier", "A4"}});
        // The order of the bands ties the groups to their data: each header stands before its own
        // master band and each footer after it. All of the first band's rows and groups come out
        // before the second starts, and COUNT() begins anew in each group: 2 and 1 customers, then
        // 2 and 1 articles.
        const QString bands =
            memoBand("GroupHeader", "Groepkop", "Groep [_Job.\"Groep\"]",
                     "Condition=\"[_Job.&quot;Groep&quot;]\"") +
            memoBand("MasterData", "Klanten", "Klant [_Job.\"Klant\"]", "DataSet=\"_Job\"") +
            memoBand("GroupFooter", "Groepvoet", "Einde groep [_Job.\"Groep\"]: [COUNT()] klanten") +
            memoBand("GroupHeader", "Soortkop", "Soort [_Voorraad.\"Soort\"]",
                     "Condition=\"[_Voorraad.&quot;Soort&quot;]\"") +
            memoBand("MasterData", "Artikelen", "Artikel [_Voorraad.\"Artikel\"]", "DataSet=\"_Voorraad\"") +
            memoBand("GroupFooter", "Soortvoet", "Einde soort [_Voorraad.\"Soort\"]: [COUNT()] artikelen");
        f.layoutFile("Tweedelig",
                     jobLayout(bands, "<object class=\"TfrKVNFile\" name=\"Voorraad\" TableName=\"" +
                                          stock.toHtmlEscaped() + "\"/>"));
        const QString job =
            f.recordset("import/R0001.kvx", {"LayoutFile", "Exemplaren", "PDF", "Groep", "Klant"},
                        {{"Tweedelig", 1, 1, "A", "FIRST"},
                         {"Tweedelig", 1, 1, "A", "SECOND"},
                         {"Tweedelig", 1, 1, "B", "LAST"}});
        const QStringList texts = copiesAndPdf(f, "Tweedelig", job);
        // One copy and the PDF.
        QCOMPARE(texts.size(), 2);
        const QStringList expected{"Groep A",
                                   "Klant FIRST",
                                   "Klant SECOND",
                                   "Einde groep A: 2 klanten",
                                   "Groep B",
                                   "Klant LAST",
                                   "Einde groep B: 1 klanten",
                                   "Soort pen",
                                   "Artikel balpen",
                                   "Artikel vulpen",
                                   "Einde soort pen: 2 artikelen",
                                   "Soort papier",
                                   "Artikel A4",
                                   "Einde soort papier: 1 artikelen"};
        QCOMPARE(lines(texts[0]), expected);
        QCOMPARE(lines(texts[1]), expected);
    }

    void previewPerCopyInsteadOfPrinting() {
        // The preview takes the place of the printer for each copy, hence 2 previews for 2 copies.
        // The job still completes and is archived.
        const Outcome outcome = runJob("Voorbeeld", {}, 2, 1, {{"PDF", 1}, {"ShowPreview", 1}});
        QCOMPARE(outcome.previews, 2);
        QVERIFY(outcome.printed.isEmpty());
        QVERIFY(outcome.archived);
    }

    void commandLineJobAsksThenPreviewsOnce() {
        // The last argument makes it a command-line job. Three copies and "PDF" 1 are asked for,
        // yet there is one question and one preview, and the job file stays where it was.
        const Outcome outcome = runJob("Opdracht", {}, 3, 1, {{"PDF", 1}}, false, true);
        QCOMPARE(outcome.duplicateQuestions, 1);
        QCOMPARE(outcome.previews, 1);
        QVERIFY(outcome.printed.isEmpty());
        QVERIFY(outcome.jobFileLeft);
        QVERIFY(!outcome.archived && !outcome.pdfMade);
    }

    // A failing copy makes the job wait: what was printed stays printed, the job file stays for
    // the next scan, and neither the PDF nor the archive is made.
    void failureInTheThirdCopyLeavesTheJobFile() {
        // The expression fails at copy 3 alone: 1 div 2 and 1 div 1 work for copies 1 and 2, and
        // copy 3 divides by zero. Of the 4 copies asked for 2 are printed, so copy 4 is not tried
        // after the failure.
        const Outcome outcome = runJob("Derde", {{"Fout", "1 div (3 - [Exemplaar])"}}, 4);
        QCOMPARE(outcome.printed.size(), 2);
        QVERIFY2(outcome.waits.startsWith("Copy 3 of \"R0001.kvx\" was not printed: "),
                 qPrintable(outcome.waits));
        QVERIFY(outcome.jobFileLeft);
        QVERIFY(!outcome.archived);
        QVERIFY(!outcome.pdfMade);
    }

    // The files a job embeds go into its own PDF only; the copies' print data stays as it was.
    void embeddedFilesGoIntoTheJobsPdfOnly() {
        const Outcome outcome = runJob("Bijlage", {}, 2, 1, {{"PDF", 1}, {"PDFBijlageJob", 1}});
        QCOMPARE(outcome.printed.size(), 2);
        // Part 3 marks the file as PDF/A-3, the part of that standard that allows embedded files
        // of any type.
        QVERIFY(outcome.pdf.contains("<pdfaid:part>3</pdfaid:part>"));
        QVERIFY(outcome.pdf.contains("/AFRelationship/Source"));
        for (const CapturedJob& copy : outcome.printed) {
            const QByteArray printData = readAll(copy.documentFile());
            // Shows that the print data was really read. An empty result would pass both checks
            // below without proving anything.
            QVERIFY(printData.startsWith("%PDF-"));
            QVERIFY(!printData.contains("/EmbeddedFiles"));
            QVERIFY(!printData.contains("pdfaid"));
        }
    }

    // A file to embed that is not there fails the job before its first copy is printed; a job
    // from the command line, shown in the preview, makes no PDF and does not look.
    void aMissingFileToEmbedPrintsNothing() {
        // The error has to be something other than EPrinter, since runJob would turn that into a
        // waiting job and nothing would be thrown here.
        QVERIFY_THROWS_EXCEPTION(
            ordexa::Exception,
            runJob("Geenbijlage", {}, 2, 1, {{"PDF", 1}, {"PDFBijlage", "/geen/factuur.xml"}}));
        QVERIFY(capturedJobs("Ordexa Geenbijlage R0001.kvx").isEmpty());
        const Outcome shown =
            runJob("Toonbijlage", {}, 2, 1, {{"PDF", 1}, {"PDFBijlage", "/geen/factuur.xml"}}, false, true);
        QCOMPARE(shown.previews, 1);
        QVERIFY(!shown.pdfMade);
    }

    // Every copy carries the job's token and its number in the print queue: one token per job.
    void copiesAreNamedWithTheJobsToken() {
        const QList<CapturedJob> printed = printJob("Getekend", {}, 3);
        QCOMPARE(printed.size(), 3);
        QSet<QString> tokens;
        for (int i = 0; i < 3; ++i) {
            // The name in the queue is read back into token, copy number and number of copies. The
            // tag is optional, so it is checked before it is used.
            const auto tag = ordexa::printing::copyTagOf(printed[i].name);
            QVERIFY2(tag, qPrintable(printed[i].name));
            QCOMPARE(tag->copy, i + 1);
            QCOMPARE(tag->copies, 3);
            tokens << tag->token;
        }
        QCOMPARE(tokens.size(), 1);
    }

    // A job that waits after some of its copies went out (a copy that failed, a PDF that could
    // not be written) prints only the others when it is taken again; so does one cut short, whose
    // program asks the print system what it holds, one whose copy the print system took without a
    // word back, since the copy was recorded as about to go, and another machine that takes the
    // job over from a shared folder (which numbers the share's device its own way).
    void copiesThatWentOutAreNotPrintedAgain_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("restarted"); // taken again by another process (a new journal)
        QTest::addColumn<int>("printedFirst");
        QTest::addColumn<bool>("otherMachine"); // the records as another machine's stat saw the job
        // printedFirst counts the copies in the spool after the first run. A failing third copy
        // leaves 2, a PDF that fails after printing leaves all 4, and a lost answer leaves 3
        // because the third copy did arrive.
        QTest::newRow("third copy fails") << "copy" << false << 2 << false;
        QTest::newRow("PDF cannot be written") << "pdf" << false << 4 << false;
        QTest::newRow("third copy fails, program restarted") << "copy" << true << 2 << false;
        QTest::newRow("answer to the third copy lost") << "answer" << false << 3 << false;
        QTest::newRow("third copy fails, taken over by another machine") << "copy" << true << 2 << true;
    }

    void copiesThatWentOutAreNotPrintedAgain() {
        QFETCH(QString, trouble);
        QFETCH(bool, restarted);
        QFETCH(int, printedFirst);
        QFETCH(bool, otherMachine);
        Folders f;
        f.settings.printerDefault = "Trays";
        // Each row gets its own layout name, with the flags written as 0 or 1: the row with the
        // restarted program becomes "Weercopy10".
        const QString layout = QString("Weer%1%2%3").arg(trouble).arg(restarted).arg(otherMachine);
        f.layout(layout, {{"DataSource", "''"},
                          {"Exemplaar", "0"},
                          {"Fout", trouble == "copy" ? "1 div (3 - [Exemplaar])" : "0"}});
        const QString job = f.job("R0001.kvx", {{"LayoutFile", layout}, {"Exemplaren", 4}, {"PDF", 1}});
        if (trouble == "pdf")
            QVERIFY(QDir().mkpath(f.path("PDF/R0001.pdf"))); // a folder where the PDF goes
        // Held by pointer so that a new journal over the same folder can take its place halfway
        // through the test.
        auto journal = std::make_unique<CompletionJournal>(f.path("journal"));
        QStringList reported;
        journal->report = [&](const QString& line) { reported << line; };
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem cups;
        AnswerLost printers(cups, trouble == "answer" ? 3 : 0);
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        processor.setJournal(*journal);
        QVERIFY_THROWS_EXCEPTION(ordexa::Exception, processor.ProcessKvxJob(job, true, false, f.settings));
        QCOMPARE(capturedJobs("Ordexa " + layout + " R0001.kvx").size(), printedFirst);
        QVERIFY(QFileInfo::exists(job));

        // Takes the cause of the trouble away under the same layout name, so the job file itself
        // stays unchanged between the runs. Where no folder stands in the PDF's place, the removal
        // below has nothing to do.
        f.layout(layout, {{"DataSource", "''"}, {"Exemplaar", "0"}, {"Fout", "0"}});
        QDir(f.path("PDF/R0001.pdf")).removeRecursively();
        if (otherMachine)
            for (const QFileInfo& file : QDir(f.path("journal")).entryInfoList({"*.json"}, QDir::Files)) {
                QFile record(file.filePath());
                QVERIFY(record.open(QIODevice::ReadWrite));
                QJsonObject fields = QJsonDocument::fromJson(record.readAll()).object();
                // Changes the device alone; the other fields of the record still fit the job,
                // which must be enough to recognise it.
                fields["device"] = "4242";
                // Reading left the position at the end of the file. Shrinking it to 0 also moves
                // the position back, so the new JSON replaces the old one from the start.
                record.resize(0);
                record.write(QJsonDocument(fields).toJson());
            }
        if (restarted) {
            // The new journal knows what the first one left in the folder and nothing more. The
            // assignment destroys the first journal, so the processor is given the new one before
            // it runs again.
            journal = std::make_unique<CompletionJournal>(f.path("journal"));
            journal->report = [&](const QString& line) { reported << line; };
            processor.setJournal(*journal);
        }
        processor.ProcessKvxJob(job, true, false, f.settings);
        QList<int> copies;
        for (const CapturedJob& printed : capturedJobs("Ordexa " + layout + " R0001.kvx"))
            copies << ordexa::printing::copyTagOf(printed.name)->copy;
        // The spool holds the copies of both runs, so this one list shows that none is absent and
        // none came out twice. A second run that began afresh after two copies would give 1, 2, 1,
        // 2, 3, 4.
        QCOMPARE(copies, (QList<int>{1, 2, 3, 4}));
        // isFile and not merely exists, because in one row a folder stood at this path.
        QVERIFY(QFileInfo(f.path("PDF/R0001.pdf")).isFile());
        QVERIFY(QFileInfo::exists(f.path("Archief/R0001.kvx")));
        // A completed job leaves no record behind; a leftover would be taken up again by a later
        // run.
        QVERIFY(QDir(f.path("journal")).entryList(QDir::Files).isEmpty());
        // Only a journal that finds the records of an earlier one reports that the job is taken
        // again. A second try with the same journal stays silent.
        QCOMPARE(reported.size(), restarted ? 1 : 0);
        if (restarted)
            QVERIFY2(reported.first().contains("taken again after an interruption"),
                     qPrintable(reported.first()));
    }

    // A job cut short on one machine is finished by another that mounts the shared folder at
    // another path: the copies that went out are not printed again, and the job is archived and
    // its job info written where that machine sees the folders.
    void jobCutShortIsFinishedWhereTheShareIsMountedElsewhere_data() {
        QTest::addColumn<bool>("whilePrinting"); // else once the closing steps were recorded
        QTest::newRow("third copy fails") << true;
        QTest::newRow("stopped after the closing record") << false;
    }

    void jobCutShortIsFinishedWhereTheShareIsMountedElsewhere() {
        QFETCH(bool, whilePrinting);
        Folders f;
        f.settings.printerDefault = "Trays";
        const QString layout = QString("Elders%1").arg(whilePrinting);
        f.layout(layout, {{"DataSource", "''"},
                          {"Exemplaar", "0"},
                          {"Fout", whilePrinting ? "1 div (3 - [Exemplaar])" : "0"}});
        const QString job = f.job("R0001.kvx", {{"LayoutFile", layout}, {"Exemplaren", 4}, {"PDF", 1}});
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem printers;
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        CompletionJournal first;
        // The journal is told the root of the share next to its own folder. The second journal
        // gets the same pair under the other path.
        first.setFolder(f.path("journal"), f.root.path() + '/');
        // Stops the job right after its closing steps are recorded and before they are carried
        // out: all 4 copies are out, but the job still has to be finished.
        if (!whilePrinting)
            first.afterStep = [](ClosingStep step) {
                if (step == ClosingStep::Recorded)
                    throw ordexa::Exception("stopped");
            };
        processor.setJournal(first);
        QVERIFY_THROWS_EXCEPTION(ordexa::Exception, processor.ProcessKvxJob(job, true, false, f.settings));
        QCOMPARE(capturedJobs("Ordexa " + layout + " R0001.kvx").size(), whilePrinting ? 2 : 4);
        // Must come before the rename, since f writes to the path the share has now.
        f.layout(layout, {{"DataSource", "''"}, {"Exemplaar", "0"}, {"Fout", "0"}});

        // The other machine: the same share, mounted elsewhere.
        const QString elsewhere = f.root.path() + "-elders";
        // Moves the whole share, so the old path no longer exists and anything still looking there
        // would fail.
        QVERIFY(QDir().rename(f.root.path(), elsewhere));
        // Gives the folder its old name back however the test ends, also when a check returns
        // early. The guard is declared after f and so runs before f is destroyed, which then finds
        // its folder in place.
        const auto back = qScopeGuard([&] { QDir().rename(elsewhere, f.root.path()); });
        SetupValues settings = f.settings;
        // Works on a copy of the settings: the loop takes the address of each path and puts the
        // new root in it, while f.settings keeps the old paths.
        for (QString* folder : {&settings.importPath, &settings.layoutPath, &settings.archiefPath,
                                &settings.pdfPath, &settings.jobInfoPath})
            folder->replace(f.root.path(), elsewhere);
        CompletionJournal second;
        second.setFolder(elsewhere + "/journal", elsewhere + '/');
        processor.setJournal(second);
        // A job cut short while printing has to be processed again for its other copies. One whose
        // closing steps were recorded needs no more printing, so the journal finishes it alone
        // from the record.
        if (whilePrinting)
            processor.ProcessKvxJob(elsewhere + "/import/R0001.kvx", true, false, settings);
        else
            second.finishRecorded();
        QList<int> copies;
        for (const CapturedJob& printed : capturedJobs("Ordexa " + layout + " R0001.kvx"))
            copies << ordexa::printing::copyTagOf(printed.name)->copy;
        QCOMPARE(copies, (QList<int>{1, 2, 3, 4}));
        QVERIFY(QFileInfo::exists(elsewhere + "/Archief/R0001.kvx"));
        QVERIFY(!QFileInfo::exists(elsewhere + "/import/R0001.kvx"));
        QVERIFY(QFileInfo::exists(elsewhere + "/JobInfo/" + layout + "/R0001.json"));
        QVERIFY(QDir(elsewhere + "/journal").entryList(QDir::Files).isEmpty());
    }

    // A folder the output goes to that cannot take it stops the job before its first copy.
    void troubledOutputFolderPrintsNothing() {
        Folders f;
        f.settings.printerDefault = "Trays";
        f.layout("GeenMap", {{"DataSource", "''"}});
        const QString job = f.job("R0001.kvx", {{"LayoutFile", "GeenMap"}, {"Exemplaren", 2}, {"PDF", 1}});
        // A plain file takes the place of the JobInfo folder. The folder has to go first, because
        // a file cannot be created under the name of an existing folder.
        QVERIFY(QDir(f.path("JobInfo")).removeRecursively());
        QVERIFY(QFile(f.path("JobInfo")).open(QIODevice::WriteOnly));
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem printers;
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        QVERIFY_THROWS_EXCEPTION(ordexa::EFCreateError,
                                 processor.ProcessKvxJob(job, true, false, f.settings));
        // Two copies were asked for and none went out, so the output folders are tried before
        // printing starts.
        QVERIFY(capturedJobs("Ordexa GeenMap R0001.kvx").isEmpty());
        QVERIFY(QFileInfo::exists(job));
    }
};

// Starts the tests without a graphical application, so no display is needed. The moc output is
// included after the class because Q_OBJECT is used in a source file, not a header.
QTEST_GUILESS_MAIN(TestKvxJobPrinting)
#include "test_kvxjobprinting.moc"
