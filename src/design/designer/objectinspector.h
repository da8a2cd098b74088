#pragma once

#include "design/designer/propertyfields.h"
#include "design/designercore/designsettings.h"
#include "design/designercore/layoutdocument.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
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
    ~ObjectInspector() override;

    // `page`: what the chooser offers. A value still being typed for the components shown so
    // far goes to them first.
    void setComponents(const QList<engine::ReportComponent*>& components, engine::ReportPage* page);
    // Hands a value typed into a field but not handed back yet (the focus still in the field) to
    // the components it was typed for.
    void commitPending();
    // Shows the values again (after an edit, an undo, a unit change).
    void refresh();
    // The editor of a property (the name's editor for "Name"), for tests.
    QWidget* fieldOf(const QString& property) const;

Q_SIGNALS:
    void componentChosen(engine::ReportComponent* component);

private:
    void showWanted();
    // What the selection's kind uses, of the properties all of it has.
    QList<engine::ReportComponent::PropertyDef> shownProperties() const;
    // Rows whose name or description holds the search text; all when it is empty.
    void applySearch();
    void rebuild();
    void fillChooser();
    void commit(const QString& property, const QVariant& value);
    // The arrows of a number whose values differ: each component's own value moved.
    void stepEach(const QString& property, double delta);
    void apply(const QList<PropertyChange>& changes, const QString& text = QString());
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
    // What to show once the edit under way has been applied: an edit changes the selection
    // shown meanwhile (the window follows every change of the layout).
    QList<engine::ReportComponent*> m_wantedComponents;
    engine::ReportPage* m_wantedPage = nullptr;
    bool m_applying = false;
    // Fields of an earlier selection may still speak while they are taken down; they are not
    // heard.
    int m_generation = 0;
    QMetaObject::Connection m_focusFollower;
    QComboBox* m_chooser;
    QLineEdit* m_search;
    QTreeWidget* m_tree;
    QLabel* m_description;
    QLineEdit* m_name = nullptr;
    QHash<QString, PropertyField> m_fields;
    QStringList m_shownNames; // the properties listed, in their order
    LengthUnit m_unitShown = LengthUnit::Millimetre;
};

} // namespace ordexa::designer
