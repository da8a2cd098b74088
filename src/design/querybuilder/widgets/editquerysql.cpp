/*
 * Runs one edit of a query's SQL from connecting to storing. The builder is connected first,
 * because connecting clears its design; only then is the saved state or the plain SQL loaded into
 * it. A failure up to there ends the edit before the dialog opens.
 */
#include "design/querybuilder/widgets/editquerysql.h"

#include "design/querybuilder/querysqledit.h"
#include "design/querybuilder/widgets/dbsqleditorform.h"
#include "design/querybuilder/widgets/kvndbsqleditorform.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "runtime/dataobjects/kvnquery.h"
#include "support/exceptions.h"

#include <optional>

namespace ordexa::querybuilder {

bool editQuerySql(const engine::Report& report, dataobjects::TfrKVNQuery& query, SqlEditorPrompts& prompts,
                  QWidget* parent, bool modifyRestricted) {
    TfrDBSQLEditorForm editor(prompts, parent);
    const std::optional<QString> connectionString = queryConnectionString(report, query);
    if (!connectionString) {
        prompts.showError(parent, kDatabaseEmpty);
        return false;
    }
    Tzrfr_KVNDBSQLEditorForm& builder = editor.builder();
    try {
        builder.connectTo(*connectionString);
        if (!query.builderState().isEmpty())
            builder.restoreBuilderState(query.builderState());
        else
            builder.setSql(query.sql());
    } catch (const Exception& error) {
        prompts.showError(parent, error.message());
        return false;
    }
    editor.setSql(query.sql());
    // A restricted query can still be opened and looked at, but even OK stores nothing.
    if (prompts.runModal(editor) != QDialog::Accepted || modifyRestricted)
        return false;
    storeEditedSql(query, builder.session(), editor.sql());
    return true;
}

} // namespace ordexa::querybuilder
