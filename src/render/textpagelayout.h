#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pagesink.h"
#include "printing/pagegeometry.h"

#include <QByteArrayView>

namespace ordexa::render {

struct TextLayoutOptions {
    double picaSize = 11;          // points of the base font, fraction dropped; 0: 12
    bool twoPagesPerSheet = false; // two logical pages side by side on a landscape sheet
    bool oem = true;               // the text is in the OEM (DOS) code page
};

// Lays out line-printer text the way the printer canvas took it: in device pixels of the page's
// printable area, 68 lines per page (73 with two pages per sheet), a fixed-pitch font whose
// pitch, bold and italic the markup switches. Nothing is wrapped or clipped. There is at least
// one sheet; `page` is the sheet as it lies (turned already for two pages per sheet). A pica size
// of 0 prints at 12 points. Each sheet goes to the sink as soon as it is full. Throws Exception,
// once the last sheet is laid out, when text that is more than blanks came out invisible: what
// the sink took must then not be printed.
void layoutTextPages(QByteArrayView text, const printing::PageGeometry& page,
                     const TextLayoutOptions& options, engine::PageSink& sheets);
// The same, keeping every sheet.
engine::PreparedReport layoutTextPages(QByteArrayView text, const printing::PageGeometry& page,
                                       const TextLayoutOptions& options);

} // namespace ordexa::render
