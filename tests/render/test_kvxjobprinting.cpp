#include "../printing/cupsjobs.h"
#include "jobfixture.h"
#include "printing/cupsprintersystem.h"
#include "render/kvxjob.h"

#include <QFileInfo>
#include <QTest>

using namespace jobfixture;
using namespace ordexa::render;

// Forms-mode KVX jobs printed on the private cupsd: what reached the printer per copy.
class TestKvxJobPrinting : public QObject {
    Q_OBJECT

    // Runs an unattended job with `copies` copies and "PDF" = 1 on the Trays queue and returns the
    // print jobs that reached CUPS.
    QList<CapturedJob> printJob(const QString& layout, const QList<std::pair<QString, QString>>& variables,
                                int copies, int pages = 1, bool* archived = nullptr) {
        Folders f;
        f.settings.printerDefault = "Trays";
        QList<std::pair<QString, QString>> all{{"DataSource", "''"}, {"Exemplaar", "0"}, {"Duplicaat", "''"}};
        all.append(variables);
        f.layout(layout, all, pages);
        const QString job = f.job("R0001.kvx", {{"LayoutFile", layout}, {"Exemplaren", copies}, {"PDF", 1}});
        RecordingInteraction ui;
        ordexa::printing::CupsPrinterSystem printers;
        KvxJobProcessor processor(RunMode::Forms, &printers, ui);
        processor.ProcessKvxJob(job, true, false, f.settings);
        if (archived)
            *archived =
                QFileInfo::exists(f.path("Archief/R0001.kvx")) && QFileInfo::exists(f.path("PDF/R0001.pdf"));
        return capturedJobs("Ordexa " + layout + " R0001.kvx");
    }

private Q_SLOTS:
    void init() {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
    }

    void threeCopiesWithTheDuplicateMarkOnTheLaterOnes() {
        bool done = false;
        const QList<CapturedJob> jobs = printJob("Drie", {}, 3, 1, &done);
        QCOMPARE(jobs.size(), 3);
        QVERIFY(jobs[0].documentText().contains("exemplaar 1"));
        QVERIFY(!jobs[0].documentText().contains("Duplicaat"));
        QVERIFY(jobs[1].documentText().contains("exemplaar 2 Duplicaat"));
        QVERIFY(jobs[2].documentText().contains("exemplaar 3 Duplicaat"));
        QVERIFY(done);
    }

    void traysPerCopy_data() {
        QTest::addColumn<QString>("bin3");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("slots");
        QTest::newRow("two-tray rule") << "" << 3 << QStringList{"Upper", "Lower", "Lower"};
        QTest::newRow("three-tray rule") << "256" << 4 << QStringList{"Upper", "Lower", "Tray5", "Tray5"};
    }

    void traysPerCopy() {
        QFETCH(QString, bin3);
        QFETCH(int, copies);
        QFETCH(QStringList, slots);
        QList<std::pair<QString, QString>> variables{{"Bin1", "1"}, {"Bin2", "2"}};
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
        const QList<CapturedJob> jobs = printJob("Kleur", {{"Color", "1"}, {"ColorMono", "1"}}, 3);
        QStringList modes;
        for (const CapturedJob& job : jobs)
            modes << job.attributes.value("print-color-mode");
        QCOMPARE(modes, QStringList({"color", "color", "monochrome"}));
    }

    void lastPageAfterEveryOtherPage() {
        const QList<CapturedJob> jobs = printJob("Laatste", {{"LaatstePagina", "1"}}, 1, 4);
        QCOMPARE(jobs.size(), 1);
        QStringList order;
        for (const QString& page : jobs[0].documentText().split('\f', Qt::SkipEmptyParts))
            order << page.section("Pagina ", 1).section(' ', 0, 0).trimmed();
        QCOMPARE(order, QStringList({"1", "4", "2", "4", "3", "4"}));
    }
};

QTEST_GUILESS_MAIN(TestKvxJobPrinting)
#include "test_kvxjobprinting.moc"
