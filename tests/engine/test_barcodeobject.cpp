/*
 * Checks barcode objects by preparing a report with one barcode and examining what lands on the
 * page. The broadest test exports the page as a picture and decodes it, so expression evaluation,
 * encoding, rotation and drawing are proved together. The others look at the display items filed
 * under "Object1" or at the text runs: bounds of the bars, digits printed with them, and the frame
 * that replaces a refused value. Each _data method supplies the rows for the test of the same
 * name.
 */
#include "engine/objects/barcodeobject.h"
#include "engine/output/pngexport.h"
#include "objectfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

class TestBarcodeObject : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesFromPicture_data() {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QSizeF>("size");
        // Kept apart from the text because the two can differ: expressions in brackets are
        // evaluated first, and some symbologies add a check digit.
        QTest::addColumn<QString>("decoded");
        // The brackets are evaluated before encoding, so "ORD-[1 + 41]" must read back as
        // "ORD-42".
        QTest::newRow("Code 128") << "Code128"
                                  << "ORD-[1 + 41]" << 0 << QSizeF(220, 70) << "ORD-42";
        // A quarter turn runs the bars along the height, so the box swaps its sides to 70 by 220
        // to give them the same length as upright.
        QTest::newRow("Code 128 turned") << "Code128"
                                         << "ORD-42" << 90 << QSizeF(70, 220) << "ORD-42";
        QTest::newRow("Code 128 upside down") << "Code128"
                                              << "ORD-42" << 180 << QSizeF(220, 70) << "ORD-42";
        QTest::newRow("EAN-13") << "EAN13"
                                << "5901234123457" << 0 << QSizeF(160, 80) << "5901234123457";
        // The lower-case name must be accepted too. The check digit follows from the weights 1 and
        // 3: 17 + 3 * 22 = 83, and 7 brings that to 90.
        QTest::newRow("EAN-13 check digit added")
            << "ean13"
            << "590123412345" << 0 << QSizeF(160, 80) << "5901234123457";
        // Here the weights start with 3: 3 * (9 + 3 + 5 + 7) + (6 + 8 + 0) = 86, so the added
        // digit is 4.
        QTest::newRow("EAN-8") << "EAN8"
                               << "9638507" << 0 << QSizeF(110, 70) << "96385074";
        QTest::newRow("Code 39") << "Code39"
                                 << "KORVANE" << 0 << QSizeF(220, 70) << "KORVANE";
        // This symbology codes digits in pairs; eight digits make four pairs and need no padding.
        QTest::newRow("Interleaved 2 of 5") << "Interleaved2of5"
                                            << "12345678" << 0 << QSizeF(160, 70) << "12345678";
        QTest::newRow("QR") << "QR"
                            << "Ordexa [UPPERCASE('showcase')]" << 0 << QSizeF(100, 100) << "Ordexa SHOWCASE";
        QTest::newRow("QR turned") << "QR"
                                   << "Ordexa" << 270 << QSizeF(100, 100) << "Ordexa";
        // A and B are the start and stop characters of Codabar, and the decoder returns them with
        // the digits.
        QTest::newRow("Codabar") << "Codabar"
                                 << "A40156B" << 0 << QSizeF(160, 70) << "A40156B";
        // The decoder reports UPC-A in its EAN-13 form.
        QTest::newRow("UPC-A") << "UPCA"
                               << "03600029145" << 0 << QSizeF(160, 80) << "0036000291452";
    }

    void decodesFromPicture() {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(int, rotation);
        QFETCH(QSizeF, size);
        QFETCH(QString, decoded);
        Report report;
        // The offset of 40 leaves blank paper around the symbol, which a decoder needs to find
        // where the bars begin.
        auto* barcode = titleObject<BarcodeObject>(report, QRectF(QPointF(40, 40), size));
        barcode->setProperty("Symbology", symbology);
        barcode->setProperty("Text", text);
        barcode->setProperty("Rotation", rotation);
        report.PrepareReport();
        // Checked before decoding, so that a refused value shows its own message and not merely an
        // empty decoder result.
        QVERIFY2(report.errors().isEmpty(), qPrintable(report.errors().join('\n')));
        // Bars are vector outlines, never a picture.
        for (const DisplayItem* item : itemsOf(report.prepared().pages[0], "Object1"))
            QVERIFY(!std::holds_alternative<ImageItem>(item->element));
        // The directory and the picture in it are removed when dir goes out of scope, so decoding
        // has to happen within this method.
        QTemporaryDir dir;
        exportPng(report.prepared(), dir.path(), 200);
        // Comparing with a list of one also fails when a second symbol is found in the picture.
        QCOMPARE(decodeBarcodes(dir.filePath("page-1.png")), QStringList{decoded});
    }

    // No decoder on the machine reads these; they must at least draw bars that fill the box.
    void symbolsWithoutDecoderDraw_data() {
        QTest::addColumn<QString>("symbology");
        QTest::newRow("DataMatrix") << "DataMatrix";
        QTest::newRow("PDF417") << "PDF417";
    }

    void symbolsWithoutDecoderDraw() {
        QFETCH(QString, symbology);
        Report report;
        auto* barcode = titleObject<BarcodeObject>(report, QRectF(0, 0, 200, 80));
        barcode->setProperty("Symbology", symbology);
        barcode->setProperty("Text", "Ordexa 12345");
        report.PrepareReport();
        QVERIFY(report.errors().isEmpty());
        const auto items = itemsOf(report.prepared().pages[0], "Object1");
        // A single item means that all bars share one path, so its bounds are those of the whole
        // symbol.
        QCOMPARE(items.size(), size_t(1));
        const QRectF bars = std::get<PathItem>(items.front()->element).path.boundingRect();
        // The object sits at (0, 0) in its band, which the page margins move to (20, 20). The 0.01
        // on each side allows for rounding.
        QVERIFY(QRectF(20, 20, 200, 80).adjusted(-0.01, -0.01, 0.01, 0.01).contains(bars));
        // The bounds must cover more than an eighth of the box, 2000 of 16000, so a tiny symbol in
        // a corner fails. This measures the extent of the bars, not the inked area.
        QVERIFY(bars.width() * bars.height() > 200 * 80 / 8);
    }

    void humanReadableText() {
        Report report;
        auto* barcode = titleObject<BarcodeObject>(report, QRectF(0, 0, 160, 80));
        barcode->setProperty("Symbology", "EAN13");
        barcode->setProperty("Text", "5901234123457");
        report.PrepareReport();
        // EAN-13 prints its first digit apart and the other twelve in two groups of six. They
        // share a baseline, so pageTexts returns them from left to right.
        QCOMPARE(pageTexts(report.prepared().pages[0]).join('|'), "5|901234|123457");
        barcode->setProperty("ShowText", false);
        // Preparing again replaces the earlier pages, so the runs found above cannot linger in the
        // next check.
        report.PrepareReport();
        QVERIFY(pageTexts(report.prepared().pages[0]).isEmpty());
    }

    void refusedValueLeavesEmptyFrame_data() {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters in EAN-13") << "EAN13"
                                           << "59012341234AB";
        // The right check digit for 590123412345 is 7, so the closing 0 must be refused and not
        // silently corrected.
        QTest::newRow("wrong check digit") << "EAN13"
                                           << "5901234123450";
        // EAN-8 takes seven digits, or eight with the check digit; three fit neither.
        QTest::newRow("EAN-8 length") << "EAN8"
                                      << "123";
        QTest::newRow("nothing to encode") << "QR"
                                           << "";
        QTest::newRow("unknown symbology") << "Morse"
                                           << "SOS";
        QTest::newRow("letters in Interleaved 2 of 5") << "Interleaved2of5"
                                                       << "12A4";
    }

    void refusedValueLeavesEmptyFrame() {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        Report report;
        auto* barcode = titleObject<BarcodeObject>(report, QRectF(0, 0, 160, 80));
        barcode->setProperty("Symbology", symbology);
        barcode->setProperty("Text", text);
        report.PrepareReport();
        QCOMPARE(report.errors().size(), 1);
        // The prefix names the object, which lets a user find the culprit in a layout with many
        // objects.
        QVERIFY2(report.errors().first().startsWith("Object1: "), qPrintable(report.errors().first()));
        const auto items = itemsOf(report.prepared().pages[0], "Object1");
        QCOMPARE(items.size(), size_t(1));
        const auto* frame = std::get_if<PathItem>(&items.front()->element);
        // A pen without a fill tells the frame from bars, which would be filled.
        QVERIFY(frame && frame->pen && !frame->fill);
        // The frame keeps the full size of the object, so the refused barcode still shows where it
        // belongs.
        QCOMPARE(frame->path.boundingRect().size(), QSizeF(160, 80));
    }
};

QTEST_MAIN(TestBarcodeObject)
#include "test_barcodeobject.moc"
