/*
 * Checks the PNG export by writing prepared pages into a temporary folder and reading the pictures
 * back. twoPages builds a small report by hand, so picture sizes and pixel positions follow from
 * known points. The other tests give the exporter glyph runs it cannot draw, resolutions it must
 * refuse and a folder that does not exist.
 */
#include "engine/output/pngexport.h"
#include "engine/output/textlayout.h"
#include "glyphrunfixture.h"
#include "support/exceptions.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa::engine;

namespace {

// The first page keeps the default size and the second is 144 by 72 points, so a size carried over
// from page to page would show.
PreparedReport twoPages() {
    PreparedReport report;
    PreparedPage first;
    TextBox box;
    box.width = 300;
    FontSpec font;
    font.size = 36;
    for (GlyphRun run : layoutText("Factuur", font, box).runs) {
        run.origin += QPointF(72, 72);
        first.items.push_back({run, {}});
    }
    first.items.push_back({LineItem{{0, 144}, {144, 144}, PenSpec{Qt::red, 2, Qt::SolidLine}}, {}});
    report.pages.push_back(first);
    PreparedPage second;
    second.size = QSizeF(144, 72);
    report.pages.push_back(second);
    return report;
}

} // namespace

class TestPngExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesOnePicturePerPage() {
        QTemporaryDir dir;
        exportPng(twoPages(), dir.path(), 144);
        const QImage first(dir.filePath("page-1.png"));
        const QImage second(dir.filePath("page-2.png"));
        // Pixels are points times dpi / 72, rounded: A4 is 595.28 points wide, so 144 dpi gives
        // 1190.55, hence 1191.
        QCOMPARE(first.size(), QSize(1191, 1684));
        QCOMPARE(second.size(), QSize(288, 144));
        QCOMPARE(second.pixelColor(10, 10), QColor(Qt::white));
        // The red rule at y = 144 pt runs through pixel row 288.
        QCOMPARE(first.pixelColor(100, 288), QColor(Qt::red));
        // The text box starts one inch in; its capitals fill rows 158..209 at 36 points.
        bool inked = false;
        for (int x = 144; x < 400 && !inked; ++x)
            inked = first.pixelColor(x, 190).value() < 128;
        QVERIFY(inked);
        QCOMPARE(first.pixelColor(100, 100), QColor(Qt::white));
    }

    void unusableGlyphRunsAreSkipped() {
        PreparedReport report;
        PreparedPage page;
        GlyphRun missingFont = fixture::glyphRun({1, 2}, {{0, 10}, {5, 10}});
        missingFont.fontFile = "/nonexistent/font.ttf";
        page.items.push_back({missingFont, {}});
        // Font, file, origin and position come from a real layout, so the glyph number alone sets
        // this run apart.
        const GlyphRun x = layoutText("x", FontSpec(), TextBox{100}).runs.front();
        GlyphRun unknownGlyph = fixture::glyphRun({65000}, {x.positions()[0]}, "x", {0});
        unknownGlyph.fontFile = x.fontFile;
        unknownGlyph.font = x.font;
        unknownGlyph.origin = x.origin;
        page.items.push_back({unknownGlyph, {}});
        report.pages.push_back(page);
        QTemporaryDir dir;
        exportPng(report, dir.path(), 72);
        QCOMPARE(QImage(dir.filePath("page-1.png")).size(), QSize(595, 842));
    }

    void rejectsUnusableResolution_data() {
        QTest::addColumn<double>("dpi");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -72.0;
        QTest::newRow("too fine") << 100000.0;
        // NaN compares false with every bound, so a plain check for too small or too large would
        // let it through.
        QTest::newRow("not a number") << qQNaN();
    }

    void rejectsUnusableResolution() {
        QFETCH(double, dpi);
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ordexa::ERangeError, exportPng(twoPages(), dir.path(), dpi));
        // The refusal has to come before the first file is written.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void missingFolderRaisesCreateError() {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ordexa::EFCreateError, exportPng(twoPages(), dir.filePath("missing"), 72));
    }
};

QTEST_MAIN(TestPngExport)
#include "test_pngexport.moc"
