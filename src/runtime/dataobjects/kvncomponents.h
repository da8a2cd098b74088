#pragma once

#include <QString>

namespace ordexa::dataobjects {

// Brings the database, table, file and query objects into the report engine: each class with
// its base name, palette hint and palette picture. Creating it more than once does no harm.
class TfrKVNComponents {
public:
    TfrKVNComponents();
};

// The SVG text of a named picture ("FR_ADOTABLE", "FR_ADOTABLECONTROL", ...); empty when unknown.
QString kvnPicture(const QString& name);

} // namespace ordexa::dataobjects
