#pragma once

#include "engine/output/pdfexport.h"

#include <cairo.h>

namespace ordexa::engine {

// The picture as a cairo surface for the PDF writer (the caller destroys it), in the form the
// options ask for: with JPEG bytes attached, which cairo copies into the PDF unchanged, or
// plain pixels, which cairo stores losslessly. nullptr for an empty or unusable picture.
cairo_surface_t* pdfImageSurface(const ImageItem& item, const PdfOptions& options);

} // namespace ordexa::engine
