/*
 * Connects property names to the dialogs that edit them. Each editor is a callback that gets a
 * request with the component, the property and the parent window. Some editors return the new
 * value as a list of changes and leave the object alone; those wrapped in inPlace() let the dialog
 * write to the object and return only whether the edit was accepted. The callbacks hold references
 * to the dialogs and prompts passed in at registration.
 */
#include "design/dataobjecteditors/dataobjecteditors.h"

#include "design/dataobjectdialogs/connectionstringdialog.h"
#include "design/dataobjectdialogs/fieldseditor.h"
#include "design/dataobjectdialogs/fieldslinkform.h"
#include "design/dataobjectdialogs/paramsform.h"
#include "design/dataobjectdialogs/tablenamedialog.h"
#include "design/designer/designerdialogs.h"
#include "design/designer/propertyeditors.h"
#include "design/designercore/layoutdocument.h"
#include "design/querybuilder/widgets/editquerysql.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/kvntable.h"

namespace ordexa::dataobjecteditors {

using designer::PropertyEditors;
using namespace dataobjects;

namespace {

// Editors are found by property name alone, so the component's class is checked here. A component
// of another class that has a property of the same name ends in the exception instead of a bad
// cast.
template <typename T> T& objectOf(const PropertyEditors::Request& request) {
    auto* object = dynamic_cast<T*>(&request.component);
    if (!object)
        throw Exception(
            QStringLiteral("%1.%2 has no editor").arg(request.component.name(), request.property));
    return *object;
}

// An editor whose dialog only chooses a new value of the property.
PropertyEditors::Changes newValue(const PropertyEditors::Request& request, const QString& value) {
    // An empty answer means nothing was chosen, and an equal one would record an edit that alters
    // nothing. With "Orders" stored, choosing "Orders" gives no changes, while "Items" gives one
    // pair of property and value.
    if (value.isEmpty() || value == request.component.property(request.property).toString())
        return {};
    return {{request.property, value}};
}

} // namespace

void registerDataObjectEditors(PropertyEditors& editors, designer::DesignerDialogs& dialogs,
                               querybuilder::SqlEditorPrompts& prompts) {
    // Turns the dialog's result code into a yes or no. The editors below copy this lambda, but the
    // copies share the same prompts by reference.
    const auto accepted = [&prompts](QDialog& dialog) {
        return prompts.runModal(dialog) == QDialog::Accepted;
    };

    // Reads the property through the component's general interface, so it needs no particular
    // class, unlike the editors that call objectOf().
    editors.add(QStringLiteral("ConnectionString"), [accepted](const PropertyEditors::Request& request) {
        ConnectionStringDialog dialog(request.component.property(request.property).toString(),
                                      request.parent);
        return accepted(dialog) ? newValue(request, dialog.connectionString()) : PropertyEditors::Changes();
    });
    editors.add(QStringLiteral("TableName"), [accepted](const PropertyEditors::Request& request) {
        // The table is only read here; the chosen name travels back through newValue().
        const auto& table = objectOf<TfrKVNTable>(request);
        TableNameDialog dialog(table.tableNames(), table.property(request.property).toString(),
                               request.parent);
        return accepted(dialog) ? newValue(request, dialog.tableName()) : PropertyEditors::Changes();
    });
    editors.add(QStringLiteral("RecordsetFile"),
                [&prompts, &dialogs](const PropertyEditors::Request& request) {
                    const QString file = prompts.openFileName(request.parent);
                    if (file.isEmpty())
                        return PropertyEditors::Changes();
                    // A job file is mostly chosen to see its fields while designing; fixed into the layout,
                    // every job would print its rows.
                    switch (dialogs.askJobFileUse(file)) {
                    case designer::DesignerDialogs::JobFileUse::Sample:
                        // The file goes to the document and the component's property keeps its
                        // value, hence the empty list of changes.
                        if (request.document)
                            request.document->setSampleJob(file);
                        return PropertyEditors::Changes();
                    case designer::DesignerDialogs::JobFileUse::Source:
                        return newValue(request, file);
                    case designer::DesignerDialogs::JobFileUse::Cancel:
                        break;
                    }
                    return PropertyEditors::Changes();
                });
    // FieldsEditor works on the data set itself, so only the outcome is returned. The cast is to
    // TfrKVNDataset, the type that tables are also used as for their master.
    editors.add(QStringLiteral("Fields"),
                PropertyEditors::inPlace([accepted](const PropertyEditors::Request& request) {
                    FieldsEditor editor(objectOf<TfrKVNDataset>(request), request.parent);
                    return accepted(editor);
                }));
    editors.add(QStringLiteral("MasterFields"),
                PropertyEditors::inPlace([&prompts](const PropertyEditors::Request& request) {
                    // edit() compares the result code with Accepted itself, so it gets the raw
                    // runModal() result and not the yes or no of accepted.
                    return TfrKVNFieldsLinkForm::edit(
                        objectOf<TfrKVNTable>(request),
                        [&prompts](QDialog& form) { return prompts.runModal(form); }, request.parent);
                }));
    editors.add(QStringLiteral("Params"),
                PropertyEditors::inPlace([accepted, &dialogs](const PropertyEditors::Request& request) {
                    auto& query = objectOf<TfrKVNQuery>(request);
                    if (query.parameters().empty())
                        return false; // the SQL names no parameter to edit
                    engine::Report& report = request.report;
                    // The form changes the query while it is open, and its Cancel puts the old
                    // parameters back, so a false result below matches an unchanged query. The
                    // expression callback holds references to the report and the query, which is
                    // sound because the form ends before this call returns.
                    TfrKVNParamsForm form(
                        query,
                        [&dialogs, &report, &query](const QString& expression) {
                            // When the expression editor returns no text, the old expression is
                            // handed back, so the parameter keeps it.
                            return dialogs
                                .editText(query.name() + QStringLiteral(" parameter"), expression,
                                          designer::DesignerDialogs::TextKind::Expression, report)
                                .value_or(expression);
                        },
                        request.parent);
                    return accepted(form);
                }));
    editors.add(QStringLiteral("SQL"),
                PropertyEditors::inPlace([&prompts](const PropertyEditors::Request& request) {
                    // Our objects carry no restriction against modification.
                    return querybuilder::editQuerySql(request.report, objectOf<TfrKVNQuery>(request), prompts,
                                                      request.parent);
                }));
}

} // namespace ordexa::dataobjecteditors
