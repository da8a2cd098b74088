/*
 * Writes numbered PDF objects to a device one after another and ends with the cross-reference
 * table that locates them. A number can be reserved before its object is written, so objects can
 * refer to later ones. The put functions count the bytes that begin records as offsets, and finish
 * comes last because its table covers the objects written until then.
 */
#include "engine/output/pdf/pdfobjectwriter.h"

#include "engine/output/pdf/pdfsyntax.h"

#include <cstring>

namespace ordexa::engine::pdf {

PdfObjectWriter::PdfObjectWriter(QIODevice& out) : m_out(out) {
    // The comment's bytes above 127 tell transfer programs the file is binary.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

int PdfObjectWriter::reserve() {
    m_offsets.push_back(-1);
    // Numbers start at 1, so object n has its offset at index n - 1.
    return int(m_offsets.size());
}

void PdfObjectWriter::begin(int number) {
    // Taken before the object's head is put, as the table must point at its number.
    m_offsets[size_t(number - 1)] = m_offset;
    QByteArray head;
    appendInteger(head, number);
    head.append(" 0 obj\n");
    put(head);
}

void PdfObjectWriter::write(int number, const QByteArray& body) {
    begin(number);
    put(body);
    put("\nendobj\n");
}

int PdfObjectWriter::write(const QByteArray& body) {
    const int number = reserve();
    write(number, body);
    return number;
}

void PdfObjectWriter::writeStream(int number, const QByteArray& dictionary, const QByteArray& data,
                                  bool deflated) {
    begin(number);
    QByteArray head = "<<";
    head.append(dictionary);
    if (deflated)
        head.append("/Filter/FlateDecode");
    head.append("/Length ");
    // Counts only the data, not the line break before endstream.
    appendInteger(head, data.size());
    head.append(">>\nstream\n");
    put(head);
    put(data);
    put("\nendstream\nendobj\n");
}

int PdfObjectWriter::writeStream(const QByteArray& dictionary, const QByteArray& data, bool deflated) {
    const int number = reserve();
    writeStream(number, dictionary, data, deflated);
    return number;
}

void PdfObjectWriter::finish(const QByteArray& trailer) {
    const qint64 xref = m_offset;
    QByteArray table = "xref\n0 ";
    // One more than the objects, for entry 0, the head of the free list.
    appendInteger(table, qint64(m_offsets.size()) + 1);
    table.append("\n0000000000 65535 f \n");
    for (qint64 offset : m_offsets) {
        // An object reserved and never written is free; it is never referred to.
        if (offset < 0) {
            table.append("0000000000 65535 f \n");
            continue;
        }
        // Entries are exactly 20 bytes, with the offset's ten digits filled from the right: 1234
        // gives 0000001234.
        char entry[20];
        std::memcpy(entry + 10, " 00000 n \n", 10);
        for (int i = 9; i >= 0; --i, offset /= 10)
            entry[i] = char('0' + offset % 10);
        table.append(entry, 20);
    }
    table.append("trailer\n<</Size ");
    appendInteger(table, qint64(m_offsets.size()) + 1);
    table.append(trailer);
    table.append(">>\nstartxref\n");
    appendInteger(table, xref);
    table.append("\n%%EOF\n");
    put(table);
}

void PdfObjectWriter::put(const QByteArray& bytes) {
    // The write stands before m_ok so that it is still tried after a failure; once false, m_ok
    // stays false.
    m_ok = m_out.write(bytes) == bytes.size() && m_ok;
    m_offset += bytes.size();
}

void PdfObjectWriter::put(const char* text) {
    const qint64 length = qint64(std::strlen(text));
    m_ok = m_out.write(text, length) == length && m_ok;
    m_offset += length;
}

} // namespace ordexa::engine::pdf
