/*
 * Serialises query parameters into bytes and returns them as upper-case hexadecimal text. The
 * small writers append to one shared array, so the order of the calls is the format: a property's
 * name, then a kind byte, then the value.
 */
#include "runtime/dataobjects/propdata.h"

#include <QByteArray>

namespace ordexa::dataobjects {

namespace {

// Value kinds of the component stream.
enum : char {
    EndOfList = 0x00,
    ListStart = 0x01,
    String = 0x06,
    Identifier = 0x07,
    Collection = 0x0E,
    Utf8String = 0x14,
};

void writeShortString(QByteArray& out, const QByteArray& text) {
    // The length has a single byte, so text must not exceed 255 bytes; writeString checks that
    // before it comes here.
    out.append(char(text.size()));
    out.append(text);
}

void writeString(QByteArray& out, const QString& text) {
    const QByteArray latin = text.toLatin1();
    // The short form also needs a text that survives the trip through Latin-1 unchanged.
    if (latin.size() <= 255 && QString::fromLatin1(latin) == text) {
        out.append(String);
        writeShortString(out, latin);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(Utf8String);
    const quint32 size = quint32(utf8.size());
    // Lowest byte first: a size of 300 goes out as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((size >> shift) & 0xFF));
    out.append(utf8);
}

void writeProperty(QByteArray& out, const char* name) {
    writeShortString(out, QByteArray(name));
}

} // namespace

QString paramsPropdata(const std::vector<QueryParam>& params) {
    QByteArray out;
    writeProperty(out, "Parameters");
    out.append(Collection);
    for (const QueryParam& param : params) {
        out.append(ListStart);
        writeProperty(out, "Name");
        writeString(out, param.name);
        writeProperty(out, "DataType");
        out.append(Identifier);
        writeShortString(out, "ft" + paramTypeNames().at(int(param.type)).toLatin1());
        writeProperty(out, "Expression");
        writeString(out, param.expression);
        out.append(EndOfList);
    }
    // The first one closes the collection, the second the property list around it.
    out.append(EndOfList);
    out.append(EndOfList);
    return QString::fromLatin1(out.toHex().toUpper());
}

} // namespace ordexa::dataobjects
