#pragma once

#include <QString>
#include <optional>

namespace ordexa::engine {
class Report;
}
namespace ordexa::dataobjects {
class TfrKVNQuery;
}

namespace ordexa::querybuilder {

class QueryBuilderSession;

// What the SQL editors tell the user.
inline const QString kDatabaseEmpty = QStringLiteral("Property: Database is empty");
inline const QString kBuilderRefusesParameters =
    QStringLiteral("QueryBuilder werkt niet indien er parameters bestaan.");
inline const QString kRunRefusesParameters =
    QStringLiteral("Query met parameters kan niet uitgevoerd worden binnen de QueryBuilder !");

// The SQL text editor opens the builder only for a text without ":" anywhere: a parameter
// reference would not survive the diagram.
inline bool builderAccepts(const QString& sql) {
    return !sql.contains(u':');
}

// The connection string of the database the query names; none when it names none that exists.
std::optional<QString> queryConnectionString(const engine::Report& report,
                                             const dataobjects::TfrKVNQuery& query);

// What OK in the SQL text editor stores: the builder's state and the editor's text.
void storeEditedSql(dataobjects::TfrKVNQuery& query, const QueryBuilderSession& builder, const QString& sql);

} // namespace ordexa::querybuilder
