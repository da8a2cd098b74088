/*
 * Turns the fixed field list of a data set into its stored text and back. Both directions take the
 * type names from one table, so a listed type that fieldListText writes is read back by
 * parseFieldList as the same type. Parsing is all or nothing: the first line that breaks the
 * format throws, and the fields read before it are dropped.
 */
#include "runtime/dataobjects/fieldlist.h"

#include "support/exceptions.h"

#include <QStringList>
#include <array>

namespace ordexa::dataobjects {

namespace {

using data::FieldType;

// The order of the rows is the order fieldTypeNames returns. A type without a row is written as
// "String" and so comes back as String.
constexpr std::array<std::pair<FieldType, const char16_t*>, 10> kTypeNames{{
    {FieldType::String, u"String"},
    {FieldType::Integer, u"Integer"},
    {FieldType::LargeInt, u"LargeInt"},
    {FieldType::Float, u"Float"},
    {FieldType::Currency, u"Currency"},
    {FieldType::Boolean, u"Boolean"},
    {FieldType::DateTime, u"DateTime"},
    {FieldType::Date, u"Date"},
    {FieldType::Time, u"Time"},
    {FieldType::Binary, u"Binary"},
}};

constexpr QChar kSeparator = u'|';

} // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& [value, name] : kTypeNames)
        if (value == type)
            return QString::fromUtf16(name);
    return QStringLiteral("String");
}

// Case does not matter: "integer" gives Integer. An unknown name gives nullopt, which
// parseFieldList turns into its error.
std::optional<FieldType> fieldTypeFromName(const QString& name) {
    for (const auto& [value, text] : kTypeNames)
        if (name.compare(QString::fromUtf16(text), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QStringList fieldTypeNames() {
    QStringList names;
    for (const auto& entry : kTypeNames)
        names << QString::fromUtf16(entry.second);
    return names;
}

QString fieldListText(const std::vector<PersistentField>& fields) {
    QStringList lines;
    for (const PersistentField& field : fields) {
        // A plain field ends after these four parts, as in "Integer|ID|0|0"; a lookup field goes
        // on to eight, as in "String|City|1|30|CityID|Cities|ID|Name".
        QStringList parts{fieldTypeName(field.type), field.name,
                          field.lookup ? QStringLiteral("1") : QStringLiteral("0"),
                          QString::number(field.size)};
        if (field.lookup)
            parts << field.keyFields << field.lookupDataset << field.lookupKeyFields << field.resultField;
        lines << parts.join(kSeparator);
    }
    return lines.join(u'\n');
}

std::vector<PersistentField> parseFieldList(const QString& text) {
    std::vector<PersistentField> fields;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the "\r" of Windows line ends. The split keeps empty parts, so a
        // blank lookup part still counts towards the eight.
        const QStringList parts = lines[i].trimmed().split(kSeparator);
        // Throws, so the code after a call to it runs only for a good line: reading parts[3] and
        // *type below depends on that.
        const auto fail = [&] {
            throw EConvertError(
                QStringLiteral("Field list line %1 is no field: '%2'").arg(i + 1).arg(lines[i]));
        };
        if (parts.size() < 4)
            fail();
        PersistentField field;
        const auto type = fieldTypeFromName(parts[0]);
        bool sizeOk = false;
        field.size = parts[3].toInt(&sizeOk);
        if (!type || parts[1].isEmpty() || !sizeOk || (parts[2] != u"0" && parts[2] != u"1"))
            fail();
        field.type = *type;
        field.name = parts[1];
        field.lookup = parts[2] == u"1";
        if (field.lookup) {
            if (parts.size() != 8)
                fail();
            field.keyFields = parts[4];
            field.lookupDataset = parts[5];
            field.lookupKeyFields = parts[6];
            field.resultField = parts[7];
        } else if (parts.size() != 4) {
            fail();
        }
        fields.push_back(field);
    }
    return fields;
}

} // namespace ordexa::dataobjects
