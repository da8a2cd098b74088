/*
 * Runs a property's special editor and turns its result into one undoable change of the document.
 * open() finds the editor, lends it the document and passes on the changes it returns. inPlace()
 * wraps an editor that writes straight to the component: it compares the values before and after,
 * then puts the old ones back.
 */
#include "design/designer/propertyeditors.h"

#include "design/designercore/layoutdocument.h"

namespace ordexa::designer {

bool PropertyEditors::open(const QString& editorName, const Request& request,
                           LayoutDocument& document) const {
    const Editor* editor = editorName.isEmpty() ? nullptr : find(editorName);
    // A cancelled edit still returns true, with an empty list of changes.
    if (!editor)
        return false;
    Request withDocument = request;
    withDocument.document = &document;
    QList<PropertyChange> changes;
    for (const auto& [name, value] : (*editor)(withDocument))
        changes << PropertyChange{&request.component, name, value};
    document.setProperties(changes, QStringLiteral("Change %1").arg(request.property));
    return true;
}

PropertyEditors::Editor PropertyEditors::inPlace(std::function<bool(const Request& request)> edit) {
    return [edit = std::move(edit)](const Request& request) {
        engine::ReportComponent& component = request.component;
        QVariantList before;
        // Value i belongs to definition i, and both loops below rely on that, so the edit must not
        // alter the list of definitions.
        for (const auto& def : component.propertyDefs())
            before << component.property(def.name);
        const bool edited = edit(request);
        // In the order of the definitions: a component defines what others depend on first.
        Changes changes;
        const auto& defs = component.propertyDefs();
        for (size_t i = 0; i < defs.size(); ++i)
            if (!defs[i].readOnly && component.property(defs[i].name) != before[qsizetype(i)])
                changes << std::pair(defs[i].name, component.property(defs[i].name));
        // Whatever a cancelled edit left behind goes too.
        for (const auto& [name, value] : changes)
            component.setProperty(name, before[qsizetype(component.propertyDef(name) - defs.data())], true);
        return edited ? changes : Changes();
    };
}

} // namespace ordexa::designer
