#pragma once

#include "engine/output/pagesink.h"

#include <QString>
#include <memory>
#include <vector>

namespace ordexa::engine {

// A file that travels inside the PDF. Its bytes are read when the PDF is finished and stored as
// they are; nothing in them is run or interpreted.
struct PdfAttachment {
    QString path;
    // The name the PDF gives it; the path's file name when empty.
    QString name;
    QString mimeType;
    // Source: what the document was made from (the job file). Alternative: the same document in
    // another form, for a program to read (an e-invoice's data).
    enum class Relationship { Source, Alternative } relationship = Relationship::Alternative;
};

struct PdfOptions {
    QString creator;
    QString title;
    // Jpeg: pictures are stored as JPEG at jpegQuality (1..100). At 100 a picture that came as
    // JPEG keeps its own bytes, which no new encoding could improve. Bmp: pictures are stored
    // losslessly.
    enum class ImageFormat { Bmp, Jpeg } imageFormat = ImageFormat::Jpeg;
    int jpegQuality = 90;
    // For print data, which is drawn and never read: text of one colour is drawn grouped by font
    // and size rather than in page order. The marks are the same, written in far fewer operations
    // (a page of a text job in about two thirds of the time), but a viewer would select the text
    // in that order.
    bool groupTextByFont = false;
    // PDF/A-2b, for archives: XMP metadata naming the level, an sRGB output intent, and nothing
    // transparent (translucent colours are drawn opaque, pictures flattened on white and never
    // smoothed). Fonts are always embedded and nothing is ever encrypted.
    bool archival = false;
    // Files embedded in the PDF, which makes it PDF/A-3b: everything PDF/A-2b asks for (archival
    // is implied), with each file listed in the catalog's associated files and embedded files.
    std::vector<PdfAttachment> attachments;
};

// Writes pages to a PDF file as they come, with the fonts embedded as subsets and the text
// extractable. The file appears whole or not at all: only finish() replaces an existing file, once
// the new one is complete; a writer destroyed before that leaves nothing behind. Throws
// EFCreateError naming the file when it cannot be written.
class PdfWriter : public PageSink {
public:
    PdfWriter(const QString& fileName, const PdfOptions& options);
    ~PdfWriter() override;

    void write(const PreparedPage& page);
    void addPage(PreparedPage page) override { write(page); }
    void readPage(const PreparedPage& page) override { write(page); }
    void finish();
    int pageCount() const { return m_pageCount; }
    // How much of the file was handed over to be written, also after a failure: the room the
    // file needed at least.
    qint64 bytesWritten() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    int m_pageCount = 0;
    qint64 m_bytesAtFinish = 0;
};

// Writes the report as a PDF with the fonts embedded as subsets and the text extractable. The
// file appears whole or not at all: an existing file is replaced only once the new one is
// complete. Throws EFCreateError naming the file when it cannot be written.
void exportPdf(const PreparedReport& report, const QString& fileName, const PdfOptions& options);

} // namespace ordexa::engine
