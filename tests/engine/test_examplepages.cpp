#include "pagedump.h"

#include "data/recordsetreader.h"
#include "engine/model/report.h"
#include "engine/output/backgroundpagesink.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QFile>
#include <QTest>

using namespace ordexa;

// The examples prepared by the engine give the very pages they gave when these fixtures were
// written: the same texts, glyphs, lines and pictures at the same places. Run with
// ORDEXA_WRITE_PAGE_FIXTURES=1 to write the fixtures anew after a deliberate change.
class TestExamplePages : public QObject {
    Q_OBJECT

    const dataobjects::TfrKVNComponents m_dataObjects;

    static QString example(const QString& relative) { return ORDEXA_SOURCE_DIR "/examples/" + relative; }
    static QString fixture(const QString& name) {
        return ORDEXA_SOURCE_DIR "/tests/engine/fixtures/pages/" + name + ".txt";
    }

    // The layout bound to its data: a job file through "DataSource", or a data set by name.
    static void load(engine::Report& report, const QString& layout, const QString& job,
                     const QString& dataset, const QString& data) {
        QVERIFY(report.LoadFromFile(example(layout)));
        if (!job.isEmpty())
            report.dictionary().Set("DataSource", engine::Dictionary::quoted(example(job)));
        if (!dataset.isEmpty())
            report.addDataset(dataset,
                              std::make_shared<data::MemoryDataset>(data::readRecordsetFile(example(data))));
    }

    static QString pagesText(const std::vector<engine::PreparedPage>& pages) {
        QString text;
        for (size_t i = 0; i < pages.size(); ++i)
            text += fixture::pageText(pages[i], int(i + 1));
        return text;
    }

    // The pages as a PDF file gets them: each handed on as soon as it is finished, through the
    // writer's own thread.
    static QString streamedPagesText(engine::Report& report) {
        std::vector<engine::PreparedPage> pages;
        engine::PageCollector collector(pages);
        engine::BackgroundPageSink background(collector, 2);
        report.PrepareReport(background);
        background.finish();
        return pagesText(pages);
    }

    static void compareLines(const QString& pages, const QStringList& expected, const char* way) {
        const QStringList actual = pages.split('\n');
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
            if (actual[i] != expected[i])
                QFAIL(qPrintable(QString("%1, line %2 differs:\n  was: %3\n  now: %4")
                                     .arg(way)
                                     .arg(i + 1)
                                     .arg(expected[i], actual[i])));
        QCOMPARE(actual.size(), expected.size());
    }

private Q_SLOTS:
    void initTestCase() { design::registerReportFunctions(); }

    void samePagesAsBefore_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("data");
        QTest::newRow("artikelen") << "artikelen/Artikelen.kvf"
                                   << "artikelen/artikelen.kvx"
                                   << ""
                                   << "";
        QTest::newRow("factuur") << "factuur/Factuur.kvf"
                                 << "factuur/R0001.kvx"
                                 << ""
                                 << "";
        QTest::newRow("groepen") << "groepen/Groepen.kvf"
                                 << ""
                                 << "Omzet"
                                 << "groepen/omzet.kvx";
        QTest::newRow("showcase") << "showcase/Showcase.kvf"
                                  << ""
                                  << "Maanden"
                                  << "showcase/maanden.kvx";
    }

    void samePagesAsBefore() {
        QFETCH(QString, layout);
        QFETCH(QString, job);
        QFETCH(QString, dataset);
        QFETCH(QString, data);
        engine::Report report;
        load(report, layout, job, dataset, data);
        report.PrepareReport();
        const QString pages = pagesText(report.prepared().pages);
        QFile file(fixture(QTest::currentDataTag()));
        if (qEnvironmentVariableIsSet("ORDEXA_WRITE_PAGE_FIXTURES")) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pages.toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QStringList expected = QString::fromUtf8(file.readAll()).split('\n');
        compareLines(pages, expected, "kept");
        if (QTest::currentTestFailed())
            return;
        compareLines(streamedPagesText(report), expected, "streamed");
        QVERIFY(report.prepared().pages.empty());
    }
};

QTEST_MAIN(TestExamplePages)
#include "test_examplepages.moc"
