#pragma once

#include "data/dataset.h"

#include <QVariant>
#include <optional>
#include <vector>

class QSqlQuery;

namespace ordexa::dataobjects {

// SQLite keeps dates and times as text. The columns of a result that are declared DATE,
// DATETIME, TIMESTAMP or TIME give them as dates and times instead, as the other drivers do, so
// that they print through the program's formats; a text that is no ISO date or time stays text.
class SqliteMoments {
public:
    // Reads the declared types of an SQLite query that ran; any other query has no such columns.
    explicit SqliteMoments(const QSqlQuery& query);

    std::optional<data::FieldType> typeOf(int column) const;
    QVariant value(int column, const QVariant& value) const;

    // The type a declared column type stands for.
    static std::optional<data::FieldType> declaredType(const QString& declared);
    // `text` read as a value of `type`; an invalid QVariant when it is none.
    static QVariant moment(data::FieldType type, const QString& text);

private:
    std::vector<std::optional<data::FieldType>> m_types;
};

} // namespace ordexa::dataobjects
