/*
 * Checks the layout of text jobs without a printer: bytes go into layoutTextPages together with a
 * page geometry and options, and the resulting glyph runs are compared by position, font and
 * sheet. The expected values are worked out in device pixels, where the layout drops fractions,
 * and then converted to points. The helpers build matching geometry and options and unpack the
 * runs of a sheet. The last test feeds in random bytes to show that odd input still gives pages.
 */
#include "render/textpagelayout.h"
#include "support/exceptions.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ordexa;
using namespace ordexa::render;

// Where the page arithmetic of text jobs puts each run: sheets, halves, lines and columns.
class TestTextPageLayout : public QObject {
    Q_OBJECT

    // A4 less 1/6 inch all round at 300 dpi; device pixels are 0.24 points.
    static printing::PageGeometry page(bool twoUp) {
        const printing::PageGeometry upright;
        return twoUp ? upright.turned() : upright;
    }

    // Passes twoUp on twice, as a turned page and as an option. The two belong together: the
    // option asks for two halves, and the geometry has to be on its side to hold them.
    static engine::PreparedReport layout(const QByteArray& text, bool twoUp = false) {
        TextLayoutOptions options;
        options.twoPagesPerSheet = twoUp;
        options.oem = false;
        return layoutTextPages(text, page(twoUp), options);
    }

    // std::get throws when an item is not a glyph run, so a test using this also fails if the
    // layout puts anything but text on the sheet.
    static QList<engine::GlyphRun> runs(const engine::PreparedPage& sheet) {
        QList<engine::GlyphRun> result;
        for (const engine::DisplayItem& item : sheet.items)
            result << std::get<engine::GlyphRun>(item.element);
        return result;
    }

    static double pixelsToPoints(double pixels) { return pixels * 72 / 300; }

private Q_SLOTS:
    void nothingToPrintIsOneBlankSheet() {
        const engine::PreparedReport report = layout("");
        QCOMPARE(report.pages.size(), size_t(1));
        QVERIFY(report.pages[0].items.empty());
        // The size is that of the whole A4 sheet in points, not of the area within the margins.
        QCOMPARE(report.pages[0].size, QSizeF(595, 842));
    }

    void linesAndColumns() {
        const QList<engine::GlyphRun> printed = runs(layout("ab\ncd\r\nef\rgh\r\n12\r\n1\r\n").pages.at(0));
        QCOMPARE(printed.size(), 6);
        const auto& [ab, cd, ef, gh, twelve, one] =
            std::tie(printed[0], printed[1], printed[2], printed[3], printed[4], printed[5]);
        // 5 mm left margin, fraction of a pixel dropped.
        QCOMPARE(ab.origin.x(), 12 + pixelsToPoints(59));
        // A line feed alone keeps the column; a carriage return alone overprints the line.
        QCOMPARE(cd.origin.x(), ab.origin.x() + ab.width);
        // Integer division on purpose: the 3408 pixels of printable height over 68 lines give 50
        // pixels, exactly 12 points, and not 50.12.
        const double linePitch = pixelsToPoints(3408 / 68);
        QCOMPARE(cd.origin.y() - ab.origin.y(), linePitch);
        QCOMPARE(ef.origin.x(), ab.origin.x());
        QCOMPARE(gh.origin, ef.origin);
        QCOMPARE(twelve.text(), u"12");
        QCOMPARE(one.text(), u"1");
        QCOMPARE(one.origin.y() - twelve.origin.y(), linePitch);
    }

    void pageBreaks_data() {
        QTest::addColumn<bool>("twoUp");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<bool>("lastInRightHalf");
        QTest::newRow("68 lines fill a page") << false << 68 << 1 << false;
        QTest::newRow("line 69 opens page 2") << false << 69 << 2 << false;
        QTest::newRow("73 lines fill a left half") << true << 73 << 1 << false;
        QTest::newRow("line 74 goes right") << true << 74 << 1 << true;
        QTest::newRow("line 147 opens sheet 2") << true << 147 << 2 << false;
    }

    void pageBreaks() {
        QFETCH(bool, twoUp);
        QFETCH(int, lines);
        QFETCH(int, sheets);
        QFETCH(bool, lastInRightHalf);
        const engine::PreparedReport report = layout(QByteArray("x\r\n").repeated(lines), twoUp);
        QCOMPARE(report.pages.size(), size_t(sheets));
        const engine::GlyphRun last = runs(report.pages.back()).last();
        QCOMPARE(last.origin.x() > report.pages.back().size.width() / 2, lastInRightHalf);
        // The first line of a later sheet has to start at the same height as on the first sheet.
        QCOMPARE(runs(report.pages.back()).first().origin.y(), runs(report.pages.front()).first().origin.y());
    }

    // The form feed moves to the right half, not to a new sheet. A change of style starts a new
    // run, which has to begin where the previous one ended instead of at a margin.
    void boldContinuesTheLineInTheRightHalf() {
        const engine::PreparedReport report = layout("\fab<B>cd</B>\r\n", true);
        QCOMPARE(report.pages.size(), size_t(1));
        const QList<engine::GlyphRun> printed = runs(report.pages[0]);
        QCOMPARE(printed.size(), 2);
        QVERIFY(printed[0].origin.x() > report.pages[0].size.width() / 2);
        QVERIFY(printed[1].font.bold);
        QCOMPARE(printed[1].origin.x(), printed[0].origin.x() + printed[0].width);
        QCOMPARE(printed[1].origin.y(), printed[0].origin.y());
    }

    void twoPagesPerSheetUseASmallerFont() {
        const double single = runs(layout("x").pages[0]).first().font.size;
        // Comparing the ratio keeps the test independent of the unit of the font size. Half of 46
        // is 23, and 23 * 29 / 21 = 31.76, cut to 31.
        const double twoUp = runs(layout("x", true).pages[0]).first().font.size;
        // Half the cell height, stretched by 29/21: 46 pixels become 31.
        QCOMPARE(qRound(twoUp / single * 46), 31);
    }

    void picaSizeZeroPrintsAtTwelvePoints() {
        const auto size = [](double pica) {
            TextLayoutOptions options;
            options.picaSize = pica;
            return runs(layoutTextPages("x", page(false), options).pages[0]).first().font.size;
        };
        QCOMPARE(size(0), size(12));
        QCOMPARE(size(0.5), size(12)); // the fraction is dropped first
        QVERIFY(size(11) < size(12));
    }

    // At 72 dpi one point is one pixel: "<20>" halves a one-pixel font to nothing.
    void textThatWouldNotShowFails_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fails");
        QTest::newRow("all text invisible") << QByteArray("<20>tekst\r\n") << true;
        QTest::newRow("only blanks invisible") << QByteArray("tekst<20>   \r\n") << false;
        QTest::newRow("some text shows") << QByteArray("<20>klein</20>tekst\r\n") << false;
        QTest::newRow("no text") << QByteArray("<20>\r\n\f") << false;
    }
    void textThatWouldNotShowFails() {
        QFETCH(QByteArray, text);
        QFETCH(bool, fails);
        printing::PageGeometry coarse;
        coarse.resolution = QSize(72, 72);
        TextLayoutOptions options;
        options.picaSize = 1;
        if (fails)
            QVERIFY_THROWS_EXCEPTION(Exception, layoutTextPages(text, coarse, options));
        else
            QVERIFY(!layoutTextPages(text, coarse, options).pages.empty());
    }

    void anyBytesLayOut() {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        QByteArray text(200000, Qt::Uninitialized);
        for (char& byte : text)
            byte = char(random.bounded(256));
        // Markup and control bytes often enough to switch pitch and style and to turn pages.
        for (qsizetype at = 0; at + 5 < text.size(); at += random.bounded(5, 60))
            text.replace(at, 4,
                         QByteArrayList{"<17>", "</B>", "<I>\f", "\r\n\n\n", "<B>\r"}[random.bounded(5)]);
        for (const bool twoUp : {false, true}) {
            TextLayoutOptions options;
            options.twoPagesPerSheet = twoUp;
            const engine::PreparedReport report = layoutTextPages(text, page(twoUp), options);
            QVERIFY(report.pages.size() > 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestTextPageLayout)
#include "test_textpagelayout.moc"
