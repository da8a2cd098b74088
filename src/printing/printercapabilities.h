#pragma once

#include "printing/pagegeometry.h"
#include "printing/paperbins.h"

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QStringList>

namespace ordexa::printing {

// What a printer's driver tells about it that jobs need: its paper sources, its colour models and
// its default page.
struct PrinterCapabilities {
    enum class BinOption { InputSlot, MediaSource };

    QList<DriverBin> bins;
    // PPD drivers select a bin through their InputSlot option, driverless printers through IPP.
    BinOption binOption = BinOption::MediaSource;
    QStringList colorModels; // the PPD's ColorModel choices; empty when it has none
    PageGeometry page;       // the default page size at the default resolution, upright

    QList<PaperBin> paperBins() const { return numberPaperBins(bins); }
    PageGeometry geometry(bool landscape) const { return landscape ? page.turned() : page; }
    // The printable height in device pixels; in landscape the page's width is its height.
    int printableHeight(bool landscape) const { return geometry(landscape).printablePixels().height(); }
};

} // namespace ordexa::printing
