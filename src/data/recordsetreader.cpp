#include "data/recordsetreader.h"

#include "data/recordsetnames.h"
#include "data/recordsettokenizer.h"
#include "data/recordsettypes.h"
#include "data/xmltext.h"
#include "support/exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>
#include <type_traits>

namespace ordexa::data {

namespace {

using namespace recordset;

constexpr int maxInsertNesting = 100;

struct DeclaredField {
    FieldDef def;
    QString attributeName; // the name rows use; the field's own name may not be a valid XML name
    ValueType valueType;
    int number = INT_MAX;
};

// Xml is Qt's stream reader or the lighter RecordsetTokenizer, which gives up on what it does not
// read itself; then every failure is the full reader's to report, with its line numbers.
template <typename Xml> class RecordsetParser {
public:
    static constexpr bool tentative = std::is_same_v<Xml, RecordsetTokenizer>;

    explicit RecordsetParser(const QString& text) : m_xml(text) {}
    explicit RecordsetParser(QIODevice* utf8) : m_xml(utf8) {}

    MemoryDataset parse() {
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("the file holds no XML element"));
        if (m_xml.name() != u"xml")
            fail(QStringLiteral("the root element is <%1>, not <xml>").arg(m_xml.qualifiedName()));
        while (m_xml.readNextStartElement()) {
            if (is(schemaNamespace, u"Schema"))
                readSchema();
            else if (is(rowsetNamespace, u"data"))
                readData();
            else
                m_xml.skipCurrentElement();
        }
        checkXml();
        if (!m_schemaRead)
            fail(QStringLiteral("the file has no schema"));
        m_dataset.squeeze();
        m_dataset.first();
        return std::move(m_dataset);
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        if constexpr (tentative)
            throw TokenizerGaveUp();
        else
            throw EDatabaseError(QStringLiteral("Line %1: %2").arg(m_xml.lineNumber()).arg(what));
    }

    void checkXml() const {
        if constexpr (!tentative)
            if (m_xml.hasError())
                fail(m_xml.errorString());
    }

    bool is(const QString& namespaceUri, QStringView name) const {
        return m_xml.namespaceUri() == namespaceUri && m_xml.name() == name;
    }

    QStringView attribute(const QString& namespaceUri, const QString& name) const {
        return m_xml.attributes().value(namespaceUri, name);
    }

    void readSchema() {
        if (m_schemaRead)
            fail(QStringLiteral("the file has a second schema"));
        std::vector<DeclaredField> fields;
        QSet<QString> names; // a schema of many thousand fields must not take quadratic time
        while (m_xml.readNextStartElement()) {
            if (!is(schemaNamespace, u"ElementType")) {
                m_xml.skipCurrentElement();
                continue;
            }
            while (m_xml.readNextStartElement()) {
                if (is(schemaNamespace, u"AttributeType"))
                    fields.push_back(readAttributeType(names));
                else
                    m_xml.skipCurrentElement();
            }
        }
        checkXml();
        std::stable_sort(fields.begin(), fields.end(),
                         [](const DeclaredField& a, const DeclaredField& b) { return a.number < b.number; });
        for (DeclaredField& field : fields) {
            m_attributeNames.push_back(field.attributeName);
            m_valueTypes.push_back(field.valueType);
            m_dataset.addField(std::move(field.def));
        }
        m_schemaRead = true;
    }

    DeclaredField readAttributeType(QSet<QString>& earlierNames) {
        DeclaredField field;
        field.attributeName = m_xml.attributes().value(QStringLiteral("name")).toString();
        if (field.attributeName.isEmpty())
            fail(QStringLiteral("a field of the schema has no name"));
        if (earlierNames.contains(field.attributeName))
            fail(QStringLiteral("the schema declares the field \"%1\" twice").arg(field.attributeName));
        earlierNames.insert(field.attributeName);
        const QStringView shownName = attribute(rowsetNamespace, QStringLiteral("name"));
        field.def.name = shownName.isEmpty() ? field.attributeName : shownName.toString();
        bool numbered = false;
        const int number = attribute(rowsetNamespace, QStringLiteral("number")).toInt(&numbered);
        if (numbered)
            field.number = number;
        readDatatype(field, m_xml.attributes());
        while (m_xml.readNextStartElement()) {
            if (is(schemaNamespace, u"datatype"))
                readDatatype(field, m_xml.attributes());
            m_xml.skipCurrentElement();
        }
        return field;
    }

    template <typename Attributes>
    static void readDatatype(DeclaredField& field, const Attributes& attributes) {
        if (const QStringView type = attributes.value(datatypeNamespace, QStringLiteral("type"));
            !type.isEmpty()) {
            field.valueType = valueTypeOf(type, attributes.value(rowsetNamespace, QStringLiteral("dbtype")));
            field.def.type = field.valueType.type;
        }
        bool sized = false;
        const int size = attributes.value(datatypeNamespace, QStringLiteral("maxLength")).toInt(&sized);
        if (sized && size >= 0)
            field.def.size = size;
        if (const QStringView maybeNull = attributes.value(rowsetNamespace, QStringLiteral("maybenull"));
            !maybeNull.isEmpty())
            field.def.nullable = maybeNull.compare(u"false", Qt::CaseInsensitive) != 0;
    }

    // Rows inside <rs:insert> (rows added since the file was last saved in full) count too. The
    // reader keeps count of the open inserts instead of recursing, and refuses nesting no writer
    // produces, so that a hostile file cannot exhaust the stack or the memory of the service.
    void readData() {
        if (!m_schemaRead)
            fail(QStringLiteral("the rows come before the schema"));
        int openInserts = 0;
        for (;;) {
            if (!m_xml.readNextStartElement()) {
                if (openInserts == 0 || m_xml.hasError())
                    break;
                --openInserts; // the end of an <rs:insert>
                continue;
            }
            if (namedAsLastRow() || is(rowNamespace, u"row")) {
                readRow();
            } else if (is(rowsetNamespace, u"insert")) {
                if (++openInserts > maxInsertNesting)
                    fail(QStringLiteral("<rs:insert> is nested more than %1 deep").arg(maxInsertNesting));
            } else {
                m_xml.skipCurrentElement();
            }
        }
        checkXml();
    }

    // Rows name their values in schema order, so the next field is tried first.
    int fieldIndex(QStringView attributeName, int hint) const {
        const int count = int(m_attributeNames.size());
        for (int i = 0; i < count; ++i) {
            const int index = (hint + i) % count;
            if (m_attributeNames[size_t(index)] == attributeName)
                return index;
        }
        return -1;
    }

    // Whether the tag is named as the last row was: then it is a row too, its values in the same fields.
    bool namedAsLastRow() const {
        if constexpr (requires { m_xml.namesId(); })
            return m_xml.namesId() != 0 && m_xml.namesId() == m_rowNamesId;
        return false;
    }

    void readRow() {
        m_dataset.appendNullRecord();
        int next = 0;
        const bool sameNames = namedAsLastRow();
        if constexpr (requires { m_xml.namesId(); })
            m_rowNamesId = m_xml.namesId();
        if (!sameNames)
            m_rowFields.clear();
        // Held const: iterating the reader's list directly would copy every attribute.
        const auto& attributes = m_xml.attributes();
        size_t position = 0;
        for (const auto& attribute : attributes) {
            int index = -1;
            if (sameNames) {
                index = m_rowFields[position++];
            } else {
                if (attribute.namespaceUri().isEmpty())
                    index = fieldIndex(attribute.name(), next);
                m_rowFields.push_back(index);
            }
            if (index < 0)
                continue; // of another namespace, or a value the schema does not declare: no field's
            next = index + 1;
            const ValueType& type = m_valueTypes[size_t(index)];
            // Texts, most of a job, go into the data set without a QString on the way.
            if (type.type == FieldType::String) {
                // The tokenizer has a Latin-1 value's bytes, which the column keeps as they are.
                if constexpr (tentative)
                    if (const QLatin1StringView latin1 = attribute.latin1(); latin1.data()) {
                        m_dataset.setLastText(index, latin1);
                        continue;
                    }
                m_dataset.setLastText(index, attribute.value());
                continue;
            }
            if (!setLastValue(index, type, attribute.value())) {
                const FieldDef& def = m_dataset.fieldDef(index);
                fail(QStringLiteral("row %1: \"%2\" is not a valid %3 value for field %4")
                         .arg(m_dataset.recordCount())
                         .arg(attribute.value().left(80), dtTypeOf(def.type), def.name));
            }
        }
        m_xml.skipCurrentElement();
    }

    // The value the text stands for, numbers (most values of a job after texts) without a
    // QVariant on the way; false for a text that is no value of the type.
    bool setLastValue(int index, const ValueType& type, QStringView text) {
        switch (type.type) {
        case FieldType::Integer:
        case FieldType::LargeInt:
            if (const std::optional<qint64> number = integerValue(type, text)) {
                if (type.type == FieldType::Integer)
                    m_dataset.setLastNumber(index, qint32(*number));
                else
                    m_dataset.setLastNumber(index, *number);
                return true;
            }
            return false;
        case FieldType::Float:
        case FieldType::Currency:
            if (const std::optional<double> number = decimalValue(text)) {
                m_dataset.setLastNumber(index, *number);
                return true;
            }
            return false;
        default:
            if (const std::optional<QVariant> value = parseValue(type, text)) {
                m_dataset.setLastValue(index, *value);
                return true;
            }
            return false;
        }
    }

    Xml m_xml;
    MemoryDataset m_dataset;
    std::vector<QString> m_attributeNames;
    std::vector<ValueType> m_valueTypes;
    bool m_schemaRead = false;
    quint64 m_rowNamesId = 0;
    std::vector<int> m_rowFields; // the last row's attributes' fields, -1 for none
};

void rewind(QIODevice& device) {
    if (!device.seek(0))
        throw EDatabaseError(device.errorString());
}

// Most job files are read by the lighter tokenizer, straight from the device in one pass: a file
// it reads to its end is UTF-8 throughout, as it takes no byte it has not checked, so no check
// has to read the file before. What it gives up on is read again from the start: by Qt's reader
// from the device when it is UTF-8, else as the text `whole()` bytes decode to.
template <typename Whole> MemoryDataset readDevice(QIODevice& device, Whole whole) {
    try {
        return RecordsetParser<RecordsetTokenizer>(&device).parse();
    } catch (const TokenizerGaveUp&) {
    }
    rewind(device);
    const bool utf8 = readsAsUtf8(device);
    rewind(device);
    if (utf8)
        return RecordsetParser<QXmlStreamReader>(&device).parse();
    return RecordsetParser<QXmlStreamReader>(decodeXmlText(whole())).parse();
}

} // namespace

MemoryDataset readRecordset(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readDevice(buffer, [&bytes] { return bytes; });
}

MemoryDataset readRecordsetFile(const QString& fileName) {
    // A device or a pipe named by a layout would be read without end.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": it is not a file").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    try {
        // A job in UTF-8 (the usual) is parsed from the file in blocks, so a long job is never
        // held whole; in any other encoding the bytes go as soon as they are decoded.
        return readDevice(file, [&file] { return file.readAll(); });
    } catch (const EDatabaseError& error) {
        throw EDatabaseError(QStringLiteral("%1: %2").arg(fileName, error.message()));
    }
}

} // namespace ordexa::data
