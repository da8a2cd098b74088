/*
 * Reads a PPD file through libcups into a PrinterCapabilities. The defaults are marked right after
 * opening, because the page size and the resolution are then taken from marked choices. Whatever
 * the PPD does not declare keeps the value the structure starts with, such as the A4 page at 300
 * dpi.
 */
#include "printing/ppdcapabilities.h"

#include "printing/cupsfunctions.h"
#include "support/exceptions.h"

#include <QFile>
#include <cstdio>
#include <memory>
#include <optional>

// CUPS marks its PPD interface deprecated, yet the PPD is the only place where a driver's own tray
// names and texts are found; its replacement maps trays onto a fixed keyword list.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace ordexa::printing {

namespace {

// The CUPS functions called here (cupsfunctions.h).
ORDEXA_CUPS_FUNCTION(ppdClose);
ORDEXA_CUPS_FUNCTION(ppdErrorString);
ORDEXA_CUPS_FUNCTION(ppdFindAttr);
ORDEXA_CUPS_FUNCTION(ppdFindMarkedChoice);
ORDEXA_CUPS_FUNCTION(ppdFindOption);
ORDEXA_CUPS_FUNCTION(ppdLastError);
ORDEXA_CUPS_FUNCTION(ppdMarkDefaults);
ORDEXA_CUPS_FUNCTION(ppdOpenFile);
ORDEXA_CUPS_FUNCTION(ppdPageSize);

struct PpdClose {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

// "600dpi" or "600x300dpi"; nothing when the value is neither.
std::optional<QSize> parseResolution(const char* value) {
    int x = 0;
    int y = 0;
    // The number of fields read tells the forms apart: "600dpi" stops at the missing x and gives
    // 1, so y takes 600 as well, while "600x300dpi" gives 2. Empty text gives a negative count,
    // which is refused below.
    const int fields = value ? std::sscanf(value, "%dx%d", &x, &y) : 0;
    if (fields == 1)
        y = x;
    if (fields < 1 || x <= 0 || y <= 0)
        return std::nullopt;
    return QSize(x, y);
}

std::optional<QSize> defaultResolution(ppd_file_t* ppd) {
    // An attribute that cannot be parsed does not end the search: the marked Resolution choice is
    // tried next.
    if (ppd_attr_t* attr = ppdFindAttr(ppd, "DefaultResolution", nullptr))
        if (const auto resolution = parseResolution(attr->value))
            return resolution;
    if (ppd_choice_t* choice = ppdFindMarkedChoice(ppd, "Resolution"))
        return parseResolution(choice->choice);
    return std::nullopt;
}

} // namespace

PrinterCapabilities readPpdCapabilities(const QString& fileName) {
    const std::unique_ptr<ppd_file_t, PpdClose> ppd(ppdOpenFile(QFile::encodeName(fileName).constData()));
    if (!ppd)
        throw EPrinter(QStringLiteral("The printer driver description %1 cannot be read: %2")
                           .arg(fileName, QString::fromUtf8(ppdErrorString(ppdLastError(nullptr)))));
    // Without this no choice is marked, and neither ppdPageSize without a name nor
    // ppdFindMarkedChoice would find one.
    ppdMarkDefaults(ppd.get());

    PrinterCapabilities capabilities;
    capabilities.binOption = PrinterCapabilities::BinOption::InputSlot;
    if (ppd_option_t* slots = ppdFindOption(ppd.get(), "InputSlot"))
        for (int i = 0; i < slots->num_choices; ++i)
            capabilities.bins.append(
                {QString::fromUtf8(slots->choices[i].choice), QString::fromUtf8(slots->choices[i].text)});
    if (ppd_option_t* models = ppdFindOption(ppd.get(), "ColorModel"))
        for (int i = 0; i < models->num_choices; ++i)
            capabilities.colorModels.append(QString::fromUtf8(models->choices[i].choice));
    // PPD sizes count from the sheet's bottom left.
    if (ppd_size_t* size = ppdPageSize(ppd.get(), nullptr); size && size->top > size->bottom) {
        capabilities.page.paperSize = QSizeF(size->width, size->length);
        // Turns the vertical axis round: on a sheet 842 points long with top 830 and bottom 12,
        // the area starts 12 points below the upper edge and is 818 high.
        capabilities.page.printableArea =
            QRectF(size->left, size->length - size->top, size->right - size->left, size->top - size->bottom);
    }
    if (const auto resolution = defaultResolution(ppd.get()))
        capabilities.page.resolution = *resolution;
    return capabilities;
}

} // namespace ordexa::printing

#pragma GCC diagnostic pop
