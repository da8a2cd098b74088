#pragma once

#include <QByteArray>
#include <QIODevice>
#include <vector>

namespace ordexa::engine::pdf {

// A PDF file written object by object as the objects are made: each goes to the device at once,
// and only its offset is kept for the cross-reference table written at the end. Objects that
// can only be written later (the page tree, the fonts) get their number first.
class PdfObjectWriter {
public:
    explicit PdfObjectWriter(QIODevice& out);

    int reserve();
    // The object's body ("<< ... >>" or any other value) as object `number`.
    void write(int number, const QByteArray& body);
    int write(const QByteArray& body);
    // A stream object: `dictionary` holds the entries besides /Length (and /Filter, which is
    // FlateDecode when `deflated`).
    void writeStream(int number, const QByteArray& dictionary, const QByteArray& data, bool deflated);
    int writeStream(const QByteArray& dictionary, const QByteArray& data, bool deflated);
    // The cross-reference table and the trailer; `trailer` holds the entries besides /Size.
    void finish(const QByteArray& trailer);

    // The bytes written so far.
    qint64 size() const { return m_offset; }
    // Whether every byte so far reached the device.
    bool ok() const { return m_ok; }

private:
    void begin(int number);
    void put(const QByteArray& bytes);
    void put(const char* text);

    QIODevice& m_out;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets; // per object number - 1; -1 until written
    bool m_ok = true;
};

} // namespace ordexa::engine::pdf
