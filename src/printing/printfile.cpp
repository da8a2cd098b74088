#include "printing/printfile.h"

#include "engine/output/pdfexport.h"

namespace ordexa::printing {

void writePrintFile(const engine::PreparedReport& report, const QString& fileName) {
    engine::PdfOptions pdf;
    pdf.creator = QStringLiteral("Ordexa");
    pdf.title = report.title;
    pdf.imageFormat = engine::PdfOptions::ImageFormat::Bmp;
    engine::exportPdf(report, fileName, pdf);
}

} // namespace ordexa::printing
