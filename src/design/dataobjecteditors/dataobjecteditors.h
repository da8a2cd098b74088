#pragma once

namespace ordexa::designer {
class DesignerDialogs;
class PropertyEditors;
} // namespace ordexa::designer
namespace ordexa::querybuilder {
class SqlEditorPrompts;
}

namespace ordexa::dataobjecteditors {

// Registers the editors the data objects' properties name: the connection string (with its
// test), the table chooser on the database's catalog, the recordset file, the persistent
// fields, the master-detail link, the query's parameters and its SQL (the SQL editors). Each
// edit is one undo step of the designer. Their windows run through `prompts`, and a parameter's
// expression is edited in the designer's own editor; both must outlive `editors`.
void registerDataObjectEditors(designer::PropertyEditors& editors, designer::DesignerDialogs& dialogs,
                               querybuilder::SqlEditorPrompts& prompts);

} // namespace ordexa::dataobjecteditors
