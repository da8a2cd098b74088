/*
 * Links a report's query object to the query builder: one function follows the query's Database
 * property to a connection string, the other writes the builder's state and the SQL text back as
 * properties.
 */
#include "design/querybuilder/querysqledit.h"

#include "design/querybuilder/querybuildersession.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/layoutlookup.h"

namespace ordexa::querybuilder {

std::optional<QString> queryConnectionString(const engine::Report& report,
                                             const dataobjects::TfrKVNQuery& query) {
    const auto* database = dataobjects::findDataObject<dataobjects::TfrKVNDatabase>(
        report, query.property(QStringLiteral("Database")).toString());
    // An unresolved name gives nullopt, which callers can tell from an empty connection string.
    if (!database)
        return std::nullopt;
    return database->connectionString();
}

void storeEditedSql(dataobjects::TfrKVNQuery& query, const QueryBuilderSession& builder, const QString& sql) {
    query.setProperty(QStringLiteral("BuilderState"), builder.builderState());
    query.setProperty(QStringLiteral("SQL"), sql);
}

} // namespace ordexa::querybuilder
