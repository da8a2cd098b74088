/*
 * Checks how driver trays get their numbers, how a PPD file is read into printer capabilities, and
 * how page geometry converts between points and device pixels. The numbering is tested first on
 * plain lists and then again through the fixture PPD, whose trays pass through paperBins. Lengths
 * are in points of 1/72 inch, so pixels come from points * dpi / 72.
 */
#include "printing/paperbins.h"
#include "printing/ppdcapabilities.h"
#include "support/exceptions.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ordexa::printing;

Q_DECLARE_METATYPE(QList<DriverBin>)

namespace {

// Writes number and name in list order, so a comparison also shows that numbering keeps the order
// of the driver's trays.
QString binsText(const QList<PaperBin>& bins) {
    QStringList parts;
    for (const PaperBin& bin : bins)
        parts << QString("%1 %2").arg(bin.number).arg(bin.name);
    return parts.join(", ");
}

} // namespace

class PaperBinsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbering_data() {
        QTest::addColumn<QList<DriverBin>>("bins");
        QTest::addColumn<QString>("expected");
        // Upper, Lower and Manual have fixed numbers 1, 2 and 4. Tray5 has none and takes the
        // first free number from 256 upwards.
        QTest::newRow("ppd trays") << QList<DriverBin>{{"Upper", "Bovenste lade"},
                                                       {"Lower", "Onderste lade"},
                                                       {"Manual", "Handinvoer"},
                                                       {"Tray5", "Lade 5"}}
                                   << "1 Bovenste lade, 2 Onderste lade, 4 Handinvoer, 256 Lade 5";
        QTest::newRow("every well-known name")
            << QList<DriverBin>{{"OnlyOne", ""},     {"Middle", ""},      {"Envelope", ""},
                                {"EnvManual", ""},   {"AutoSelect", ""},  {"Tractor", ""},
                                {"SmallFormat", ""}, {"LargeFormat", ""}, {"LargeCapacity", ""},
                                {"Cassette", ""},    {"FormSource", ""}}
            << "1 OnlyOne, 3 Middle, 5 Envelope, 6 EnvManual, 7 AutoSelect, 8 Tractor, 9 SmallFormat, "
               "10 LargeFormat, 11 LargeCapacity, 14 Cassette, 15 FormSource";
        // Names from IPP share the fixed numbers: "top" is 1 like Upper. The two without one,
        // tray-1 and by-pass-tray, count up as 256 and 257. An empty description falls back to the
        // keyword, so "top" is shown as the name.
        QTest::newRow("ipp media sources") << QList<DriverBin>{{"auto", "Automatic"},
                                                               {"tray-1", "Tray 1"},
                                                               {"top", ""},
                                                               {"large-capacity", ""},
                                                               {"by-pass-tray", "Bypass"}}
                                           << "7 Automatic, 256 Tray 1, 1 top, 11 large-capacity, 257 Bypass";
        // Upper and Top both stand for 1, as MANUAL_FEED and Manual both stand for 4. The first in
        // the list keeps the number; the later ones move on to 256 and 257, so a number still
        // points to one tray.
        QTest::newRow("a number is given once")
            << QList<DriverBin>{{"Upper", "A"}, {"Top", "B"}, {"MANUAL_FEED", "C"}, {"Manual", "D"}}
            << "1 A, 256 B, 4 C, 257 D";
        QTest::newRow("no bins") << QList<DriverBin>{} << "";
    }
    void numbering() {
        QFETCH(QList<DriverBin>, bins);
        QFETCH(QString, expected);
        QCOMPARE(binsText(numberPaperBins(bins)), expected);
    }

    void ppdDeclaresTraysColourAndPage() {
        const PrinterCapabilities printer =
            readPpdCapabilities(ORDEXA_SOURCE_DIR "/tests/printing/fixtures/trays.ppd");
        QCOMPARE(printer.binOption, PrinterCapabilities::BinOption::InputSlot);
        QCOMPARE(binsText(printer.paperBins()),
                 "1 Bovenste lade, 2 Onderste lade, 4 Handinvoer, 256 Lade 5 (briefpapier)");
        QCOMPARE(printer.bins[3].keyword, "Tray5");
        QCOMPARE(printer.colorModels, QStringList({"RGB", "Gray"}));
        QCOMPARE(printer.page.resolution, QSize(600, 600));
        // A4's imageable area 18 36 577 806: 770 points high, 559 wide, at 600 dpi.
        QCOMPARE(printer.printableHeight(false), 770 * 600 / 72);
        // Landscape measures across the sheet: 559 * 600 / 72 gives 4658, the fraction being
        // dropped by whole-number division.
        QCOMPARE(printer.printableHeight(true), 559 * 600 / 72);
        QCOMPARE(printer.page.paperSize, QSizeF(595, 842));
        // The PPD gives two corners, QRectF a corner and a size: 577 - 18 = 559 wide and 806 - 36
        // = 770 high.
        QCOMPARE(printer.page.printableArea, QRectF(18, 36, 559, 770));
    }

    void pageGeometryInDevicePixels() {
        PageGeometry page;
        page.paperSize = QSizeF(600, 800);
        page.printableArea = QRectF(10, 20, 570, 740); // margins: left 10, top 20, right 20, bottom 40
        page.resolution = QSize(300, 600);
        QCOMPARE(page.printablePixels(), QSize(570 * 300 / 72, 740 * 600 / 72));
        // 300 pixels across at 300 dpi and 600 down at 600 dpi are both one inch, or 72 points,
        // counted from the corner of the printable area.
        QCOMPARE(page.toPoints(QPointF(300, 600)), QPointF(10 + 72, 20 + 72));

        const PageGeometry turned = page.turned();
        QCOMPARE(turned.paperSize, QSizeF(800, 600));
        // The old bottom margin of 40 becomes the left one and the old left margin of 10 the top
        // one. Unequal margins in the page above make a turn the wrong way show up here.
        QCOMPARE(turned.printableArea, QRectF(40, 10, 740, 570));
        // The two resolutions change places with the axes, otherwise the pixel size of a turned
        // page would be wrong.
        QCOMPARE(turned.resolution, QSize(600, 300));
        QCOMPARE(turned.printablePixels(), QSize(740 * 600 / 72, 570 * 300 / 72));
    }

    void notAPpdIsAPrinterError() {
        QTemporaryDir folder;
        const QString file = folder.filePath("broken.ppd");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("this is no driver\n");
        // Closing flushes the text to disk, so the reader sees the contents and not an empty file.
        out.close();
        QVERIFY_THROWS_EXCEPTION(ordexa::EPrinter, readPpdCapabilities(file));
        QVERIFY_THROWS_EXCEPTION(ordexa::EPrinter, readPpdCapabilities(folder.filePath("missing.ppd")));
    }
};

QTEST_GUILESS_MAIN(PaperBinsTest)
#include "test_paperbins.moc"
