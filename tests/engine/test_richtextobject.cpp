/*
 * Renders small HTML fragments with a rich text object inside a whole report and checks the glyph
 * runs that reach the prepared page: text, font, color and place. For each test init() builds the
 * report anew, prepare() sets the HTML and runs the report, and the helpers pick the runs of
 * Object1 from the page. Those runs are pointers into the prepared output, so they must not be
 * used after the report is prepared or cleared again.
 */
#include "engine/objects/richtextobject.h"
#include "engine/output/pdfexport.h"
#include "engine/output/textlayout.h"
#include "objectfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

namespace {

// Items of the object that hold something other than a glyph run are skipped; the order of
// itemsOf() is kept.
std::vector<const GlyphRun*> runsOf(const PreparedPage& page) {
    std::vector<const GlyphRun*> runs;
    for (const DisplayItem* item : itemsOf(page, "Object1"))
        if (const auto* run = std::get_if<GlyphRun>(&item->element))
            runs.push_back(run);
    return runs;
}

// Looks within one run at a time, so a phrase whose format changes halfway is not found as a
// whole. Gives the first match, or nullptr.
const GlyphRun* runContaining(const PreparedPage& page, const QString& text) {
    for (const GlyphRun* run : runsOf(page))
        if (run->text().contains(text))
            return run;
    return nullptr;
}

} // namespace

class TestRichTextObject : public QObject {
    Q_OBJECT

    Report m_report;
    RichTextObject* m_object = nullptr;

    // Returns the first page only; a test that spreads over more pages reads m_report.prepared()
    // itself.
    const PreparedPage& prepare(const QString& html) {
        m_object->setProperty("Text", html);
        m_report.PrepareReport();
        return m_report.prepared().pages[0];
    }

private Q_SLOTS:
    void init() {
        m_report.Clear();
        m_object = titleObject<RichTextObject>(m_report, QRectF(20, 10, 200, 300));
        // The value is an expression, hence the inner quotes: the field yields Jansen & <Zn>.
        m_report.dictionary().Set("Naam", "'Jansen & <Zn>'");
    }

    void charactersKeepTheirFormat() {
        const PreparedPage& page = prepare("<p>Gewoon <b>vet</b> <i>schuin</i> <u>onder</u> "
                                           "<span style='color:#ff0000'>rood</span></p>");
        QCOMPARE(pageTexts(page).join(" ").simplified(), "Gewoon vet schuin onder rood");
        QVERIFY(runContaining(page, "vet")->font.bold);
        QVERIFY(!runContaining(page, "Gewoon")->font.bold);
        QVERIFY(runContaining(page, "schuin")->font.italic);
        QVERIFY(runContaining(page, "onder")->font.underline);
        QCOMPARE(runContaining(page, "rood")->color, QColor(Qt::red));
        // One line: every run on the same baseline, each after the one before.
        const auto runs = runsOf(page);
        for (size_t i = 1; i < runs.size(); ++i) {
            QCOMPARE(runs[i]->origin.y(), runs[0]->origin.y());
            QVERIFY(runs[i]->origin.x() >= runs[i - 1]->origin.x() + runs[i - 1]->width - 0.01);
        }
    }

    void expressionsAreTextNotMarkup() {
        // Were the value put into the HTML before parsing, <Zn> would be read as a tag and drop
        // out of the text.
        const PreparedPage& page = prepare("<p>Klant: [Naam]</p>");
        QCOMPARE(pageTexts(page).join(" ").simplified(), "Klant: Jansen & <Zn>");
    }

    void headingsListsAndBreaks() {
        const PreparedPage& page =
            prepare("<h1>Kop</h1><p>een<br>twee</p><ul><li>punt</li></ul><ol><li>eerst</li></ol>");
        QVERIFY(runContaining(page, "Kop")->font.size > 14);
        QVERIFY(runContaining(page, "Kop")->font.bold);
        QVERIFY(runContaining(page, "twee")->origin.y() > runContaining(page, "een")->origin.y());
        QVERIFY(runContaining(page, "\u2022"));
        QVERIFY(runContaining(page, "1."));
        QVERIFY(runContaining(page, "punt")->origin.x() > runContaining(page, "een")->origin.x());
    }

    void wrapsInsideTheBoxAndAligns() {
        const PreparedPage& page = prepare("<p align='right'>" + QString("woord ").repeated(40) + "</p>");
        const auto runs = runsOf(page);
        QVERIFY(runs.size() > 3);
        // 42 here; the 200 wide object less 2 padding on both sides leaves 196, so the right edge
        // lies at 238.
        const double left = 20 + 20 + 2; // page margin + object left + padding
        for (const GlyphRun* run : runs) {
            QVERIFY(run->origin.x() >= left - 0.01);
            // Measured without the blank at the end of a line, which may hang over the edge.
            QVERIFY(run->origin.x() + textWidth(run->text().trimmed().toString(), run->font) <=
                    left + 196 + 0.01);
        }
        // Right aligned: the full lines end at the right edge.
        QVERIFY(std::abs(runs[0]->origin.x() +
                         textWidth(runs[0]->text().trimmed().toString(), runs[0]->font) - (left + 196)) <
                0.5);
    }

    void stretchedObjectGrowsAndBreaksAcrossPages() {
        m_object->setProperty("Height", 20.0);
        m_object->setProperty("Stretched", true);
        m_report.pages()[0]->bands()[0]->setProperty("Stretched", true);
        m_report.pages()[0]->bands()[0]->setProperty("Height", 40.0);
        // Thirty lines do not fit on a page this low, so the stretched band has to continue on a
        // next one.
        m_report.pages()[0]->setProperty("PaperHeight", 200.0);
        prepare("<p>" + QString("regel<br>").repeated(30) + "</p>");
        QVERIFY(m_report.PreparedPageCount() > 1);
        // Counted over all pages: a line lost or repeated at a page break would change the 30.
        QCOMPARE(allTexts(m_report.prepared()).filter("regel").size(), 30);
    }

    void pdfTextIsSelectable() {
        // The bold word splits the sentence into several runs; the text read back must join them
        // without a blank before the comma.
        prepare("<p>Hallo <b>wereld</b>, dit is [Naam].</p>");
        QTemporaryDir dir;
        exportPdf(m_report.prepared(), dir.filePath("rich.pdf"), {});
        QVERIFY2(pdfText(dir.filePath("rich.pdf")).contains("Hallo wereld, dit is Jansen & <Zn>."),
                 qPrintable(pdfText(dir.filePath("rich.pdf"))));
    }
};

QTEST_GUILESS_MAIN(TestRichTextObject)
#include "test_richtextobject.moc"
