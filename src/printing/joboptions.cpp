/*
 * Turns a printer's device settings into the name and value pairs that CUPS takes with a job.
 * jobOptions goes through the settings one by one, and the helpers translate each value into a
 * keyword or return nothing, in which case the option is left out of the list. Bin numbers and
 * colour choices are resolved against the capabilities of the same printer.
 */
#include "printing/joboptions.h"

namespace ordexa::printing {

namespace {

std::optional<QString> sides(int duplex) {
    switch (duplex) {
    case 1:
        return QStringLiteral("one-sided");
    case 2:
        return QStringLiteral("two-sided-long-edge");
    case 3:
        return QStringLiteral("two-sided-short-edge");
    default:
        return std::nullopt;
    }
}

// The bins are numbered afresh on each call. numberPaperBins returns one entry per driver bin in
// the same order, so index i fits both lists. With the bins "Upper" and "Tray X", numbered 1 and
// 256, the number 256 gives the keyword "Tray X".
std::optional<JobOption> binOption(int number, const PrinterCapabilities& printer) {
    const QList<PaperBin> numbered = printer.paperBins();
    for (qsizetype i = 0; i < numbered.size(); ++i) {
        if (numbered[i].number != number)
            continue;
        const QString option = printer.binOption == PrinterCapabilities::BinOption::InputSlot
                                   ? QStringLiteral("InputSlot")
                                   : QStringLiteral("media-source");
        return JobOption{option, printer.bins[i].keyword};
    }
    return std::nullopt;
}

// The first of the usual ColorModel choices for colour or for grey that the driver offers.
std::optional<QString> colorModel(bool color, const QStringList& models) {
    static const QStringList colorChoices{QStringLiteral("RGB"), QStringLiteral("CMYK"),
                                          QStringLiteral("Color"), QStringLiteral("RGBA")};
    static const QStringList grayChoices{QStringLiteral("Gray"),       QStringLiteral("Grayscale"),
                                         QStringLiteral("KGray"),      QStringLiteral("Mono"),
                                         QStringLiteral("Monochrome"), QStringLiteral("Black")};
    // The choices form the outer loop, so their order decides, not the driver's: a driver listing
    // CMYK before RGB still gets RGB for colour. The driver's own spelling is returned.
    for (const QString& choice : color ? colorChoices : grayChoices)
        for (const QString& model : models)
            if (model.compare(choice, Qt::CaseInsensitive) == 0)
                return model;
    return std::nullopt;
}

} // namespace

QList<JobOption> jobOptions(const DeviceSettings& settings, const PrinterCapabilities& printer) {
    QList<JobOption> options;
    if (settings.duplex)
        if (const auto value = sides(*settings.duplex))
            options.append({QStringLiteral("sides"), *value});
    if (settings.paperSource)
        if (const auto option = binOption(*settings.paperSource, printer))
            options.append(*option);
    if (settings.color) {
        options.append({QStringLiteral("print-color-mode"),
                        *settings.color ? QStringLiteral("color") : QStringLiteral("monochrome")});
        if (const auto model = colorModel(*settings.color, printer.colorModels))
            options.append({QStringLiteral("ColorModel"), *model});
    }
    // IPP orientation values: 3 is portrait, 4 is landscape.
    if (settings.landscape)
        options.append({QStringLiteral("orientation-requested"),
                        *settings.landscape ? QStringLiteral("4") : QStringLiteral("3")});
    return options;
}

} // namespace ordexa::printing
