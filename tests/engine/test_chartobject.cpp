/*
 * Checks charts through the shapes and texts they leave on a prepared page. Before each test and
 * each data row, init rebuilds the report with one chart of 300 by 200 and a data set of three
 * months and two series, one value being negative. The tests then change a few chart properties,
 * prepare the report and either count and measure the filled paths or read the error list.
 */
#include "engine/objects/chartobject.h"
#include "objectfixture.h"

#include <QTest>

using namespace fixture;

namespace {

// Keeps drawing order, which lets callers tell legend swatches from series by index. Paths that
// are only stroked, such as lines, are left out.
std::vector<const PathItem*> filledPaths(const PreparedPage& page) {
    std::vector<const PathItem*> paths;
    for (const DisplayItem* item : itemsOf(page, "Object1"))
        if (const auto* path = std::get_if<PathItem>(&item->element); path && path->fill)
            paths.push_back(path);
    return paths;
}

} // namespace

class TestChartObject : public QObject {
    Q_OBJECT

    Report m_report;
    // The object belongs to the layout of m_report, so the pointer is stale after Clear() until
    // init sets it again.
    ChartObject* m_chart = nullptr;
    std::shared_ptr<data::MemoryDataset> m_data;

private Q_SLOTS:
    void init() {
        // One test object serves all test methods, so what the previous one left in the report has
        // to go first.
        m_report.Clear();
        m_chart = titleObject<ChartObject>(m_report, QRectF(0, 0, 300, 200));
        // The numbers are given as text, since table() declares String columns; the chart has to
        // convert them.
        m_data = table({"Maand", "Omzet", "Kosten"},
                       {{"jan", "100", "80"}, {"feb", "250.5", "90"}, {"mrt", "-40", "60"}});
        m_report.addDataset("Cijfers", m_data);
        m_chart->setProperty("DataSet", "Cijfers");
        m_chart->setProperty("CategoryField", "Maand");
        m_chart->setProperty("ValueFields", "Omzet;Kosten");
        m_chart->setProperty("Title", "Omzet");
    }

    void barChartHasLabelsBarsAndLegend() {
        // Read after the chart: the chart leaves the data set where it found it.
        memo(m_report.pages().front()->bands().front().get(), "Na [Cijfers.\"Maand\"]", 0, 300, 20)
            ->setProperty("Top", 200.0);
        m_report.PrepareReport();
        QVERIFY2(m_report.errors().isEmpty(), qPrintable(m_report.errors().join('\n')));
        const PreparedPage& page = m_report.prepared().pages[0];
        const QStringList texts = pageTexts(page);
        // The months come from the category field, "Kosten" is a series name and "0" labels the
        // zero line.
        for (const char* expected : {"Omzet", "jan", "feb", "mrt", "Kosten", "0"})
            QVERIFY2(texts.contains(expected), expected);
        // The legend's two swatches, then one outline per series holding its bars.
        const auto paths = filledPaths(page);
        // Two swatches and two series make four. Index 2 is therefore the first series, "Omzet",
        // with one subpath for each month.
        QCOMPARE(paths.size(), size_t(4));
        QCOMPARE(paths[2]->path.toSubpathPolygons().size(), 3);
        // The negative bar hangs below the zero line, the others stand on it.
        const QList<QPolygonF> bars = paths[2]->path.toSubpathPolygons();
        // On the page y grows downwards, so the bottom of a positive bar and the top of a negative
        // one both lie on the zero line.
        QCOMPARE(bars[0].boundingRect().bottom(), bars[1].boundingRect().bottom());
        QCOMPARE(bars[2].boundingRect().top(), bars[0].boundingRect().bottom());
        // The values are 250.5 and 100, a ratio of 2.505; 2.4 leaves some room for rounding.
        QVERIFY(bars[1].boundingRect().height() > bars[0].boundingRect().height() * 2.4);
        // Everything stays inside the object.
        for (const DisplayItem* item : itemsOf(page, "Object1"))
            if (const auto* path = std::get_if<PathItem>(&item->element))
                QVERIFY(QRectF(20, 20, 300, 200).contains(path->path.boundingRect()));
        QVERIFY(texts.contains("Na jan"));
    }

    void lineAndPie_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("filled");
        QTest::newRow("line") << "Line" << 2; // legend swatches only
        // Only "Omzet" counts for the pie: 100 and 250.5 give slices and -40 gives none, while the
        // legend still lists all three months. "Kosten" would have given three slices.
        QTest::newRow("pie") << "Pie" << 5;   // two positive slices, three legend swatches
    }

    void lineAndPie() {
        QFETCH(QString, type);
        QFETCH(int, filled);
        m_chart->setProperty("ChartType", type);
        m_report.PrepareReport();
        QVERIFY(m_report.errors().isEmpty());
        QCOMPARE(int(filledPaths(m_report.prepared().pages[0]).size()), filled);
    }

    void missingDataIsReported_data() {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("error");
        QTest::newRow("data set") << "Onbekend"
                                  << "Omzet"
                                  << "Object1: data set 'Onbekend' not found";
        // The start of the message proves little here, so the test also looks for the field name
        // in it.
        QTest::newRow("field") << "Cijfers"
                               << "Winst"
                               << "Object1: ";
        QTest::newRow("no fields") << "Cijfers"
                                   << ""
                                   << "Object1: no value fields";
    }

    void missingDataIsReported() {
        QFETCH(QString, dataset);
        QFETCH(QString, fields);
        QFETCH(QString, error);
        m_chart->setProperty("DataSet", dataset);
        m_chart->setProperty("ValueFields", fields);
        m_report.PrepareReport();
        // One mistake must give one message, not one for each record or series.
        QCOMPARE(m_report.errors().size(), 1);
        QVERIFY2(m_report.errors().first().startsWith(error), qPrintable(m_report.errors().first()));
        // Picks the word that tells the user what is wrong: the field "Winst" when the data set
        // exists, otherwise the name of the data set that was not found.
        QVERIFY(m_report.errors().first().contains(fields.isEmpty()       ? "fields"
                                                   : dataset == "Cijfers" ? "Winst"
                                                                          : dataset));
    }
};

// The tests read display items and show no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestChartObject)
#include "test_chartobject.moc"
