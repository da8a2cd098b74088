#pragma once

#include "data/dataset.h"

#include <QString>
#include <QVariant>
#include <optional>

// The value types of persisted-recordset files ("dt:type" in the schema) and the text form their
// values take in a row.
namespace ordexa::data::recordset {

// What a schema type name stands for: the field type, and for the narrow integer types the range
// their values keep ("i1" holds -128..127).
struct ValueType {
    FieldType type = FieldType::String;
    qint64 min = 0;
    qint64 max = 0; // min == max: no range beyond the field type's own
};

// A schema type name we do not know reads as text, so an unusual file still opens.
ValueType valueTypeOf(QStringView dtType, QStringView dbType = {});
QString dtTypeOf(FieldType type);

// The value a row's text stands for, std::nullopt when the text is no value of the type.
// Date-times are wall-clock values: they carry no zone and come back in Qt::UTC, so reading them
// never consults the local time zone.
std::optional<QVariant> parseValue(const ValueType& type, QStringView text);
QString formatValue(FieldType type, const QVariant& value);
// parseValue for the number types without the QVariant: the integer of an Integer or LargeInt
// field, the double of a Float or Currency field.
std::optional<qint64> integerValue(const ValueType& type, QStringView text);
std::optional<double> decimalValue(QStringView text);

} // namespace ordexa::data::recordset
