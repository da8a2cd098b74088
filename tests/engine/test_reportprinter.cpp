/*
 * Checks how a print request turns into the sequence of pages to print, and that the recording
 * printer keeps that sequence for each job. The sequence comes about in steps: the page list is
 * read in its own order, then the odd or even positions are picked, and the copies are made last.
 * Requests count pages from 1, the resolved sequence from 0, so the first test adds 1 before it
 * compares.
 */
#include "engine/output/recordingprinter.h"

#include <QTest>

using namespace ordexa::engine;

class TestReportPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolvesPageSequence_data() {
        QTest::addColumn<QString>("pageList");
        QTest::addColumn<int>("pageSet");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("expected"); // 1-based for reading
        const int all = int(PageSet::All);
        QTest::newRow("empty list is all pages") << "" << all << 1 << true << QList<int>{1, 2, 3, 4};
        QTest::newRow("blank list is all pages") << "  " << all << 1 << true << QList<int>{1, 2, 3, 4};
        QTest::newRow("order and repeats kept") << "1,3,3,2" << all << 1 << true << QList<int>{1, 3, 3, 2};
        QTest::newRow("blanks ignored") << " 2 , 1" << all << 1 << true << QList<int>{2, 1};
        QTest::newRow("last page after every page")
            << "1,4,2,4,3,4" << all << 1 << false << QList<int>{1, 4, 2, 4, 3, 4};
        // A list that names no existing page prints nothing. It must not fall back to all pages,
        // as an empty list does.
        QTest::newRow("page beyond the report skipped") << "9" << all << 1 << true << QList<int>{};
        QTest::newRow("zero, negative and text skipped")
            << "0,-1,x,2,,3" << all << 1 << true << QList<int>{2, 3};
        QTest::newRow("odd positions") << "" << int(PageSet::Odd) << 1 << true << QList<int>{1, 3};
        QTest::newRow("even positions") << "" << int(PageSet::Even) << 1 << true << QList<int>{2, 4};
        // Odd means the first and third place in the list, which hold pages 4 and 2. Picking odd
        // page numbers would give page 1.
        QTest::newRow("odd counts positions of the list")
            << "4,1,2" << int(PageSet::Odd) << 1 << true << QList<int>{4, 2};
        QTest::newRow("copies collated") << "1,2" << all << 2 << true << QList<int>{1, 2, 1, 2};
        QTest::newRow("copies not collated") << "1,2" << all << 2 << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("no copies prints once") << "2" << all << 0 << true << QList<int>{2};
        // The positions are picked before the copies are made: page 2 is the one even position,
        // printed three times. The other way round would give 1, 2, 2, 3.
        QTest::newRow("even of copies") << "1,2,3" << int(PageSet::Even) << 3 << false << QList<int>{2, 2, 2};
    }

    void resolvesPageSequence() {
        QFETCH(QString, pageList);
        QFETCH(int, pageSet);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, expected);
        PrintRequest request;
        request.pageList = pageList;
        request.pageSet = PageSet(pageSet);
        request.copies = copies;
        request.collate = collate;
        QList<int> oneBased;
        // The report has 4 pages here, the number the expected lists are based on.
        for (int index : resolvePageSequence(request, 4))
            oneBased.append(index + 1);
        QCOMPARE(oneBased, expected);
    }

    void emptyReportPrintsNothing() { QVERIFY(resolvePageSequence(PrintRequest{}, 0).isEmpty()); }

    void recordingPrinterKeepsEveryJob() {
        PreparedReport report;
        // The pages stay blank, since the printer under test records page numbers and doesn't
        // draw.
        report.pages.resize(3);
        RecordingPrinter printer;
        ReportPrinter& asPrinter = printer;
        PrintRequest request;
        request.title = "Factuur";
        request.pageList = "3,1";
        asPrinter.print(report, request);
        // The same request is changed and used again. The first job must keep the pages it was
        // printed with, and the cleared list now means all pages.
        request.pageList.clear();
        request.copies = 2;
        request.collate = false;
        asPrinter.print(report, request);
        QCOMPARE(printer.jobs().size(), size_t(2));
        QCOMPARE(printer.jobs()[0].request.title, QString("Factuur"));
        QCOMPARE(printer.jobs()[0].pages, (QList<int>{2, 0}));
        // The page count is that of the report, 3, not the 6 pages printed with two copies.
        QCOMPARE(printer.jobs()[1].pageCount, 3);
        QCOMPARE(printer.jobs()[1].pages, (QList<int>{0, 0, 1, 1, 2, 2}));
    }
};

QTEST_GUILESS_MAIN(TestReportPrinter)
#include "test_reportprinter.moc"
