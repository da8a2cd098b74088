#pragma once

#include "data/dataset.h"

#include <QString>
#include <QVariant>
#include <optional>

// The value types of persisted-recordset files ("dt:type" in the schema) and the text form their
// values take in a row.
namespace ordexa::data::recordset {

// A schema type name we do not know reads as text, so an unusual file still opens.
FieldType fieldTypeOf(QStringView dtType, QStringView dbType = {});
QString dtTypeOf(FieldType type);

// The value a row's text stands for, std::nullopt when the text is no value of the type. The
// narrow integer types keep their ranges ("i1" holds -128..127).
std::optional<QVariant> parseValue(QStringView dtType, FieldType type, QStringView text);
QString formatValue(FieldType type, const QVariant& value);

} // namespace ordexa::data::recordset
