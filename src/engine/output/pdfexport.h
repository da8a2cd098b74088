#pragma once

#include "engine/output/displaylist.h"

#include <QString>

namespace ordexa::engine {

struct PdfOptions {
    QString creator;
    QString title;
    // Jpeg: pictures are stored as JPEG at jpegQuality (1..100). At 100 a picture that came as
    // JPEG keeps its own bytes, which no new encoding could improve. Bmp: pictures are stored
    // losslessly.
    enum class ImageFormat { Bmp, Jpeg } imageFormat = ImageFormat::Jpeg;
    int jpegQuality = 90;
};

// Writes the report as a PDF with the fonts embedded as subsets and the text extractable. The
// file appears whole or not at all: an existing file is replaced only once the new one is
// complete. Throws EFCreateError naming the file when it cannot be written.
void exportPdf(const PreparedReport& report, const QString& fileName, const PdfOptions& options);

} // namespace ordexa::engine
