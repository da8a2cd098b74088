#pragma once

#include "data/dataset.h"

#include <QString>
#include <optional>
#include <vector>

namespace ordexa::dataobjects {

// A field that the layout fixes on a data set (the fields editor's list). Once a data set has
// any, it shows exactly these, in this order. A lookup field takes its value from another data
// set: the row whose LookupKeyFields equal this row's KeyFields gives the ResultField.
struct PersistentField {
    data::FieldType type = data::FieldType::String;
    QString name;
    bool lookup = false;
    int size = 0;
    QString keyFields;       // ";" between names
    QString lookupDataset;   // the data object's name
    QString lookupKeyFields; // ";" between names
    QString resultField;

    bool operator==(const PersistentField&) const = default;
};

// Stored one field a line: Type|Name|Lookup|Size, and for a lookup field
// |KeyFields|LookupDataset|LookupKeyFields|ResultField (Lookup is 1 or 0).
QString fieldListText(const std::vector<PersistentField>& fields);
// EConvertError naming the line that is no field.
std::vector<PersistentField> parseFieldList(const QString& text);

QString fieldTypeName(data::FieldType type);
std::optional<data::FieldType> fieldTypeFromName(const QString& name);
QStringList fieldTypeNames();

} // namespace ordexa::dataobjects
