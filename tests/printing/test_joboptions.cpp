/*
 * Runs a table of device settings through jobOptions and compares the result, flattened to one
 * line of name=value pairs, with an expected text. Each row picks one of two printers: one whose
 * trays go by InputSlot and which lists colour models, or one with bare tray names and neither of
 * these. Because the pairs are joined in list order, a row fixes the order of the options as well
 * as their values.
 */
#include "printing/joboptions.h"

#include <QTest>

using namespace ordexa::printing;

Q_DECLARE_METATYPE(DeviceSettings)

namespace {

PrinterCapabilities ppdPrinter() {
    PrinterCapabilities printer;
    printer.binOption = PrinterCapabilities::BinOption::InputSlot;
    // Upper and Lower are expected under their well-known numbers 1 and 2. Tray5 has no such
    // number and becomes 256, which is why a row below asks for 256 to reach it.
    printer.bins = {{"Upper", "Bovenste lade"}, {"Lower", "Onderste lade"}, {"Tray5", "Lade 5"}};
    printer.colorModels = {"CMYK", "Gray"};
    return printer;
}

PrinterCapabilities driverlessPrinter() {
    PrinterCapabilities printer;
    // binOption keeps its default and colorModels stays empty, so a tray is expected as
    // media-source and a colour choice brings no ColorModel. The tray "auto" does not use up 256,
    // so that number falls to tray-2.
    printer.bins = {{"auto", ""}, {"tray-2", ""}};
    return printer;
}

DeviceSettings settings(std::optional<int> duplex, std::optional<int> bin, std::optional<bool> color,
                        std::optional<bool> landscape = std::nullopt) {
    return DeviceSettings{duplex, bin, color, landscape};
}

QString optionsText(const QList<JobOption>& options) {
    QStringList parts;
    for (const auto& [name, value] : options)
        parts << name + "=" + value;
    return parts.join(' ');
}

} // namespace

class JobOptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data() {
        QTest::addColumn<DeviceSettings>("settings");
        QTest::addColumn<bool>("driverless");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << DeviceSettings{} << false << "";
        QTest::newRow("one-sided") << settings(1, {}, {}) << false << "sides=one-sided";
        QTest::newRow("long edge") << settings(2, {}, {}) << false << "sides=two-sided-long-edge";
        QTest::newRow("short edge") << settings(3, {}, {}) << false << "sides=two-sided-short-edge";
        // Only codes 1 to 3 are shown with a sides value. For 7 the option is left out and the job
        // goes on without an error.
        QTest::newRow("unknown duplex code") << settings(7, {}, {}) << false << "";
        QTest::newRow("upper tray") << settings({}, 1, {}) << false << "InputSlot=Upper";
        QTest::newRow("driver tray") << settings({}, 256, {}) << false << "InputSlot=Tray5";
        // The printer has no bin numbered 3, so no tray option may appear, not even a nearby one.
        QTest::newRow("tray not listed") << settings({}, 3, {}) << false << "";
        QTest::newRow("ipp tray") << settings({}, 256, {}) << true << "media-source=tray-2";
        QTest::newRow("colour") << settings({}, {}, true) << false
                                << "print-color-mode=color ColorModel=CMYK";
        QTest::newRow("monochrome") << settings({}, {}, false) << false
                                    << "print-color-mode=monochrome ColorModel=Gray";
        QTest::newRow("monochrome without ColorModel")
            << settings({}, {}, false) << true << "print-color-mode=monochrome";
        QTest::newRow("landscape") << settings({}, {}, {}, true) << false << "orientation-requested=4";
        QTest::newRow("portrait") << settings({}, {}, {}, false) << false << "orientation-requested=3";
        QTest::newRow("all") << settings(2, 2, false, false) << false
                             << "sides=two-sided-long-edge InputSlot=Lower print-color-mode=monochrome "
                                "ColorModel=Gray orientation-requested=3";
    }
    void options() {
        QFETCH(DeviceSettings, settings);
        QFETCH(bool, driverless);
        QFETCH(QString, expected);
        QCOMPARE(optionsText(jobOptions(settings, driverless ? driverlessPrinter() : ppdPrinter())),
                 expected);
    }
};

QTEST_GUILESS_MAIN(JobOptionsTest)
#include "test_joboptions.moc"
