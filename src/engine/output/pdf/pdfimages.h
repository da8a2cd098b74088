#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pdfexport.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace ordexa::engine::pdf {

// A picture in the form its image XObject stores it: JPEG bytes (DCTDecode) or compressed pixels
// (FlateDecode), with the transparency as a soft mask of its own.
struct EncodedImage {
    int width = 0;
    int height = 0;
    QByteArray dictionary; // the entries besides /Length and /Filter
    QByteArray data;
    bool deflated = false;
    std::shared_ptr<const EncodedImage> mask;
};

// The picture in the form the options ask for (see PdfOptions::ImageFormat); nullptr for an
// empty or unusable picture. Encoding is done once per process for the same pixels (or JPEG
// bytes) and options: a logo on every invoice of a run is compressed once. Safe to call from any
// thread.
std::shared_ptr<const EncodedImage> encodedImage(const ImageItem& item, const PdfOptions& options);

class PdfObjectWriter;

// The pictures of one document: each written once as an image XObject when a page first shows
// it, however many pages show it again.
class DocumentImages {
public:
    DocumentImages(PdfObjectWriter& writer, const PdfOptions& options)
        : m_writer(writer), m_options(options) {}

    struct Placed {
        QByteArray resource; // the name in the page's resources
        int object = 0;
    };
    // The item's picture, written into the document the first time; an empty name for none.
    Placed place(const ImageItem& item);

private:
    PdfObjectWriter& m_writer;
    const PdfOptions& m_options;
    std::vector<std::pair<std::shared_ptr<const EncodedImage>, Placed>> m_written;
};

} // namespace ordexa::engine::pdf
