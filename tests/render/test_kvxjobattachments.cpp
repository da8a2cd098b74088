/*
 * Runs PDF-mode jobs that ask for files to be embedded, then examines the result as raw bytes and
 * through the command-line programs qpdf and pdfdetach. The tests build temporary folders with a
 * layout and an XML file, write a job into the import folder and hand it to a fresh processor.
 * Rows of test data pair what the job asks for with the embedded names and PDF/A part that must
 * come out, and most later checks are derived from that list of names. For the failing rows the
 * folders are checked instead: the job file stays and no output appears.
 */
#include "jobfixture.h"
#include "render/kvxjob.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace jobfixture;
using namespace ordexa::render;

namespace {

// What the program wrote; it must exist and succeed.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Trouble is logged here with the program's stderr after at most 30 seconds; the verdict is
    // left to the comparisons in the tests.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    // A non-zero code, such as qpdf's 3 for a file with warnings, turns the output into "failed",
    // so the search for qpdf's success sentence finds nothing.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("failed");
}

// The names of the embedded files as pdfdetach lists them ("1: name" after a count line).
QStringList embeddedNames(const QString& pdf) {
    QStringList names;
    const QStringList lines = QString::fromUtf8(run("pdfdetach", {"-list", pdf})).split(u'\n');
    // The count line is skipped. In "1: factuur.xml" the colon is at 1, so the name starts at 3;
    // the empty piece after the last newline has no colon and drops out.
    for (const QString& line : lines.mid(1))
        if (const qsizetype colon = line.indexOf(u": "); colon > 0)
            names << line.mid(colon + 2);
    return names;
}

} // namespace

// The files a job asks to travel inside its own PDF, which is then PDF/A-3b: read back with
// qpdf and poppler's pdfdetach.
class TestKvxJobAttachments : public QObject {
    Q_OBJECT

    static constexpr char kInvoiceXml[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Factuur nummer=\"R0001\"><Bedrag>12,50 \xE2\x82\xAC</Bedrag></Factuur>\n";

    // The job "R0001.kvx" with the attachment fields that are valid; an invalid one is left out.
    static QString attachmentJob(const Folders& f, const QVariant& bijlageJob, const QString& bijlage) {
        QList<std::pair<QString, QVariant>> fields{{"LayoutFile", "Factuur"}, {"Klant", "Jansen"}};
        // An invalid variant leaves the field out of the job altogether, which is a different case
        // from a field holding a value other than 1.
        if (bijlageJob.isValid())
            fields.append({"PDFBijlageJob", bijlageJob});
        if (!bijlage.isEmpty())
            fields.append({"PDFBijlage", QString(bijlage).replace("%1", f.root.path())});
        return f.job("R0001.kvx", fields);
    }

    // The invoice layout, and an invoice's data to embed in "bijlagen/factuur.xml".
    static std::unique_ptr<Folders> invoiceFolders() {
        auto f = std::make_unique<Folders>();
        f->settings.pdfPermanent = true;
        // The layout needs a DataSource variable even though it is empty here, because a job whose
        // layout lacks one is refused.
        f->layout("Factuur", {{"DataSource", "''"}});
        QDir(f->root.path()).mkpath("bijlagen");
        QFile xml(f->path("bijlagen/factuur.xml"));
        if (xml.open(QIODevice::WriteOnly))
            xml.write(kInvoiceXml);
        return f;
    }

private Q_SLOTS:
    void embeddedFilesTravelInsideThePdf_data() {
        QTest::addColumn<bool>("archival"); // the run mode's PDF/A setting
        QTest::addColumn<QVariant>("bijlageJob");
        QTest::addColumn<QString>("bijlage"); // %1: the test's folder
        QTest::addColumn<QStringList>("embedded");
        QTest::addColumn<int>("part"); // 0: no PDF/A
        QTest::newRow("nothing asked") << false << QVariant() << "" << QStringList() << 0;
        // The setting alone gives part 2. Once a file is embedded the part is 3, whether the
        // setting is on or off.
        QTest::newRow("nothing asked, PDF/A set") << true << QVariant() << "" << QStringList() << 2;
        QTest::newRow("PDFBijlageJob other than 1") << false << QVariant(2) << "" << QStringList() << 0;
        QTest::newRow("the job file") << false << QVariant(1) << "" << QStringList{"R0001.kvx"} << 3;
        QTest::newRow("a named file")
            << false << QVariant() << "%1/bijlagen/factuur.xml" << QStringList{"factuur.xml"} << 3;
        QTest::newRow("a named file beside the import folder")
            << true << QVariant() << "../bijlagen/factuur.xml" << QStringList{"factuur.xml"} << 3;
        QTest::newRow("both") << false << QVariant(1) << "%1/bijlagen/factuur.xml"
                              << QStringList{"R0001.kvx", "factuur.xml"} << 3;
    }

    void embeddedFilesTravelInsideThePdf() {
        QFETCH(bool, archival);
        QFETCH(QVariant, bijlageJob);
        QFETCH(QString, bijlage);
        QFETCH(QStringList, embedded);
        QFETCH(int, part);
        const std::unique_ptr<Folders> f = invoiceFolders();
        f->settings.pdfArchival = archival;
        const QString job = attachmentJob(*f, bijlageJob, bijlage);
        // Read before processing, because a job that succeeds has its file taken out of the import
        // folder.
        const QByteArray jobBytes = readAll(job);
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        processor.ProcessKvxJob(job, true, false, f->settings);

        const QString pdf = f->path("PDF/R0001.pdf");
        QCOMPARE(run("qpdf", {"--check", pdf}).contains("No syntax or stream encoding errors"), true);
        const QByteArray bytes = readAll(pdf);
        QCOMPARE(bytes.contains("<pdfaid:part>"), part != 0);
        if (part != 0)
            QVERIFY(bytes.contains("<pdfaid:part>" + QByteArray::number(part) + "</pdfaid:part>"));
        QCOMPARE(embeddedNames(pdf), embedded);
        QCOMPARE(bytes.contains("/AFRelationship/Source"), embedded.contains("R0001.kvx"));
        QCOMPARE(bytes.contains("/AFRelationship/Alternative"), embedded.contains("factuur.xml"));
        // "#2F" is how a PDF name writes the slash of application/xml.
        QCOMPARE(bytes.contains("/Subtype/application#2Fxml"), !embedded.isEmpty());
        // qpdf finds each file's MIME type and the checksum of the bytes it came from.
        const QByteArray listed = run("qpdf", {"--list-attachments", "--verbose", pdf});
        // With both files embedded the count is therefore 4.
        QCOMPARE(listed.count("mime type: application/xml"), 2 * embedded.size()); // under /F and /UF
        const auto md5 = [](const QByteArray& data) {
            return "checksum: " + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
        };
        QCOMPARE(listed.contains(md5(jobBytes)), embedded.contains("R0001.kvx"));
        QCOMPARE(listed.contains(md5(kInvoiceXml)), embedded.contains("factuur.xml"));

        QTemporaryDir saved;
        run("pdfdetach", {"-saveall", "-o", saved.path(), pdf});
        QStringList savedNames = QDir(saved.path()).entryList(QDir::Files);
        QStringList expected = embedded;
        // The folder listing and the embedding order need not agree, so both lists are sorted
        // before they are compared.
        savedNames.sort();
        expected.sort();
        QCOMPARE(savedNames, expected);
        if (embedded.contains("R0001.kvx"))
            QCOMPARE(readAll(saved.filePath("R0001.kvx")), jobBytes);
        if (embedded.contains("factuur.xml"))
            QCOMPARE(readAll(saved.filePath("factuur.xml")), QByteArray(kInvoiceXml));
    }

    // Before anything is written: the job fails the usual way, its file kept for the next scan.
    void aNamedFileThatIsNoFileFailsTheJob_data() {
        QTest::addColumn<QString>("bijlage");
        QTest::newRow("names nothing") << "%1/bijlagen/geen.xml";
        QTest::newRow("names a folder") << "%1/bijlagen";
        // A file of this name does exist in "bijlagen", but a relative name starts from the import
        // folder, where there is none.
        QTest::newRow("relative, names nothing") << "factuur.xml";
    }

    void aNamedFileThatIsNoFileFailsTheJob() {
        QFETCH(QString, bijlage);
        const std::unique_ptr<Folders> f = invoiceFolders();
        // The job file is asked for as well, so a valid request beside the bad one must not let
        // the job through.
        const QString job = attachmentJob(*f, 1, bijlage);
        RecordingInteraction ui;
        KvxJobProcessor processor(RunMode::Pdf, nullptr, ui);
        try {
            processor.ProcessKvxJob(job, true, false, f->settings);
            QFAIL("no error");
        } catch (const ordexa::Exception& error) {
            QVERIFY2(error.message().startsWith("PDFBijlage \""), qPrintable(error.message()));
        }
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(QDir(f->path("PDF")).isEmpty());
        QVERIFY(QDir(f->path("Archief")).isEmpty());
    }
};

// This main makes a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestKvxJobAttachments)
#include "test_kvxjobattachments.moc"
