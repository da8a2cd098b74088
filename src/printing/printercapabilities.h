#pragma once

#include "printing/paperbins.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QStringList>

namespace ordexa::printing {

// What a printer's driver tells about it that jobs need: its paper sources, its colour models and
// the printable part of its default page.
struct PrinterCapabilities {
    enum class BinOption { InputSlot, MediaSource };

    QList<DriverBin> bins;
    // PPD drivers select a bin through their InputSlot option, driverless printers through IPP.
    BinOption binOption = BinOption::MediaSource;
    QStringList colorModels;        // the PPD's ColorModel choices; empty when it has none
    QSizeF printableArea{571, 818}; // points, page upright: A4 less 1/6 inch all round
    QSize resolution{300, 300};     // dots per inch

    QList<PaperBin> paperBins() const { return numberPaperBins(bins); }
    // The printable height in device pixels; in landscape the page's width is its height.
    int printableHeight(bool landscape) const;
};

} // namespace ordexa::printing
