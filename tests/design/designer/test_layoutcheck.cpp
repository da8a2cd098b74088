/*
 * Feeds small layouts, built as XML strings, to the layout check and compares each finding's text
 * with the wording expected. The helpers nest: memo() makes an object, band() wraps objects,
 * layout() wraps bands and dialog objects into a whole document. Most cases are rows that
 * findings() loads into a Report and passes to checkLayout(). The last test writes layouts to disk
 * and runs the command-line tool as a separate process, judging it by exit status and printed
 * lines. Sizes in the XML are points, while the messages give millimetres, so 22.68 reads as 8.0
 * mm.
 */
#include "design/designercore/layoutcheck.h"
#include "designerfixture.h"
#include "runtime/dataobjects/kvncomponents.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace designerfixture;

namespace {

// A layout of one report page (A4, margins of 10 mm) with the bands given, and a dialog page
// with the objects given.
QByteArray layout(const QString& bands, const QString& dialogObjects = QString(),
                  const QString& variables = QString("<variable name=\"DataSource\">''</variable>")) {
    // The variables go in ahead of the pages. An empty string here gives a layout without
    // DataSource, which the row about the missing variable needs.
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">" + variables;
    if (!dialogObjects.isEmpty())
        xml += "<page class=\"DialogPage\" name=\"DialogPage1\">" + dialogObjects + "</page>";
    xml += "<page class=\"ReportPage\" name=\"Page1\" MarginLeft=\"28.35\" MarginTop=\"28.35\" "
           "MarginRight=\"28.35\" MarginBottom=\"28.35\">" +
           bands + "</page></layout>";
    return xml.toUtf8();
}

// The geometry and the extra attributes go into the tag as they are, so callers write them as
// ready XML. Only the text is escaped, because expressions such as [_Job."Klant"] carry quotes.
// All four values are filled in by one arg() call, so a percent sign inside one of them is not
// taken for a placeholder.
QString memo(const QString& name, const QString& geometry, const QString& text,
             const QString& more = QString()) {
    return QString("<object class=\"Memo\" name=\"%1\" %2 Font.Name=\"Liberation Sans\" %3><property "
                   "name=\"Text\">%4</property></object>")
        .arg(name, geometry, more, text.toHtmlEscaped());
}

// The height is a number and needs an arg() call of its own. The objects go in with the last call,
// so nothing in their XML is expanded afterwards.
QString band(const QString& type, const QString& name, double height, const QString& objects,
             const QString& more = QString()) {
    return QString("<band type=\"%1\" name=\"%2\" Height=\"%3\" %4>%5</band>")
        .arg(type, name)
        .arg(height)
        .arg(more, objects);
}

const QString kSample = ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx";

} // namespace

// What the layout check finds, one case a row: the layout, the sample job (if any), and the
// findings as the command line prints them.
class TestLayoutCheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lives as long as the test object, so it exists before the first layout with a TfrKVNFile
    // object is loaded and until after the last Report is gone.
    const dataobjects::TfrKVNComponents m_dataObjects;

private Q_SLOTS:
    // Qt Test calls this before findings() and then runs findings() once for each row. The column
    // names and types must match the QFETCH lines there. An empty sample means no job is bound,
    // and an empty expected list means the check must stay silent.
    void findings_data() {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("expected");
        const QString fits = "Left=\"0\" Top=\"0\" Width=\"100\" Height=\"16\"";
        // A number as DataSet draws no finding, whereas the name Klanten further down is looked up
        // and reported.
        QTest::newRow("nothing wrong")
            << layout(band("MasterData", "Data", 22.68, memo("M1", fits, "Tekst"), "DataSet=\"3\""))
            << QString() << QStringList();
        // Top 6 mm and 7 mm high in a band of 8 mm.
        QTest::newRow("object hangs out of its band")
            << layout(band("MasterData", "Data", 22.68,
                           memo("M1", "Left=\"0\" Top=\"17.01\" Width=\"100\" Height=\"19.84\"", "Tekst"),
                           "DataSet=\"3\""))
            << QString()
            << QStringList{"error: M1: reaches out of its band Data (Top 6.0 mm, Height 7.0 mm in a band of "
                           "8.0 mm): on paper it prints over what follows"};
        // The object spans -5 to 11 points, so its lower edge is well inside the 22.68 of the
        // band. Only the negative Top can cause this finding; -5 points print as -1.8 mm.
        QTest::newRow("object above its band")
            << layout(band("PageHeader", "Kop", 22.68,
                           memo("M1", "Left=\"0\" Top=\"-5\" Width=\"100\" Height=\"16\"", "Kop")))
            << QString()
            << QStringList{"error: M1: reaches out of its band Kop (Top -1.8 mm, Height 5.6 mm in a band of "
                           "8.0 mm): on paper it prints over what follows"};
        // The right edge is at 480 + 100 = 580 points, or 204.6 mm. The page leaves 210 - 20 = 190
        // mm between its margins.
        QTest::newRow("object off the page")
            << layout(band("PageHeader", "Kop", 22.68,
                           memo("M1", "Left=\"480\" Top=\"0\" Width=\"100\" Height=\"16\"", "Kop")))
            << QString()
            << QStringList{"error: M1: reaches off the page (Left 169.3 mm, Width 35.3 mm on 190.0 mm "
                           "between the margins)"};
        // M1 covers 0 to 100 and M2 90 to 190, an overlap of 10 points. M3 starts at 190, exactly
        // where M2 ends, and touching edges must not count as an overlap.
        QTest::newRow("texts over each other")
            << layout(band("PageHeader", "Kop", 22.68,
                           memo("M1", fits, "Links") +
                               memo("M2", "Left=\"90\" Top=\"0\" Width=\"100\" Height=\"16\"", "Rechts") +
                               memo("M3", "Left=\"190\" Top=\"0\" Width=\"100\" Height=\"16\"", "Naast")))
            << QString() << QStringList{"warning: M2: lies over M1: their texts print over each other"};
        QTest::newRow("unknown data set of a band")
            << layout(band("MasterData", "Data", 22.68, memo("M1", fits, "x"), "DataSet=\"Klanten\""))
            << QString() << QStringList{"error: Data: DataSet: the data set Klanten does not exist"};
        // One finding is expected: with the data set unknown, the field Naam is not reported as
        // well.
        QTest::newRow("unknown data set in a memo")
            << layout(band("PageHeader", "Kop", 22.68, memo("M1", fits, "[Klanten.\"Naam\"]"))) << QString()
            << QStringList{"error: M1: Text: the data set Klanten does not exist"};
        // The object is named Job, but expressions and bands refer to its data set as _Job.
        const QString job = "<object class=\"TfrKVNFile\" name=\"Job\"/>";
        // The sample has a field Klant, so M1 passes and only M2 is reported. M2 starts at 100,
        // where M1 ends, which keeps the overlap warning out of the list.
        QTest::newRow("unknown field of the sample job")
            << layout(band("MasterData", "Data", 22.68,
                           memo("M1", fits, "[_Job.\"Klant\"]") +
                               memo("M2", "Left=\"100\" Top=\"0\" Width=\"100\" Height=\"16\"",
                                    "[_Job.\"Klantnaam\"]"),
                           "DataSet=\"_Job\""),
                      job)
            << kSample << QStringList{"error: M2: Text: _Job has no field \"Klantnaam\""};
        // The same wrong field as in the row above, but with no sample there are no field names to
        // compare it with, so nothing may be reported.
        QTest::newRow("fields unknown without a sample")
            << layout(band("MasterData", "Data", 22.68, memo("M1", fits, "[_Job.\"Klantnaam\"]"),
                           "DataSet=\"_Job\""),
                      job)
            << QString() << QStringList();
        // The explicit QString() replaces the default variables, so the layout has the file object
        // but no DataSource.
        QTest::newRow("file object without DataSource")
            << layout(band("MasterData", "Data", 22.68, memo("M1", fits, "x"), "DataSet=\"_Job\""), job,
                      QString())
            << QString()
            << QStringList{
                   "warning: Job: reads the job, but the layout has no variable DataSource to hand it "
                   "the job's file"};
        // Positions count from 1 over the whole text, not from the start of the expression: the
        // closing bracket in "Totaal [1 + ]" is character 13.
        QTest::newRow("expression that does not parse")
            << layout(band("PageHeader", "Kop", 22.68, memo("M1", fits, "Totaal [1 + ]"))) << QString()
            << QStringList{"error: M1: Text: syntax error at position 13: an operand is missing"};
        // The condition is five characters long, so position 6 is just past its end, where the
        // missing operand was due.
        QTest::newRow("group condition that does not parse")
            << layout(band("GroupHeader", "Groep", 22.68, memo("M1", fits, "x"), "Condition=\"IF(1,\"") +
                      band("MasterData", "Data", 22.68,
                           memo("M2", "Left=\"0\" Top=\"0\" Width=\"50\" Height=\"16\"", "y"),
                           "DataSet=\"3\""))
            << QString()
            << QStringList{"error: Groep: Condition: syntax error at position 6: an operand is missing"};
        QTest::newRow("script that does not parse")
            << layout(band("PageHeader", "Kop", 22.68,
                           memo("M1", fits, "x", "OnBeforePrint=\"begin M1.Visible := ; end\"")))
            << QString()
            << QStringList{"error: M1: OnBeforePrint: Script line 1: syntax error: an operand is missing "
                           "before \";\""};
        // The finding is placed at the variable itself; the memo that uses [Btw] adds none of its
        // own. Position 5 is one past the four characters of "21 *".
        QTest::newRow("variable that does not parse")
            << layout(band("PageHeader", "Kop", 22.68, memo("M1", fits, "[Btw]")), QString(),
                      "<variable name=\"DataSource\">''</variable><variable name=\"Btw\">21 *</variable>")
            << QString()
            << QStringList{"error: variable Btw: syntax error at position 5: an operand is missing"};
        // memo() already writes a Font.Name, and XML does not allow an attribute twice in one tag,
        // so the default one is cut out. The row depends on the machine: neither requested font
        // may be installed, and the substitutes must be the ones named. The warning is expected
        // before the note, although M1 comes first in the layout.
        QTest::newRow("font not installed")
            << layout(band("PageHeader", "Kop", 22.68,
                           memo("M1", fits, "x", "Font.Name=\"Times New Roman\"")
                                   .replace("Font.Name=\"Liberation Sans\" ", "") +
                               memo("M2", "Left=\"100\" Top=\"0\" Width=\"100\" Height=\"16\"", "y",
                                    "Font.Name=\"Zierschrift Nirgendwo\"")
                                   .replace("Font.Name=\"Liberation Sans\" ", "")))
            << QString()
            << QStringList{
                   "warning: M2: the font \"Zierschrift Nirgendwo\" is not installed: it prints as DejaVu "
                   "Sans, "
                   "lines may break elsewhere (used by M2)",
                   "note: M1: the font \"Times New Roman\" is not installed: it prints as Liberation Serif, "
                   "which has the same widths (used by M1)"};
    }

    // The whole lists are compared, so an extra finding or another order fails the row too. The
    // fetched variable layout hides the helper function of that name in here.
    void findings() {
        QFETCH(QByteArray, layout);
        QFETCH(QString, sample);
        QFETCH(QStringList, expected);
        Report report;
        report.LoadFromBytes(layout, "proef");
        QStringList found;
        for (const LayoutFinding& finding : checkLayout(report, sample))
            found << finding.text();
        QCOMPARE(found, expected);
    }

    // `ordexa-tool check` prints what it finds and ends with 1 when there is an error among it.
    void commandLine() {
        const QString good = m_dir.filePath("goed.kvf");
        const QString bad = m_dir.filePath("fout.kvf");
        writeFile(good, layout(band("PageHeader", "Kop", 22.68,
                                    memo("M1", "Left=\"0\" Top=\"0\" Width=\"100\" Height=\"16\"",
                                         "[_Job.\"Klant\"]")),
                               "<object class=\"TfrKVNFile\" name=\"Job\"/>"));
        // Two faults in one memo: the field is not in the sample, and 10 + 16 = 26 points is more
        // than the band's 22.68.
        writeFile(bad, layout(band("PageHeader", "Kop", 22.68,
                                   memo("M1", "Left=\"0\" Top=\"10\" Width=\"100\" Height=\"16\"",
                                        "[_Job.\"Klantnaam\"]")),
                              "<object class=\"TfrKVNFile\" name=\"Job\"/>"));
        // Gives the exit status and standard output only; what the tool writes to standard error
        // does not show up in the comparisons below. Each run gets at most 60 seconds.
        const auto check = [](const QStringList& args) {
            QProcess process;
            process.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", QStringList{"check"} + args);
            process.waitForFinished(60000);
            return std::pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
        };
        QCOMPARE(check({good, "--job", kSample}), std::pair(0, QString()));
        const auto [status, out] = check({bad, "--job", kSample});
        QCOMPARE(status, 1);
        // The output ends in a line break, which would leave an empty last entry if empty parts
        // were kept.
        QCOMPARE(
            out.split('\n', Qt::SkipEmptyParts),
            QStringList({"error: M1: Text: _Job has no field \"Klantnaam\"",
                         "error: M1: reaches out of its band Kop (Top 3.5 mm, Height 5.6 mm in a band of 8.0 "
                         "mm): on paper it prints over what follows"}));
        // The examples pass, bound to their data as a run binds them.
        for (const auto& [example, args] : std::initializer_list<std::pair<const char*, QStringList>>{
                 {"factuur/Factuur.kvf", {"--job", kSample}},
                 {"artikelen/Artikelen.kvf",
                  {"--job", ORDEXA_SOURCE_DIR "/examples/artikelen/artikelen.kvx"}},
                 {"groepen/Groepen.kvf",
                  {"--data", "Omzet=" ORDEXA_SOURCE_DIR "/examples/groepen/omzet.kvx"}},
                 {"showcase/Showcase.kvf",
                  {"--data", "Maanden=" ORDEXA_SOURCE_DIR "/examples/showcase/maanden.kvx"}}}) {
            const auto [exampleStatus, exampleOut] =
                check(QStringList{ORDEXA_SOURCE_DIR "/examples/" + QString(example)} + args);
            // Only the status is checked, so an example may have warnings or notes but no errors.
            // The output goes into the failure message to show which finding it was.
            QVERIFY2(exampleStatus == 0, qPrintable(QString(example) + ":\n" + exampleOut));
        }
        // A layout file that does not exist ends with 1, like a layout with errors; a call without
        // arguments ends with 2.
        QCOMPARE(check({m_dir.filePath("weg.kvf")}).first, 1);
        QCOMPARE(check({}).first, 2);
    }
};

// Supplies main(). The generated moc code is included below it because the class with Q_OBJECT is
// declared in a .cpp file.
QTEST_MAIN(TestLayoutCheck)
#include "test_layoutcheck.moc"
