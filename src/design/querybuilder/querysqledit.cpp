/*
 * Connects the SQL editor with the report's objects: it finds the database a query names and
 * writes the edited result back to the query's properties.
 */
#include "design/querybuilder/querysqledit.h"

#include "design/dataobjects/kvndatabase.h"
#include "design/dataobjects/kvnquery.h"
#include "design/dataobjects/layoutlookup.h"
#include "design/querybuilder/querybuildersession.h"

namespace ordexa::querybuilder {

std::optional<QString> queryConnectionString(const engine::Report& report,
                                             const dataobjects::TfrKVNQuery& query) {
    const auto* database = dataobjects::findDataObject<dataobjects::TfrKVNDatabase>(
        report, query.property(QStringLiteral("Database")).toString());
    if (!database)
        return std::nullopt;
    return database->connectionString();
}

void storeEditedSql(dataobjects::TfrKVNQuery& query, const QueryBuilderSession& builder, const QString& sql) {
    // State and text are stored side by side without being compared; the caller passes the text
    // that belongs to this builder.
    query.setProperty(QStringLiteral("BuilderState"), builder.builderState());
    query.setProperty(QStringLiteral("SQL"), sql);
}

} // namespace ordexa::querybuilder
