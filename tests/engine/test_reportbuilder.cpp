/*
 * Builds small reports in memory, prepares them and compares the texts on the finished pages with
 * lists written out by hand. The usual path is that reportPage, band and memo lay out a page,
 * addDataset supplies the records, PrepareReport builds the pages, and pageTexts, allTexts or
 * findRun read them back. Page and band heights are often chosen so that the lines on a page can
 * be worked out. Several tests add a footer with TOTALPAGES, which needs the page count before the
 * first page is finished and so sets the counting of pages against the pages printed.
 */
#include "reportfixture.h"

#include "engine/expressions/expression.h"
#include "engine/output/recordingprinter.h"

#include <QTest>
#include <algorithm>
#include <array>

using namespace fixture;

// Three records of the fields A and B, which change places after the first record.
class TurningColumns : public data::Dataset {
public:
    int fieldCount() const override { return 2; }
    // Name and value both go through column, so they agree at each record; only the index at which
    // a field stands changes.
    const data::FieldDef& fieldDef(int index) const override { return m_defs[size_t(column(index))]; }
    QVariant value(int index) const override {
        return (column(index) == 0 ? QStringLiteral("a") : QStringLiteral("b")) + QString::number(m_recNo);
    }
    int recordCount() const override { return 3; }
    int recNo() const override { return m_recNo; }
    // Position 3, one past the last record, is allowed and stands for the end.
    void moveTo(int recNo) override { m_recNo = std::clamp(recNo, 0, 3); }

private:
    // At record 0 index 0 is A; from record 1 on index 0 is B. Moving back to the first record
    // turns the columns back, so a new pass meets the first order again.
    int column(int index) const { return m_recNo == 0 ? index : 1 - index; }
    std::array<data::FieldDef, 2> m_defs{data::FieldDef{"A"}, data::FieldDef{"B"}};
    int m_recNo = 0;
};

class TestReportBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Title and summary print once, around one band for each record; LINE# counts from 1.
    void masterDataPrintsEveryRecordWithLineNumbers() {
        Report report;
        auto* page = reportPage(report);
        band(page, BandType::ReportTitle, 20);
        memo(page->bands().back().get(), "Lijst");
        memo(band(page, BandType::MasterData, 16, "Items"), "[LINE#]. [Items.\"Name\"]");
        memo(band(page, BandType::ReportSummary, 16), "Einde");
        report.addDataset("Items", table({"Name"}, {{"appel"}, {"peer"}, {"kers"}}));
        report.PrepareReport();
        QCOMPARE(report.PreparedPageCount(), 1);
        QCOMPARE(pageTexts(report.prepared().pages[0]),
                 QStringList({"Lijst", "1. appel", "2. peer", "3. kers", "Einde"}));
    }

    void pageBreaksRepeatHeadersAndKeepFootersAtTheBottom() {
        Report report;
        auto* page = reportPage(report, 200); // 160 points between the margins
        memo(band(page, BandType::PageHeader, 20), "Kop");
        // A number in place of a data set name prints the band that many times, without any
        // records.
        memo(band(page, BandType::MasterData, 20, "10"), "Regel [LINE#]");
        memo(band(page, BandType::PageFooter, 20), "Pagina [PAGE#] van [TOTALPAGES]");
        report.PrepareReport();
        // 160 - header 20 - footer 20 leaves room for 6 lines a page.
        QCOMPARE(report.PreparedPageCount(), 2);
        const auto& pages = report.prepared().pages;
        QCOMPARE(pageTexts(pages[0]).first(), "Kop");
        QCOMPARE(pageTexts(pages[0]).last(), "Pagina 1 van 2");
        QCOMPARE(pageTexts(pages[1]),
                 QStringList({"Kop", "Regel 7", "Regel 8", "Regel 9", "Regel 10", "Pagina 2 van 2"}));
        const GlyphRun* footer = findRun(pages[1], "Pagina 2 van 2");
        // Page 2 holds only four lines, so its content ends at 20 + 20 + 80 = 120 and a footer
        // that merely followed the last line would start there. A position below 160 shows the
        // footer band at the bottom, between 160 and 180.
        QVERIFY(footer && footer->origin.y() > 200 - 20 - 20);
    }

    // The first page opens with the title, the page header below it (as the designer shows
    // them); the pages after it with the page header. Whatever order the layout lists them in.
    void titleAbovePageHeaderOnTheFirstPage_data() {
        QTest::addColumn<bool>("headerListedFirst");
        QTest::newRow("title listed first") << false;
        QTest::newRow("page header listed first") << true;
    }
    void titleAbovePageHeaderOnTheFirstPage() {
        QFETCH(bool, headerListedFirst);
        Report report;
        auto* page = reportPage(report, 200);
        if (headerListedFirst)
            memo(band(page, BandType::PageHeader, 20), "Kop");
        memo(band(page, BandType::ReportTitle, 30), "Titel");
        if (!headerListedFirst)
            memo(band(page, BandType::PageHeader, 20), "Kop");
        // The first page has 160 - 30 - 20 = 110 points for data, five lines; the other three go
        // to the second page.
        memo(band(page, BandType::MasterData, 20, "8"), "Regel [LINE#]");
        report.PrepareReport();
        const auto& pages = report.prepared().pages;
        QCOMPARE(pages.size(), size_t(2));
        QCOMPARE(pageTexts(pages[0]).mid(0, 3), QStringList({"Titel", "Kop", "Regel 1"}));
        QVERIFY(findRun(pages[0], "Titel")->origin.y() < findRun(pages[0], "Kop")->origin.y());
        QCOMPARE(pageTexts(pages[1]).first(), "Kop");
        QVERIFY(!pageTexts(pages[1]).contains("Titel"));
    }

    // A group ends where the value of its condition changes, and the data lists equal regions next
    // to each other. The same SUM gives the group's total in the group footer, here 10 + 5 = 15,
    // and the total of all records in the summary, 25.
    void groupsWithFootersAndTotals() {
        Report report;
        auto* page = reportPage(report);
        auto* header = band(page, BandType::GroupHeader, 16);
        header->setProperty("Condition", "[Sales.\"Region\"]");
        memo(header, "Regio [Sales.\"Region\"]");
        memo(band(page, BandType::MasterData, 16, "Sales"), "[Sales.\"Amount\"]");
        memo(band(page, BandType::GroupFooter, 16), "Totaal [SUM([Sales.\"Amount\"])] in [COUNT()] regels");
        memo(band(page, BandType::ReportSummary, 16), "Alles [SUM([Sales.\"Amount\"])]");
        report.addDataset("Sales",
                          table({"Region", "Amount"},
                                {{"Noord", 10}, {"Noord", 5}, {"Zuid", 7}, {"West", 1}, {"West", 2}}));
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()),
                 QStringList({"Regio Noord", "10", "5", "Totaal 15 in 2 regels", "Regio Zuid", "7",
                              "Totaal 7 in 1 regels", "Regio West", "1", "2", "Totaal 3 in 2 regels",
                              "Alles 25"}));
    }

    // Group headers are listed from outer to inner and footers from inner to outer, so the first
    // footer belongs to the last header.
    void nestedGroupsCloseInnerFirst() {
        Report report;
        auto* page = reportPage(report);
        auto* outer = band(page, BandType::GroupHeader, 16);
        outer->setProperty("Condition", "[T.\"A\"]");
        memo(outer, "A=[T.\"A\"]");
        auto* inner = band(page, BandType::GroupHeader, 16);
        inner->setProperty("Condition", "[T.\"B\"]");
        memo(inner, "B=[T.\"B\"]");
        memo(band(page, BandType::MasterData, 16, "T"), "[T.\"C\"]");
        memo(band(page, BandType::GroupFooter, 16), "/B");
        memo(band(page, BandType::GroupFooter, 16), "/A");
        // From c2 to c3 only A changes while B stays y. The outer change must close and reopen the
        // inner group too, which gives the second /B before /A and a new header B=y.
        report.addDataset("T",
                          table({"A", "B", "C"}, {{"1", "x", "c1"}, {"1", "y", "c2"}, {"2", "y", "c3"}}));
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList({"A=1", "B=x", "c1", "/B", "B=y", "c2", "/B", "/A",
                                                           "A=2", "B=y", "c3", "/B", "/A"}));
    }

    // Two master data bands, each with its own header, groups, footers and totals; the second
    // row lists the bands in another order than they stand on the page.
    void dataBandsOfOnePagePrintOneAfterTheOther_data() {
        QTest::addColumn<bool>("placedByTop");
        QTest::newRow("listed top to bottom") << false;
        QTest::newRow("placed by Top") << true;
    }

    void dataBandsOfOnePagePrintOneAfterTheOther() {
        QFETCH(bool, placedByTop);
        struct Spec {
            BandType type;
            QString dataset;
            QString condition;
            QString text;
        };
        // The first master data band prints its whole set before the second starts. The footer of
        // the Stock groups prints Kind itself: it has to say pen for the group it closes, although
        // the next record already reads papier.
        const QList<Spec> specs{
            {BandType::ReportTitle, "", "", "Overzicht"},
            {BandType::MasterHeader, "", "", "Orders"},
            {BandType::GroupHeader, "", "[Sales.\"Region\"]", "Regio [Sales.\"Region\"]"},
            {BandType::MasterData, "Sales", "", "[Sales.\"Amount\"]"},
            {BandType::GroupFooter, "", "", "Totaal [SUM([Sales.\"Amount\"])] in [COUNT()]"},
            {BandType::MasterFooter, "", "", "Einde orders [COUNT()]"},
            {BandType::MasterHeader, "", "", "Voorraad"},
            {BandType::GroupHeader, "", "[Stock.\"Kind\"]", "Soort [Stock.\"Kind\"]"},
            {BandType::MasterData, "Stock", "", "[Stock.\"Item\"]"},
            {BandType::GroupFooter, "", "", "[COUNT()] [Stock.\"Kind\"]"},
            {BandType::MasterFooter, "", "", "Einde voorraad [COUNT()]"},
            {BandType::ReportSummary, "", "", "Alles [SUM([Sales.\"Amount\"])]"},
        };
        Report report;
        auto* page = reportPage(report);
        for (qsizetype i = 0; i < specs.size(); ++i) {
            // Placed by Top, the list is filled from the last entry to the first: i = 0 takes
            // entry 11 with Top 220, i = 11 takes entry 0 with Top 0. Only going by Top restores
            // the page order.
            const qsizetype at = placedByTop ? specs.size() - 1 - i : i;
            const Spec& spec = specs[at];
            Band* created = band(page, spec.type, 16, spec.dataset);
            created->setProperty("Condition", spec.condition);
            if (placedByTop)
                created->setProperty("Top", 20.0 * double(at));
            memo(created, spec.text);
        }
        report.addDataset("Sales", table({"Region", "Amount"}, {{"Noord", 10}, {"Noord", 5}, {"Zuid", 7}}));
        report.addDataset("Stock",
                          table({"Kind", "Item"}, {{"pen", "balpen"}, {"pen", "vulpen"}, {"papier", "A4"}}));
        report.PrepareReport();
        // COUNT() in each master footer covers its own band, 3 and 3, not 6 at the second. The
        // summary still knows the Sales total, 22, though Stock was printed last.
        QCOMPARE(allTexts(report.prepared()), QStringList({"Overzicht",
                                                           "Orders",
                                                           "Regio Noord",
                                                           "10",
                                                           "5",
                                                           "Totaal 15 in 2",
                                                           "Regio Zuid",
                                                           "7",
                                                           "Totaal 7 in 1",
                                                           "Einde orders 3",
                                                           "Voorraad",
                                                           "Soort pen",
                                                           "balpen",
                                                           "vulpen",
                                                           "2 pen",
                                                           "Soort papier",
                                                           "A4",
                                                           "1 papier",
                                                           "Einde voorraad 3",
                                                           "Alles 22"}));
    }

    // Each build, and the second pass of one that shows the page count, starts from the same
    // data and layout: data sets at their first record, variables and properties as the build
    // found them, whatever scripts set while the previous build ran.
    void everyBuildStartsFromTheSameState_data() {
        QTest::addColumn<bool>("pageCount");
        QTest::newRow("one pass") << false;
        QTest::newRow("two passes") << true;
    }

    void everyBuildStartsFromTheSameState() {
        QFETCH(bool, pageCount);
        Report report;
        report.dictionary().Set("Teller", "0");
        auto* page = reportPage(report);
        // The title reads the first record before a data band has moved the data set, so a build
        // that began where the last one stopped would not print appel.
        memo(band(page, BandType::ReportTitle, 20), "Titel [Items.\"Name\"]")->setName("Kop");
        auto* data = band(page, BandType::MasterData, 16, "Items");
        // Each record adds 1 to Teller, giving 1, 2, 3. If the value survived, the second pass or
        // the next build would start at 4.
        data->setProperty("OnBeforePrint", "Teller := Teller + 1");
        memo(data, "[Teller] [Items.\"Name\"]");
        auto* summary = band(page, BandType::ReportSummary, 16);
        // This runs after the title has been printed, so it cannot affect its own pass; only a
        // later pass that did not get the properties back would lose the title.
        summary->setProperty("OnBeforePrint", "Kop.Visible := False; Kop.Text := 'weg'");
        memo(summary, "Einde");
        QStringList expected{"Titel appel", "1 appel", "2 peer", "3 kers", "Einde"};
        if (pageCount) {
            memo(band(page, BandType::PageFooter, 16), "Pagina [PAGE#] van [TOTALPAGES]");
            expected << "Pagina 1 van 1";
        }
        report.addDataset("Items", table({"Name"}, {{"appel"}, {"peer"}, {"kers"}}));
        for (int build = 1; build <= 3; ++build) {
            report.PrepareReport();
            QCOMPARE(allTexts(report.prepared()), expected);
        }
        // The variable is put back after the last build as well, not only before the next one.
        QCOMPARE(report.dictionary().Get("Teller"), "0");
    }

    // The count of the pages keeps the totals only when it may read them; where a total decides
    // how far a band stretches, the count sees the same totals as the pages.
    void totalsThatStretchABandCountThePages_data() {
        QTest::addColumn<QString>("stretchedText");
        QTest::newRow("a total in the stretching memo") << "[SUM([Items.\"N\"])]";
        QTest::newRow("a total through a variable") << "[Totaal]";
    }

    void totalsThatStretchABandCountThePages() {
        QFETCH(QString, stretchedText);
        Report report;
        // A variable holds an expression, so the total cannot be seen from the memo's text alone.
        report.dictionary().Set("Totaal", "SUM([Items.\"N\"])");
        auto* page = reportPage(report, 200);
        auto* data = band(page, BandType::MasterData, 16, "Items");
        data->setProperty("Stretched", true);
        memo(data, "[Items.\"N\"]", 0, 100);
        memo(data, "[SUM([Items.\"N\"])]", 100, 100);
        // A digit a line: the running total's digits stretch the band.
        memo(data, stretchedText, 200, 8)->setProperty("Stretched", true);
        memo(band(page, BandType::PageFooter, 20), "Pagina [PAGE#] van [TOTALPAGES]");
        // The running totals are 9, 99, 999, 9999 and 99999, so the narrow memo grows from one
        // line to five. If the count took the totals as empty, the five bands of 16 points would
        // need only 80 of the 140 points above the footer and one page would be counted.
        report.addDataset("Items", table({"N"}, {{9}, {90}, {900}, {9000}, {90000}}));
        report.PrepareReport();
        const int pages = report.PreparedPageCount();
        QVERIFY(pages >= 2);
        QCOMPARE(pageTexts(report.prepared().pages.back()).last(),
                 QStringLiteral("Pagina %1 van %1").arg(pages));
    }

    // Counted by heights alone or with its objects, a band taller than the page breaks across
    // pages the same way when the pages are counted as when they print ("Pagina 4 van 2" once,
    // where only the texts of unframed objects fitted).
    void bandTallerThanAPageCountsItsPages_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("framed");
        QTest::newRow("without scripts") << QString() << true;
        QTest::newRow("with a script") << "Teller := Teller + 1" << true;
        QTest::newRow("unframed, without scripts") << QString() << false;
        QTest::newRow("unframed, with a script") << "Teller := Teller + 1" << false;
    }

    void bandTallerThanAPageCountsItsPages() {
        QFETCH(QString, script);
        QFETCH(bool, framed);
        Report report;
        report.dictionary().Set("Teller", "0");
        auto* page = reportPage(report, 200); // 140 points above the footer
        // Each of the two bands is 300 points high against 140 available, so neither fits a page
        // whole and both have to be cut.
        auto* data = band(page, BandType::MasterData, 300, "2");
        data->setProperty("OnBeforePrint", script);
        // Framed or not: unframed, only the texts show that some of the band fits the page.
        memo(data, "boven [LINE#]", 0, 200, 20)->setProperty("FrameBottom", framed);
        auto* below = memo(data, "onder [LINE#]", 0, 200, 20);
        // At 250 points this memo lies beyond the first 140, so it prints only if the rest of the
        // band is carried on.
        below->setProperty("Top", 250.0);
        below->setProperty("FrameBottom", framed);
        memo(band(page, BandType::PageFooter, 20), "Pagina [PAGE#] van [TOTALPAGES]");
        report.PrepareReport();
        const int pages = report.PreparedPageCount();
        QVERIFY(pages >= 3);
        // PAGE# on the last page and the counted total agree only if the bands were broken alike
        // when counting and when printing.
        QCOMPARE(pageTexts(report.prepared().pages.back()).last(),
                 QStringLiteral("Pagina %1 van %1").arg(pages));
        const QStringList texts = allTexts(report.prepared());
        QVERIFY(texts.contains("boven 1") && texts.contains("onder 1") && texts.contains("onder 2"));
    }

    // Where a field was found is kept between records; a column that moves is found again.
    void fieldReadsFollowAColumnThatMoves() {
        Report report;
        auto* page = reportPage(report);
        auto* data = band(page, BandType::MasterData, 16, "T");
        memo(data, "[T.\"A\"]", 0, 100);
        memo(data, "[T.\"B\"]", 100, 100);
        report.addDataset("T", std::make_shared<TurningColumns>());
        report.PrepareReport();
        // At record 1 field A stands at index 1. A reader that kept index 0 from the first record
        // would print b1 and a1 instead of a1 and b1.
        QCOMPARE(allTexts(report.prepared()), QStringList({"a0", "b0", "a1", "b1", "a2", "b2"}));
    }

    void masterDetailFollowsTheMasterRecord() {
        Report report;
        auto* page = reportPage(report);
        memo(band(page, BandType::MasterData, 16, "Orders"), "Order [Orders.\"Id\"]");
        auto* detail = band(page, BandType::DetailData, 16, "Lines");
        // The detail field stands left and the master field right: lines print where OrderId
        // equals the Id of the current order.
        detail->setProperty("MasterFields", "OrderId=Id");
        memo(detail, "- [Lines.\"Item\"]");
        memo(band(page, BandType::DetailFooter, 16), "[COUNT()] regels");
        report.addDataset("Orders", table({"Id"}, {{"1"}, {"2"}, {"3"}}));
        // The lines of order 1 are not adjacent, so the match cannot stop at the first line that
        // differs. Order 3 has no lines and prints no footer either, and COUNT() starts again with
        // each order.
        report.addDataset("Lines", table({"OrderId", "Item"}, {{"1", "a"}, {"2", "b"}, {"1", "c"}}));
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()),
                 QStringList({"Order 1", "- a", "- c", "2 regels", "Order 2", "- b", "1 regels", "Order 3"}));
    }

    void stretchedMemoBreaksAcrossPagesWithoutLosingLines() {
        Report report;
        auto* page = reportPage(report, 300);
        memo(band(page, BandType::PageHeader, 20), "Kop");
        auto* data = band(page, BandType::MasterData, 20, "1");
        data->setProperty("Stretched", true);
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("regel %1").arg(i);
        memo(data, lines.join('\n'))->setProperty("Stretched", true);
        report.PrepareReport();
        // The header leaves 240 points a page, so two pages would only do with lines of 8 points
        // or less.
        QVERIFY(report.PreparedPageCount() >= 3);
        QStringList printed;
        for (const auto& prepared : report.prepared().pages) {
            QStringList texts = pageTexts(prepared);
            // Taking the header off each page leaves only the memo's lines, which must join up to
            // the full list: none lost, doubled or out of order.
            QCOMPARE(texts.takeFirst(), "Kop");
            for (const QString& text : texts) {
                const GlyphRun* run = findRun(prepared, text);
                QVERIFY2(run->origin.y() < 300 - 20, qPrintable(text));
            }
            printed << texts;
        }
        QCOMPARE(printed, lines);
    }

    void keepTogetherMovesTheWholeBand() {
        Report report;
        auto* page = reportPage(report, 200);
        // This band takes 100 of the 160 points, and the seven lines do not fit in the 60 left.
        // Without KeepTogether the first of them could still print on page 1.
        memo(band(page, BandType::MasterData, 100, "1"), "eerste");
        auto* kept = band(page, BandType::ReportSummary, 20);
        kept->setProperty("Stretched", true);
        kept->setProperty("KeepTogether", true);
        memo(kept, "a\nb\nc\nd\ne\nf\ng", 0, 200, 20)->setProperty("Stretched", true);
        report.PrepareReport();
        QCOMPARE(report.PreparedPageCount(), 2);
        QCOMPARE(pageTexts(report.prepared().pages[1]), QStringList({"a", "b", "c", "d", "e", "f", "g"}));
    }

    void columnsFillLeftThenRight() {
        Report report;
        auto* page = reportPage(report, 140); // room for 5 bands of 20
        page->setProperty("Columns", 2);
        page->setProperty("ColumnGap", 10.0);
        memo(band(page, BandType::ColumnHeader, 20), "Kolom");
        memo(band(page, BandType::MasterData, 20, "8"), "[LINE#]");
        report.PrepareReport();
        QCOMPARE(report.PreparedPageCount(), 1);
        const auto& prepared = report.prepared().pages[0];
        QVERIFY(findRun(prepared, "5")->origin.x() > findRun(prepared, "4")->origin.x());
        QCOMPARE(findRun(prepared, "5")->origin.y(), findRun(prepared, "1")->origin.y());
    }

    void dictionaryVariablesAreExpressions() {
        Report report;
        auto* page = reportPage(report);
        // The inner quotes make the value a string literal. Groet names Klant, so evaluating one
        // variable evaluates the other in turn.
        report.dictionary().Set("Klant", "'Jansen'");
        report.dictionary().Set("Groet", "'Beste ' + [Klant]");
        memo(band(page, BandType::ReportTitle, 20), "[Groet]");
        report.PrepareReport();
        QCOMPARE(allTexts(report.prepared()), QStringList({"Beste Jansen"}));
    }

    void printStartComesFirst() {
        Report report;
        auto* page = reportPage(report, 100);
        // The 60 points between the margins hold three lines of 20, so nine lines make three
        // pages.
        memo(band(page, BandType::MasterData, 20, "9"), "[LINE#]");
        report.PrepareReport();
        QCOMPARE(report.PreparedPageCount(), 3);
        RecordingPrinter printer;
        // 99 cannot be a real result here, so the test also fails when the handler is never
        // called.
        size_t jobsAtStart = 99;
        report.OnPrintStart = [&](Report&) { jobsAtStart = printer.jobs().size(); };
        report.PrintPreparedReport(printer, {"Ordexa Factuur R0001.kvx", "3,1,3", 1, true, PageSet::All, {}});
        QCOMPARE(jobsAtStart, size_t(0));
        QCOMPARE(printer.jobs().size(), size_t(1));
        // The page list counts from 1 and the job from 0; order and repeats are kept, so 3,1,3
        // becomes 2, 0, 2.
        QCOMPARE(printer.jobs()[0].pages, QList<int>({2, 0, 2}));
    }

    // A title band A with child B, whose child is C; C's own child ends the chain or leads back.
    void childBandsPrintInTheirChain_data() {
        QTest::addColumn<QString>("childOfC");
        QTest::addColumn<bool>("hideB");
        QTest::addColumn<QStringList>("printed"); // empty: the report fails
        QTest::newRow("chain ends") << "" << false << QStringList({"A", "B", "C"});
        // Hiding B also keeps C from printing, since C is reached only through B.
        QTest::newRow("hidden child ends it") << "" << true << QStringList({"A"});
        QTest::newRow("unknown child ends it") << "Nergens" << false << QStringList({"A", "B", "C"});
        // The chain runs A, B, C, A: following the names without a check would never end.
        QTest::newRow("back to the first") << "A" << false << QStringList();
        QTest::newRow("its own child") << "C" << false << QStringList();
    }
    void childBandsPrintInTheirChain() {
        QFETCH(QString, childOfC);
        QFETCH(bool, hideB);
        QFETCH(QStringList, printed);
        Report report;
        auto* page = reportPage(report);
        // The memo prints the band's own name, so the list of texts shows the order of the chain.
        const auto named = [](Band* band, const QString& name, const QString& child) {
            band->setName(name);
            band->setProperty("Child", child);
            memo(band, name);
            return band;
        };
        named(band(page, BandType::ReportTitle, 16), "A", "B");
        named(band(page, BandType::Child, 16), "B", "C")->setProperty("Visible", !hideB);
        named(band(page, BandType::Child, 16), "C", childOfC);
        // A row with an empty list must throw; if it does not, the printed texts fail the
        // comparison. A row with a list must not throw; if it does, the first check in the catch
        // block reports the message.
        try {
            report.PrepareReport();
            QCOMPARE(allTexts(report.prepared()), printed);
        } catch (const EExpressionError& error) {
            QVERIFY2(printed.isEmpty(), qPrintable(error.message()));
            // The error names the band that the chain comes back to: A in one row, C in the other.
            QVERIFY2(error.message().contains(childOfC + ": its child bands lead back to it"),
                     qPrintable(error.message()));
        }
    }

    void errorsNameTheObjectAndTheExpression_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("expected");
        // Memo_ does not occur in the text, so it has to come from the object and not from the
        // expression.
        QTest::newRow("syntax") << "[1 +]"
                                << ""
                                << "Memo_";
        QTest::newRow("unknown variable") << "[Onbekend]"
                                          << ""
                                          << "Onbekend";
        QTest::newRow("missing field") << "[T.\"Geen\"]"
                                       << "T"
                                       << "Geen";
        QTest::newRow("missing data set") << "x"
                                          << "Nergens"
                                          << "Nergens";
    }

    void errorsNameTheObjectAndTheExpression() {
        QFETCH(QString, text);
        QFETCH(QString, dataset);
        QFETCH(QString, expected);
        Report report;
        auto* page = reportPage(report);
        memo(band(page, BandType::MasterData, 16, dataset), text);
        report.addDataset("T", table({"A"}, {{"1"}}));
        try {
            report.PrepareReport();
            // QFAIL leaves the function, so a build without an error cannot pass.
            QFAIL("no error");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(TestReportBuilder)
#include "test_reportbuilder.moc"
