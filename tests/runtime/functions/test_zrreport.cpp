/*
 * Runs small reports whose single memo calls the report functions, and checks the printed text,
 * the saved file and the messages. zrREPORTFILENAME and zrSAVEREPORT work on the report being
 * prepared, so their calls stand in the memo and are evaluated by PrepareReport(). Outside such a
 * run there is no report for them.
 */
#include "../../engine/reportfixture.h"
#include "zrfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

class TestZrReport : public QObject {
    Q_OBJECT

    ZrFixture zr;
    QTemporaryDir dir;

    // A one-memo layout whose memo runs `script` before it prints `text`.
    static void build(Report& report, const QString& text, const QString& script = QString()) {
        auto* page = reportPage(report);
        memo(band(page, BandType::ReportTitle, 20), text)->setProperty("OnBeforePrint", script);
    }

private Q_SLOTS:
    void init() { zr.takeMessages(); }

    // The second report gets both its layout and its file name from LoadFromFile(), so the path it
    // prints is the one it was loaded from.
    void fileNameOfThePreparedReport() {
        const QString path = dir.filePath("Naam.kvf");
        Report saved;
        build(saved, "[zrREPORTFILENAME()]");
        saved.SaveToFile(path);

        Report report;
        QVERIFY(report.LoadFromFile(path));
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList{path});
        // Outside the run there is no current report.
        QCOMPARE(zr.text("zrREPORTFILENAME()"), "");
    }

    void fileNameOfAReportWithoutFile() {
        Report report;
        // The brackets around the call show that the memo did print and that only the name was
        // empty.
        build(report, "<[zrREPORTFILENAME()]>");
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList{"<>"});
    }

    // The file first holds Teller as 1. In the run the memo's script sets it to 5 before the text
    // calls zrSAVEREPORT, so the reloaded file must say 5. The printed 0 is the return value of
    // the save.
    void saveKeepsTheVariablesOfTheMoment() {
        const QString path = dir.filePath("Bewaar.kvf");
        Report report;
        report.dictionary().Set("Teller", "1");
        build(report, "[zrSAVEREPORT()]", "Teller := 5");
        report.SaveToFile(path);
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList{"0"});
        QCOMPARE(zr.takeMessages(), QStringList());

        Report reloaded;
        QVERIFY(reloaded.LoadFromFile(path));
        QCOMPARE(reloaded.dictionary().Get("Teller"), "5");
        QCOMPARE(reloaded.pages().size(), size_t(1));
    }

    void saveFailures_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file name") << ""
                                      << "Error in zrFRFunction : the report has no file name";
        QTest::newRow("unwritable") << "no-such-folder/x.kvf"
                                    << "Error in zrFRFunction : Cannot create file";
    }

    // A save that fails does not stop the report: the memo still prints 0, and the reason arrives
    // as one message. Only its start is compared, so a row need not give the full text.
    void saveFailures() {
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        Report report;
        build(report, "[zrSAVEREPORT()]");
        if (!fileName.isEmpty())
            report.SetFileName(dir.filePath(fileName));
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList{"0"});
        const QStringList messages = zr.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(message), qPrintable(messages.first()));
    }
};

QTEST_GUILESS_MAIN(TestZrReport)
#include "test_zrreport.moc"
