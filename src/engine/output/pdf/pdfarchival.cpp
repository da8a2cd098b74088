/*
 * Builds the two pieces of archival data as byte arrays for the caller to place in the PDF. The
 * metadata is put together as fixed XML text around the part number, title, creator and date, and
 * the colour profile comes from Qt's built-in sRGB colour space, so no profile file is needed.
 */
#include "engine/output/pdf/pdfarchival.h"

#include <QColorSpace>

namespace ordexa::engine::pdf {

QByteArray archivalMetadata(int part, const QString& title, const QString& creator,
                            const QDateTime& created) {
    // In UTC the ISO form ends in Z, so the time is unambiguous without a local offset.
    const QByteArray date = created.toUTC().toString(Qt::ISODate).toUtf8();
    // Title and creator are escaped before they go in, since a bare & or < would make the packet
    // malformed XML.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
           "<pdfaid:part>" +
           QByteArray::number(part) +
           "</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
           "</rdf:Description>\n"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           title.toHtmlEscaped().toUtf8() +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "</rdf:Description>\n"
           "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
           "<xmp:CreatorTool>" +
           creator.toHtmlEscaped().toUtf8() + "</xmp:CreatorTool>\n<xmp:CreateDate>" + date +
           "</xmp:CreateDate>\n"
           "</rdf:Description>\n"
           "</rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end=\"w\"?>";
}

QByteArray srgbProfile() {
    return QColorSpace(QColorSpace::SRgb).iccProfile();
}

} // namespace ordexa::engine::pdf
