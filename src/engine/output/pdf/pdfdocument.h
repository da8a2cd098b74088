#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pdf/pdffonts.h"
#include "engine/output/pdf/pdfimages.h"
#include "engine/output/pdf/pdfobjectwriter.h"
#include "engine/output/pdfexport.h"

#include <QDateTime>
#include <QIODevice>
#include <vector>

namespace ordexa::engine::pdf {

// A PDF document written to a device page by page: each page's content, resources and pictures
// go out as the page comes, and only the page tree's list, the fonts' glyphs and the objects'
// offsets are kept until finish() writes the fonts, the page tree, the catalog and the document
// information.
class PdfDocument {
public:
    PdfDocument(QIODevice& out, const PdfOptions& options);

    void addPage(const PreparedPage& page);
    void finish();
    // Whether every byte so far reached the device.
    bool ok() const { return m_writer.ok(); }

private:
    // The catalog's metadata and output intent of a PDF/A file.
    QByteArray archivalEntries(const QDateTime& created);

    PdfOptions m_options;
    PdfObjectWriter m_writer;
    DocumentFonts m_fonts;
    DocumentImages m_images;
    int m_pagesObject;
    std::vector<int> m_pages;
    // The resources of the page before, which the next page mostly shares.
    QByteArray m_resources;
    int m_resourcesObject = 0;
};

} // namespace ordexa::engine::pdf
