/*
 * Turns a data set into an XML document with a schema that describes the fields, followed by one
 * empty element per record whose attributes hold the values. The attribute names are worked out
 * once and handed to both halves, so a row's attributes match the names the schema declares. Rows
 * are read by moving the data set's own cursor, so the current record is noted first and restored
 * last. The document is complete in memory before the file is written.
 */
#include "data/recordsetwriter.h"

#include "data/recordsetnames.h"
#include "data/recordsettypes.h"
#include "support/safefile.h"

#include <QXmlStreamWriter>

namespace ordexa::data {

namespace {

using namespace recordset;

// Also refuses the colon, which a reader would take for a namespace prefix. "Order ID" fails on
// its blank and "2nd" on its leading digit; the empty check must come first because name[0] needs
// a character.
bool isXmlName(const QString& name) {
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'; });
}

// The names rows use: the field's own where XML allows it, else "c" and the field's position.
std::vector<QString> attributeNames(const Dataset& dataset) {
    std::vector<QString> names;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const QString& name = dataset.fieldDef(i).name;
        // The position counts from 0, so a third field called "Unit Price" is stored as "c2".
        names.push_back(isXmlName(name) ? name : QStringLiteral("c%1").arg(i));
    }
    return names;
}

void writeSchema(QXmlStreamWriter& xml, const Dataset& dataset, const std::vector<QString>& names) {
    xml.writeStartElement(schemaNamespace, QStringLiteral("Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(schemaNamespace, QStringLiteral("ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const FieldDef& def = dataset.fieldDef(i);
        xml.writeStartElement(schemaNamespace, QStringLiteral("AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), names[size_t(i)]);
        if (names[size_t(i)] != def.name)
            xml.writeAttribute(rowsetNamespace, QStringLiteral("name"), def.name);
        xml.writeAttribute(rowsetNamespace, QStringLiteral("number"), QString::number(i + 1));
        xml.writeAttribute(rowsetNamespace, QStringLiteral("writeunknown"), QStringLiteral("true"));
        xml.writeEmptyElement(schemaNamespace, QStringLiteral("datatype"));
        xml.writeAttribute(datatypeNamespace, QStringLiteral("type"), dtTypeOf(def.type));
        if (def.size > 0)
            xml.writeAttribute(datatypeNamespace, QStringLiteral("maxLength"), QString::number(def.size));
        // Still belongs to the datatype element: the writer adds attributes to the tag opened
        // last, and an empty element's tag stays open until the next element is written or ended.
        xml.writeAttribute(rowsetNamespace, QStringLiteral("maybenull"),
                           def.nullable ? QStringLiteral("true") : QStringLiteral("false"));
        xml.writeEndElement();
    }
    xml.writeEmptyElement(schemaNamespace, QStringLiteral("extends"));
    // The prefix is plain text inside a value here, so it depends on writeRecordset declaring
    // exactly "rs".
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeRows(QXmlStreamWriter& xml, Dataset& dataset, const std::vector<QString>& names) {
    xml.writeStartElement(rowsetNamespace, QStringLiteral("data"));
    // Leaves the data set behind its last record; writeRecordset moves it back.
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        xml.writeEmptyElement(rowNamespace, QStringLiteral("row"));
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            const QVariant value = dataset.value(i);
            // An invalid variant gets no attribute at all, so a missing value is not stored as
            // text.
            if (value.isValid())
                xml.writeAttribute(names[size_t(i)], formatValue(dataset.fieldDef(i).type, value));
        }
    }
    xml.writeEndElement();
}

} // namespace

QByteArray writeRecordset(Dataset& dataset) {
    const int current = dataset.recNo();
    const std::vector<QString> names = attributeNames(dataset);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("xml"));
    // Declared on the root so that everything below shares these prefixes; the writer would
    // otherwise make up its own.
    xml.writeNamespace(schemaNamespace, QStringLiteral("s"));
    xml.writeNamespace(datatypeNamespace, QStringLiteral("dt"));
    xml.writeNamespace(rowsetNamespace, QStringLiteral("rs"));
    xml.writeNamespace(rowNamespace, QStringLiteral("z"));
    writeSchema(xml, dataset, names);
    writeRows(xml, dataset, names);
    xml.writeEndDocument();
    dataset.moveTo(current);
    return bytes;
}

void saveRecordsetFile(const QString& fileName, Dataset& dataset) {
    // The argument is evaluated first, so an exception while the rows are read leaves the old file
    // untouched.
    writeFileAtomically(fileName, writeRecordset(dataset));
}

} // namespace ordexa::data
