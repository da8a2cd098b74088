/*
 * Writes the PDF that a print job sends, either from chosen pages of a prepared report or from
 * pages still being laid out. Both ways share the same PDF options.
 */
#include "printing/printfile.h"

#include "engine/output/backgroundpagesink.h"
#include "engine/output/pdfexport.h"

namespace ordexa::printing {

namespace {

engine::PdfOptions printOptions(const QString& title) {
    engine::PdfOptions pdf;
    pdf.creator = QStringLiteral("Ordexa");
    pdf.title = title;
    pdf.imageFormat = engine::PdfOptions::ImageFormat::Bmp;
    pdf.groupTextByFont = true;
    return pdf;
}

} // namespace

void writePrintFile(const engine::PreparedReport& report, const QList<int>& pages, const QString& title,
                    const QString& fileName) {
    engine::PdfWriter writer(fileName, printOptions(title));
    for (const int page : pages)
        writer.write(report.pages.at(size_t(page)));
    writer.finish();
}

void writePrintFile(const engine::PageProducer& produce, const QString& title, const QString& fileName) {
    engine::PdfWriter writer(fileName, printOptions(title));
    engine::BackgroundPageSink background(writer);
    produce(background);
    // The waiting pages must reach the writer before the document is closed, so the background
    // sink finishes first and the writer last.
    background.finish();
    writer.finish();
}

} // namespace ordexa::printing
