#pragma once

class QWidget;

namespace ordexa::engine {
class Report;
}
namespace ordexa::dataobjects {
class TfrKVNQuery;
}

namespace ordexa::querybuilder {

class SqlEditorPrompts;

// Edits the SQL of `query`, a query object of `report`, in the SQL text editor with its query
// builder (the designer's editor of the "SQL" property). Without a database it only tells so;
// a connection or builder state that fails is shown as the edit's error. OK stores the text and
// the builder's state unless the object may not be modified; Cancel changes nothing, whatever
// ran in the builder. Returns whether the query changed: the layout is then modified.
bool editQuerySql(const engine::Report& report, dataobjects::TfrKVNQuery& query, SqlEditorPrompts& prompts,
                  QWidget* parent = nullptr, bool modifyRestricted = false);

} // namespace ordexa::querybuilder
