/*
 * Drives the printer controls of the setup dialog against a running CUPS server and reads back
 * what reached it. Each test puts a TfrmSetup on top of its own CupsPrinterSystem, acts on the
 * dialog's widgets, and then checks both the widgets and the current printer name. Printed test
 * pages are fetched with capturedJobs and told from earlier ones by their job id. Both tests are
 * skipped unless the two environment variables of the private server are set.
 */
#include "app/setup/setupdialog.h"
#include "config/widgets/buttonedit.h"
#include "cupsjobs.h"
#include "printing/cupsprintersystem.h"
#include "setupfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ordexa;

// The private cupsd of scripts/start-cupsd.sh: queues "Capture" (no trays), "Closed" and "Trays"
// (tests/printing/fixtures/trays.ppd).
#define REQUIRE_CUPSD()                                                                                      \
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))      \
    QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)")

namespace {

const QString kTestJobs = "BIN NR: ";

// Gives 0 when nothing has been captured yet; CUPS numbers jobs from 1, so every later job still
// compares as newer.
int lastTestJobId() {
    int last = 0;
    for (const CapturedJob& job : capturedJobs(kTestJobs))
        last = std::max(last, job.id);
    return last;
}

} // namespace

class SetupTraysTest : public QObject {
    Q_OBJECT

    SetupHome m_home;

private Q_SLOTS:
    void init() { m_home.reset(); }

    void trayListAndTest_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("printed"); // per job: its InputSlot and its page's text
        // The page prints the BinIndex, not the NR of the list: the tray at NR 3 prints "BIN NR:
        // 256".
        QTest::newRow("Trays") << "Trays"
                               << "\nNR  BinIndex    BinNaam\n"
                                  " 0        1              Bovenste lade\n"
                                  " 1        2              Onderste lade\n"
                                  " 2        4              Handinvoer\n"
                                  " 3      256              Lade 5 (briefpapier)"
                               << QStringList(
                                      {"Upper BIN NR: 1 Afgedrukt op BIN met naam : Bovenste lade",
                                       "Lower BIN NR: 2 Afgedrukt op BIN met naam : Onderste lade",
                                       "Manual BIN NR: 4 Afgedrukt op BIN met naam : Handinvoer",
                                       "Tray5 BIN NR: 256 Afgedrukt op BIN met naam : Lade 5 (briefpapier)"});
        // Without trays the list is its header alone and the click must print nothing, though the
        // button is still expected to be enabled.
        QTest::newRow("no trays") << "Capture"
                                  << "\nNR  BinIndex    BinNaam" << QStringList();
    }
    void trayListAndTest() {
        // Has to stand in the test function itself, because QSKIP returns from the function it is
        // expanded in.
        REQUIRE_CUPSD();
        QFETCH(QString, printer);
        QFETCH(QStringList, printed);
        printing::CupsPrinterSystem printers;
        TfrmSetup dlg(&printers);
        dlg.pcSetup->setCurrentWidget(dlg.tsPrinterbak);
        QCOMPARE(
            QStringList({dlg.cbPrinter->itemText(0), dlg.cbPrinter->itemText(1), dlg.cbPrinter->itemText(2)}),
            printers.printerNames());
        const int index = dlg.cbPrinter->findText(printer);
        dlg.cbPrinter->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the test emits it.
        Q_EMIT dlg.cbPrinter->activated(index);
        QCOMPARE(printers.currentName(), printer);
        QTEST(dlg.mBakken->toPlainText(), "list");
        QVERIFY(dlg.btnBakTest->isEnabled());

        // Taken before the click, since the spool can still hold pages of earlier runs: with 7
        // here, only jobs from 8 on count.
        const int before = lastTestJobId();
        QTest::mouseClick(dlg.btnBakTest, Qt::LeftButton);
        QStringList jobs;
        // simplified() folds line breaks and runs of spaces into single spaces, so the page's
        // layout does not matter, but the order of the jobs does.
        for (const CapturedJob& job : capturedJobs(kTestJobs))
            if (job.id > before)
                jobs << job.attributes.value("InputSlot") + " " + job.documentText().simplified();
        QCOMPARE(jobs, printed);
        QCOMPARE(m_home.interaction.errors, QStringList());
    }

    void printerButtonTakesTheChosenPrinter_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::newRow("confirmed") << true << "Trays"
                                   << "Trays";
        QTest::newRow("cancelled") << false << "Oud"
                                   << "Capture";
    }
    void printerButtonTakesTheChosenPrinter() {
        REQUIRE_CUPSD();
        QFETCH(bool, confirm);
        printing::CupsPrinterSystem printers;
        TfrmSetup dlg(&printers);
        // Not the name of a queue, so the cancelled row shows that the old text was left alone.
        dlg.edtPrinter1->setText("Oud");
        // The chooser is modal: answer it once it is up.
        QTimer::singleShot(0, this, [confirm] {
            auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QCOMPARE(chooser->findChild<QListWidget*>()->currentItem()->text(), "Capture");
            // Row 2 is "Trays". It is selected in both data rows, so the cancelled one proves that
            // selecting without accepting changes nothing.
            chooser->findChild<QListWidget*>()->setCurrentRow(2);
            confirm ? chooser->accept() : chooser->reject();
        });
        // The click returns only after the timer's lambda has closed the chooser, so the timer
        // must be started first and the checks below see the final state.
        QTest::mouseClick(dlg.edtPrinter1->findChild<QToolButton*>(), Qt::LeftButton);
        QTEST(dlg.edtPrinter1->text(), "text");
        QTEST(printers.currentName(), "current");
    }
};

QTEST_MAIN(SetupTraysTest)
#include "test_setuptrays.moc"
