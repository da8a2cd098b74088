/*
 * Embeds files in a PDF and builds the catalog entries that point to them. For each attachment the
 * file's stream is written first, then a file specification that refers to the stream's object
 * number; the specification's own number goes into both the /AF array and the name tree. The array
 * keeps the order of the attachments, while the tree is written at the end from a sorted map.
 */
#include "engine/output/pdf/pdfattachments.h"

#include "engine/output/pdf/pdfdeflate.h"
#include "engine/output/pdf/pdfsyntax.h"
#include "support/safefile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <map>

namespace ordexa::engine::pdf {

namespace {

// A name object: bytes outside printable ASCII and the delimiters as #xx, so that a MIME type
// such as text/xml reads as one name.
void appendName(QByteArray& out, const QByteArray& name) {
    out.append('/');
    for (char c : name) {
        const uchar byte = uchar(c);
        if (byte < 0x21 || byte > 0x7E || QByteArrayView("#/()<>[]{}%").contains(c)) {
            out.append('#');
            // Padded to two digits, as a name's escape must have: a slash gives #2F, a line feed
            // #0A.
            out.append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        } else {
            out.append(c);
        }
    }
}

// A file specification's /F is a byte string: characters outside printable ASCII become '_'
// there, while /UF keeps the name whole.
QString asciiName(const QString& name) {
    // Works on UTF-16 units, so a character outside the basic plane becomes two underscores.
    QString ascii = name;
    for (QChar& c : ascii)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            c = u'_';
    return ascii;
}

// Holds the whole file in memory. Size and checksum are taken from the bytes before compression,
// as they describe the file a reader extracts.
int writeEmbeddedFile(PdfObjectWriter& writer, const PdfAttachment& attachment) {
    const QByteArray data = readWholeFile(attachment.path);
    QByteArray dictionary = "/Type/EmbeddedFile/Subtype";
    appendName(dictionary, attachment.mimeType.isEmpty() ? QByteArray("application/octet-stream")
                                                         : attachment.mimeType.toUtf8());
    dictionary.append("/Params<</Size ");
    appendInteger(dictionary, data.size());
    dictionary.append("/ModDate");
    dictionary.append(pdfDate(QFileInfo(attachment.path).lastModified()));
    // The first > closes the checksum's hex string, the other two the /Params dictionary.
    dictionary.append("/CheckSum<" + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex() + ">>>");
    return writer.writeStream(dictionary, deflate(data), true);
}

} // namespace

QByteArray writeAttachments(PdfObjectWriter& writer, const std::vector<PdfAttachment>& attachments) {
    QByteArray associated = "/AF[";
    // The name tree's keys must be unique and in order.
    std::map<QString, int> byName;
    for (const PdfAttachment& attachment : attachments) {
        const QString name =
            attachment.name.isEmpty() ? QFileInfo(attachment.path).fileName() : attachment.name;
        // Written before the specification, which needs the stream's object number.
        const int file = writeEmbeddedFile(writer, attachment);
        QByteArray specification = "<</Type/Filespec/F";
        appendTextString(specification, asciiName(name));
        specification.append("/UF");
        appendTextString(specification, name);
        specification.append("/EF<</F ");
        appendReference(specification, file);
        specification.append("/UF ");
        appendReference(specification, file);
        specification.append(attachment.relationship == PdfAttachment::Relationship::Source
                                 ? ">>/AFRelationship/Source>>"
                                 : ">>/AFRelationship/Alternative>>");
        const int object = writer.write(specification);
        appendReference(associated, object);
        associated.append(' ');
        // Only the tree's key is made unique; /F and /UF keep the name as it is. Two attachments
        // called data.xml get the keys "data.xml" and "data.xml (2)". Names differing only in
        // characters replaced by '_' collide in the same way.
        QString key = asciiName(name);
        for (int n = 2; byName.contains(key); ++n)
            key = asciiName(name) + QStringLiteral(" (%1)").arg(n);
        byName.emplace(key, object);
    }
    // Closes the array and goes on with the tree, so the result is a run of entries to go inside
    // the catalog's dictionary. Without attachments both lists are empty.
    associated.append("]/Names<</EmbeddedFiles<</Names[");
    // The keys are pure ASCII here, so the map's order is also the byte order a name tree needs.
    for (const auto& [key, object] : byName) {
        appendTextString(associated, key);
        appendReference(associated, object);
    }
    associated.append("]>>>>");
    return associated;
}

} // namespace ordexa::engine::pdf
