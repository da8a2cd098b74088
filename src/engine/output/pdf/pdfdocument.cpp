#include "engine/output/pdf/pdfdocument.h"

#include "engine/output/pdf/pdfarchival.h"
#include "engine/output/pdf/pdfattachments.h"
#include "engine/output/pdf/pdfdeflate.h"
#include "engine/output/pdf/pdfpagecontent.h"
#include "engine/output/pdf/pdfsyntax.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace ordexa::engine::pdf {

namespace {

// PDF viewers accept pages up to 200 inches; a degenerate size would make the whole file invalid.
constexpr double MinPageSide = 1;
constexpr double MaxPageSide = 14400;

double pageSide(double points) {
    return points >= MinPageSide ? qMin(points, MaxPageSide) : MinPageSide;
}

// Embedded files make the document PDF/A-3, which asks for all that PDF/A-2 does.
PdfOptions documentOptions(PdfOptions options) {
    options.archival = options.archival || !options.attachments.empty();
    return options;
}

} // namespace

PdfDocument::PdfDocument(QIODevice& out, const PdfOptions& options)
    : m_options(documentOptions(options)), m_writer(out), m_fonts(m_writer), m_images(m_writer, m_options),
      m_pagesObject(m_writer.reserve()) {}

void PdfDocument::addPage(const PreparedPage& page) {
    const double width = pageSide(page.size.width());
    const double height = pageSide(page.size.height());
    const PageContent content(page, m_fonts, m_images, m_options);
    const int contents = m_writer.writeStream({}, deflatePage(content.operators()), true);
    QByteArray resources = content.resources();
    if (resources != m_resources) {
        m_resourcesObject = m_writer.write(resources);
        m_resources = std::move(resources);
    }
    QByteArray dictionary = "<</Type/Page/Parent ";
    appendReference(dictionary, m_pagesObject);
    dictionary.append("/MediaBox[0 0 ");
    appendNumber(dictionary, width);
    dictionary.append(' ');
    appendNumber(dictionary, height);
    dictionary.append("]/Resources ");
    appendReference(dictionary, m_resourcesObject);
    dictionary.append("/Contents ");
    appendReference(dictionary, contents);
    dictionary.append(">>");
    m_pages.push_back(m_writer.write(dictionary));
}

QByteArray PdfDocument::archivalEntries(const QDateTime& created) {
    // The metadata stays uncompressed, so that tools which do not read PDF find it.
    const int metadata = m_writer.writeStream(
        "/Type/Metadata/Subtype/XML",
        archivalMetadata(m_options.attachments.empty() ? 2 : 3, m_options.title, m_options.creator, created),
        false);
    const int profile = m_writer.writeStream("/N 3", deflate(srgbProfile()), true);
    QByteArray entries = "/Metadata ";
    appendReference(entries, metadata);
    entries.append(
        "/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB IEC61966-2.1)"
        "/Info(sRGB IEC61966-2.1)/DestOutputProfile ");
    appendReference(entries, profile);
    entries.append(">>]");
    return entries;
}

void PdfDocument::finish() {
    m_fonts.finish();
    QByteArray pages = "<</Type/Pages/Kids[";
    for (int page : m_pages) {
        appendReference(pages, page);
        pages.append(' ');
    }
    pages.append("]/Count ");
    appendInteger(pages, qint64(m_pages.size()));
    pages.append(">>");
    m_writer.write(m_pagesObject, pages);

    // To the second, as both the document information and the metadata say it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    QByteArray catalog = "<</Type/Catalog/Pages ";
    appendReference(catalog, m_pagesObject);
    if (m_options.archival)
        catalog.append(archivalEntries(now));
    if (!m_options.attachments.empty())
        catalog.append(writeAttachments(m_writer, m_options.attachments));
    catalog.append(">>");
    const int catalogObject = m_writer.write(catalog);

    QByteArray info = "<</Creator";
    appendTextString(info, m_options.creator);
    info.append("/Title");
    appendTextString(info, m_options.title);
    info.append("/CreationDate");
    info.append(pdfDate(now));
    info.append(">>");
    const int infoObject = m_writer.write(info);

    // The file's identifier, from what tells this document from another: its title, the second it
    // was made, its pages and its size. The same document made again in the same second gets the
    // same identifier, which is as it should be.
    const QByteArray id = QCryptographicHash::hash(m_options.title.toUtf8() + pdfDate(now) +
                                                       QByteArray::number(qint64(m_pages.size())) +
                                                       QByteArray::number(m_writer.size()),
                                                   QCryptographicHash::Md5)
                              .toHex()
                              .toUpper();
    QByteArray trailer = "/Root ";
    appendReference(trailer, catalogObject);
    trailer.append("/Info ");
    appendReference(trailer, infoObject);
    trailer.append("/ID[<" + id + "><" + id + ">]");
    m_writer.finish(trailer);
}

} // namespace ordexa::engine::pdf
