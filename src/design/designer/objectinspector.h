#pragma once

#include "design/designer/propertyfields.h"
#include "design/designercore/designsettings.h"
#include "design/designercore/layoutdocument.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace ordexa::designer {

class DesignerDialogs;
class PropertyEditors;

// The selected components' properties, each with the editor its kind asks for; a change goes to
// every selected component as one undo step. A value the component refuses shows its message and
// changes nothing. Above the list, a chooser of everything on the page.
class ObjectInspector : public QWidget {
    Q_OBJECT

public:
    ObjectInspector(LayoutDocument& document, const DesignSettings& settings, DesignerDialogs& dialogs,
                    const PropertyEditors& editors, QWidget* parent = nullptr);

    // `page`: what the chooser offers.
    void setComponents(const QList<engine::ReportComponent*>& components, engine::ReportPage* page);
    // Shows the values again (after an edit, an undo, a unit change).
    void refresh();
    // The editor of a property (the name's editor for "Name"), for tests.
    QWidget* fieldOf(const QString& property) const;

Q_SIGNALS:
    void componentChosen(engine::ReportComponent* component);

private:
    void rebuild();
    void fillChooser();
    void commit(const QString& property, const QVariant& value);
    void rename(const QString& name);
    void openEditor(const engine::ReportComponent::PropertyDef& def);
    std::function<void()> editorOpener(const engine::ReportComponent::PropertyDef& def);
    QStringList choicesFor(const engine::ReportComponent::PropertyDef& def) const;

    LayoutDocument& m_document;
    const DesignSettings& m_settings;
    DesignerDialogs& m_dialogs;
    const PropertyEditors& m_editors;
    QList<engine::ReportComponent*> m_components;
    engine::ReportPage* m_page = nullptr;
    QComboBox* m_chooser;
    QTreeWidget* m_tree;
    QLineEdit* m_name = nullptr;
    QHash<QString, PropertyField> m_fields;
    LengthUnit m_unitShown = LengthUnit::Millimetre;
};

} // namespace ordexa::designer
