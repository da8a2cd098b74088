#include "pagedump.h"
#include "pdfcheck.h"

#include "data/recordsetreader.h"
#include "engine/model/report.h"
#include "engine/output/backgroundpagesink.h"
#include "engine/output/pdfexport.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

// The examples prepared by the engine give the very pages they gave when these fixtures were
// written: the same texts, glyphs, lines and pictures at the same places. Run with
// ORDEXA_WRITE_PAGE_FIXTURES=1 to write the fixtures anew after a deliberate change.
class TestExamplePages : public QObject {
    Q_OBJECT

    const dataobjects::TfrKVNComponents m_dataObjects;

    static QString example(const QString& relative) { return ORDEXA_SOURCE_DIR "/examples/" + relative; }
    static QString fixture(const QString& name, const QString& kind = "pages") {
        return ORDEXA_SOURCE_DIR "/tests/engine/fixtures/" + kind + "/" + name + ".txt";
    }
    static bool writingFixtures() { return qEnvironmentVariableIsSet("ORDEXA_WRITE_PAGE_FIXTURES"); }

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

    // The layout and data of the test's current row.
    static void loadRow(engine::Report& report) {
        QFETCH(QString, layout);
        QFETCH(QString, job);
        QFETCH(QString, dataset);
        QFETCH(QString, data);
        load(report, layout, job, dataset, data);
    }

    static QString pagesText(const std::vector<engine::PreparedPage>& pages) {
        QString text;
        // Page numbers in the dump start at 1.
        for (size_t i = 0; i < pages.size(); ++i)
            text += fixture::pageText(pages[i], int(i + 1));
        return text;
    }

    // The pages as a PDF file gets them: each handed on as soon as it is finished, through the
    // writer's own thread.
    static QString streamedPagesText(engine::Report& report) {
        std::vector<engine::PreparedPage> pages;
        // The collector fills pages by reference, and the background sink passes pages on to the
        // collector. Declared in this order, each is destroyed before the one it uses.
        engine::PageCollector collector(pages);
        engine::BackgroundPageSink background(collector, 2);
        report.PrepareReport(background);
        // The other thread may still be handing on pages when PrepareReport returns, so pages must
        // not be read before finish().
        background.finish();
        return pagesText(pages);
    }

    // The way, "kept" or "streamed", goes into the message, since both runs are compared with the
    // same stored lines.
    static void compareLines(const QString& pages, const QStringList& expected, const char* way) {
        const QStringList actual = pages.split('\n');
        // Stops at the end of the shorter list and reports the first difference by line. The sizes
        // are compared afterwards, so a dump that is merely cut short or longer still fails.
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
            if (actual[i] != expected[i])
                QFAIL(qPrintable(QString("%1, line %2 differs:\n  was: %3\n  now: %4")
                                     .arg(way)
                                     .arg(i + 1)
                                     .arg(expected[i], actual[i])));
        QCOMPARE(actual.size(), expected.size());
    }

private Q_SLOTS:
    // Layouts call these functions by name, so they have to be registered before the first report
    // is prepared.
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
        engine::Report report;
        loadRow(report);
        report.PrepareReport();
        const QString pages = pagesText(report.prepared().pages);
        QFile file(fixture(QTest::currentDataTag()));
        if (writingFixtures()) {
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

    // The example as the PDF road writes it (pages streamed to the writer's thread), read back
    // as a user's tools read it: the readers find no fault, and every word pdftotext finds has
    // the text and, within 0.05 pt, the box it had when the fixture was written (each word's
    // left edge on its first glyph's place in the page's display list).
    void pdfWordsAsBefore_data() { samePagesAsBefore_data(); }
    void pdfWordsAsBefore() {
        engine::Report report;
        loadRow(report);
        const QString pdf = m_dir.filePath(QString(QTest::currentDataTag()) + ".pdf");
        writePdf(report, pdf);
        QCOMPARE(fixture::pdfFaults(pdf), QString());
        const QList<fixture::PdfWord> words = fixture::pdfWords(pdf);
        QFile file(fixture(QTest::currentDataTag(), "pdfwords"));
        if (writingFixtures()) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (const fixture::PdfWord& word : words)
                file.write(QString("%1 %2 %3 %4 %5 %6\n")
                               .arg(word.page)
                               .arg(word.box.left(), 0, 'f', 3)
                               .arg(word.box.top(), 0, 'f', 3)
                               .arg(word.box.right(), 0, 'f', 3)
                               .arg(word.box.bottom(), 0, 'f', 3)
                               .arg(word.text)
                               .toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QStringList expected = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(words.size(), expected.size());
        // The order pdftotext reads the words in is its own guess at the layout; what counts is
        // that each word of the fixture is found again, on its page, where it was.
        QList<fixture::PdfWord> unmatched = words;
        for (const QString& line : expected) {
            const QStringList was = line.split(' ');
            const QRectF box(QPointF(was[1].toDouble(), was[2].toDouble()),
                             QPointF(was[3].toDouble(), was[4].toDouble()));
            const auto found =
                std::find_if(unmatched.begin(), unmatched.end(), [&](const fixture::PdfWord& word) {
                    const double moved =
                        qMax(qMax(qAbs(word.box.left() - box.left()), qAbs(word.box.right() - box.right())),
                             qMax(qAbs(word.box.top() - box.top()), qAbs(word.box.bottom() - box.bottom())));
                    return word.page == was[0].toInt() && word.text == was.mid(5).join(' ') && moved <= 0.05;
                });
            QVERIFY2(found != unmatched.end(), qPrintable("not found again within 0.05 pt: " + line));
            unmatched.erase(found);
        }
    }

    // The showcase's barcodes, drawn as outlines into the PDF, still decode from its pages.
    void barcodesDecodeFromThePdf() {
        engine::Report report;
        load(report, "showcase/Showcase.kvf", "", "Maanden", "showcase/maanden.kvx");
        const QString pdf = m_dir.filePath("barcodes.pdf");
        writePdf(report, pdf);
        const QString stem = m_dir.filePath("barcodes");
        QCOMPARE(fixture::runReader("pdftoppm", {"-r", "300", "-png", pdf, stem}).status, 0);
        QStringList decoded;
        for (const QString& png : QDir(m_dir.path()).entryList({"barcodes-*.png"}))
            decoded += fixture::runReader("zbarimg", {"--quiet", "--raw", m_dir.filePath(png)})
                           .output.split('\n', Qt::SkipEmptyParts);
        decoded.sort();
        QCOMPARE(decoded, (QStringList{"0036000291452", "12345678", "5901234123457", "96385074", "A40156B",
                                       "KORVANE", "ORD-0042", "Ordexa showcase Bakkerij De Korf", "ROT-90"}));
    }

private:
    static void writePdf(engine::Report& report, const QString& pdf) {
        engine::PdfOptions options;
        options.creator = "Ordexa";
        engine::PdfWriter writer(pdf, options);
        engine::BackgroundPageSink background(writer);
        report.PrepareReport(background);
        background.finish();
        writer.finish();
    }

    QTemporaryDir m_dir;
};

QTEST_MAIN(TestExamplePages)
#include "test_examplepages.moc"
