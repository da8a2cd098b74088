/*
 * Shows the properties of the selected components as rows of editable fields, below a chooser that
 * lists the page's components. setComponents() takes the selection and either rebuilds the rows or
 * only refreshes their values. An edit travels from a field, or from a window opened by
 * openEditor(), to the document; commit() applies it to the whole selection, and refresh() then
 * shows what the document really holds, also after a refused change. m_unitShown records the unit
 * the rows were built for, so a change of unit leads to new rows.
 */
#include "design/designer/objectinspector.h"

#include "design/designer/designerdialogs.h"
#include "design/designer/propertyeditors.h"
#include "design/designercore/propertytext.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordexa::designer {

using namespace engine;

namespace {

constexpr int kRowHeight = 22;

// Bands are labelled with their band type, other components with their class name.
QString describe(const ReportComponent& component) {
    if (const auto* band = dynamic_cast<const Band*>(&component))
        return QStringLiteral("%1 (%2)").arg(component.name(), bandTypeName(band->type()));
    return QStringLiteral("%1 (%2)").arg(component.name(), component.className());
}

// Gathers the font from the separate "Font." properties. A part the component lacks gets a
// default, so one without font properties gives Arial 10 with no styles.
FontSpec fontOf(const ReportComponent& component) {
    const auto value = [&](const char* name, const QVariant& otherwise) {
        const QString property = QStringLiteral("Font.") + QString::fromLatin1(name);
        return component.hasProperty(property) ? component.property(property) : otherwise;
    };
    return {value("Name", QStringLiteral("Arial")).toString(),
            value("Size", 10.0).toDouble(),
            value("Bold", false).toBool(),
            value("Italic", false).toBool(),
            value("Underline", false).toBool(),
            value("StrikeOut", false).toBool()};
}

// Kinds without a case of their own, such as MultiLineText, are edited as plain text.
DesignerDialogs::TextKind textKindOf(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::ExpressionText:
        return DesignerDialogs::TextKind::ExpressionText;
    case PropertyKind::Expression:
        return DesignerDialogs::TextKind::Expression;
    case PropertyKind::Script:
        return DesignerDialogs::TextKind::Script;
    default:
        return DesignerDialogs::TextKind::Plain;
    }
}

} // namespace

ObjectInspector::ObjectInspector(LayoutDocument& document, const DesignSettings& settings,
                                 DesignerDialogs& dialogs, const PropertyEditors& editors, QWidget* parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_dialogs(dialogs), m_editors(editors),
      m_chooser(new QComboBox(this)), m_tree(new QTreeWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_chooser);
    layout->addWidget(m_tree, 1);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_tree->setRootIsDecorated(false);
    m_tree->setAlternatingRowColors(true);
    // Rows are neither selected nor focused; editing happens in the widgets of the second column.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 120);
    // Activated is emitted for a choice by the user, not for setCurrentIndex(), so filling the
    // chooser does not report a component as chosen.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        if (auto* component = static_cast<ReportComponent*>(m_chooser->itemData(index).value<void*>()))
            Q_EMIT componentChosen(component);
    });
}

void ObjectInspector::setComponents(const QList<ReportComponent*>& components, ReportPage* page) {
    m_page = page;
    // Compared before the members are overwritten. The same components in the same unit keep their
    // fields and only reload the values; otherwise the set of properties or the way they are shown
    // may differ.
    const bool same = components == m_components && m_unitShown == m_settings.unit;
    m_components = components;
    // Refilled even for an unchanged selection, since the page or the names may have changed.
    fillChooser();
    if (same)
        refresh();
    else
        rebuild();
}

void ObjectInspector::fillChooser() {
    const QSignalBlocker blocker(m_chooser);
    m_chooser->clear();
    if (!m_page)
        return;
    // The pointer is stored as a void* made from a ReportComponent*. The lookup below and the cast
    // back in the activated handler rely on exactly that type.
    for (ReportComponent* component : componentsOf(*m_page))
        m_chooser->addItem(describe(*component), QVariant::fromValue(static_cast<void*>(component)));
    if (m_components.size() == 1)
        m_chooser->setCurrentIndex(
            m_chooser->findData(QVariant::fromValue(static_cast<void*>(m_components.front()))));
    else {
        // The placeholder shows only while no entry is current; three selected components read "3
        // objects".
        m_chooser->setCurrentIndex(-1);
        m_chooser->setPlaceholderText(
            m_components.isEmpty() ? QString() : QStringLiteral("%1 objects").arg(m_components.size()));
    }
}

// The name has its own edit outside m_fields. The result is null for a property that is not shown,
// and for the name while nothing is selected.
QWidget* ObjectInspector::fieldOf(const QString& property) const {
    if (property == u"Name")
        return m_name;
    const auto it = m_fields.constFind(property);
    return it == m_fields.constEnd() ? nullptr : it->widget;
}

// Clearing the tree discards the rows with their widgets, so the pointers to them are dropped as
// well. With an empty selection m_name stays null, which refresh() checks for.
void ObjectInspector::rebuild() {
    m_tree->clear();
    m_fields.clear();
    m_name = nullptr;
    // Must be set before the refresh() at the end, which would otherwise see a different unit and
    // call rebuild() again without end.
    m_unitShown = m_settings.unit;
    if (m_components.isEmpty())
        return;
    auto* nameItem = new QTreeWidgetItem(m_tree, {QStringLiteral("Name")});
    nameItem->setSizeHint(0, QSize(0, kRowHeight));
    m_name = new QLineEdit(m_tree);
    m_name->setFrame(false);
    // A name belongs to one component, so it cannot be edited for several at once.
    m_name->setEnabled(m_components.size() == 1);
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus; without this test that
        // would rename the component to its present name.
        if (m_name->isModified())
            rename(m_name->text());
        m_name->setModified(false);
    });
    m_tree->setItemWidget(nameItem, 1, m_name);
    for (const auto& def : commonProperties(m_components)) {
        auto* item = new QTreeWidgetItem(m_tree, {def.name});
        item->setSizeHint(0, QSize(0, kRowHeight));
        if (def.readOnly)
            item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(0, def.name);
        // The callback outlives this loop, so it captures its own copy of the name.
        const QString name = def.name;
        // A read-only property gets an empty function in place of an editor opener.
        const PropertyField field =
            makePropertyField({def, m_settings.unit, choicesFor(def),
                               [this, name](const QVariant& value) { commit(name, value); },
                               def.readOnly ? std::function<void()>() : editorOpener(def)},
                              m_tree);
        m_tree->setItemWidget(item, 1, field.widget);
        m_fields.insert(def.name, field);
    }
    refresh();
}

// Reloads the values into the existing fields, or builds new ones if the unit has changed. It does
// not alter the document.
void ObjectInspector::refresh() {
    if (m_unitShown != m_settings.unit)
        return rebuild();
    if (m_name && !m_components.isEmpty()) {
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_components.size() == 1 ? m_components.front()->name() : QString());
        // Text set from the document does not count as typed, so leaving the field causes no
        // rename.
        m_name->setModified(false);
    }
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it->show(commonValue(m_components, it.key()));
}

// The list for a property that refers to something by name; other kinds get an empty list. The
// first entry is blank, so a reference can be cleared.
QStringList ObjectInspector::choicesFor(const ReportComponent::PropertyDef& def) const {
    const Report& report = m_document.report();
    QStringList choices{QString()};
    if (def.type.kind == PropertyKind::DataSetName)
        return choices + report.datasetNames();
    if (def.type.kind != PropertyKind::ComponentName)
        return {};
    QStringList names;
    for (const auto& page : report.pages())
        for (ReportComponent* component : componentsOf(*page)) {
            // Bands of every type are matched under the one name "Band", so a property that
            // accepts "Band" offers them all.
            const QString className =
                dynamic_cast<Band*>(component) ? QStringLiteral("Band") : component->className();
            // A component never refers to itself (a table is not its own master).
            if (def.type.choices.contains(className) && !m_components.contains(component))
                names << component->name();
        }
    // Sorted before being appended, which keeps the blank entry first.
    names.sort(Qt::CaseInsensitive);
    return choices + names;
}

// One change per selected component, passed to the document in a single call: three selected
// components give three changes.
void ObjectInspector::commit(const QString& property, const QVariant& value) {
    QList<PropertyChange> changes;
    for (ReportComponent* component : m_components)
        changes << PropertyChange{component, property, value};
    try {
        m_document.setProperties(changes);
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
    }
    // Also runs after an error, so the field goes back to the document's value.
    refresh();
}

void ObjectInspector::rename(const QString& name) {
    if (m_components.size() != 1)
        return;
    try {
        m_document.rename(*m_components.front(), name);
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
    }
    // The chooser's labels contain the name, so they are rebuilt along with the fields.
    fillChooser();
    refresh();
}

// Gives an empty function when the property has no window of its own. An editor named by the
// property counts only if it is registered in m_editors. Of the font parts only Font.Name opens a
// window by its kind, and that one covers the whole font.
std::function<void()> ObjectInspector::editorOpener(const ReportComponent::PropertyDef& def) {
    const PropertyKind kind = def.type.kind;
    const bool named = !def.type.editor.isEmpty() && m_editors.find(def.type.editor);
    const bool ownWindow = kind == PropertyKind::MultiLineText || kind == PropertyKind::ExpressionText ||
                           kind == PropertyKind::Expression || kind == PropertyKind::Script ||
                           kind == PropertyKind::Color || kind == PropertyKind::Picture ||
                           (kind == PropertyKind::FontPart && def.name == u"Font.Name");
    if (!named && !ownWindow)
        return {};
    // Captures the definition by value, because the function is called long after the loop in
    // rebuild() has ended.
    return [this, def] { openEditor(def); };
}

// Tries the registered editor first and falls back to a window chosen by the property's kind. The
// window starts from the first component's value, but the results handled here go to the whole
// selection.
void ObjectInspector::openEditor(const ReportComponent::PropertyDef& def) {
    if (m_components.isEmpty())
        return;
    ReportComponent& first = *m_components.front();
    const QVariant current = first.property(def.name);
    try {
        // True means the editor has dealt with the request and only the fields need reloading;
        // false leads on to the switch. An exception ends the attempt without opening a second
        // window.
        if (m_editors.open(def.type.editor, {m_document.report(), first, def.name, this}, m_document))
            return refresh();
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
        return refresh();
    }
    switch (def.type.kind) {
    case PropertyKind::Color:
        if (const auto color = m_dialogs.chooseColor(current.value<QColor>()))
            commit(def.name, *color);
        return;
    // The property receives the file's bytes as they are. An empty file name ends it without a
    // change, and a file that cannot be opened is reported.
    case PropertyKind::Picture: {
        const QString file = m_dialogs.pictureFileName();
        if (file.isEmpty())
            return;
        QFile picture(file);
        if (!picture.open(QIODevice::ReadOnly))
            return m_dialogs.showError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(file, picture.errorString()));
        commit(def.name, picture.readAll());
        return;
    }
    case PropertyKind::FontPart: {
        const auto font = m_dialogs.chooseFont(fontOf(first));
        if (!font)
            return;
        const std::pair<const char*, QVariant> parts[] = {
            {"Font.Name", font->family},         {"Font.Size", font->size},
            {"Font.Bold", font->bold},           {"Font.Italic", font->italic},
            {"Font.Underline", font->underline}, {"Font.StrikeOut", font->strikeOut},
        };
        QList<PropertyChange> changes;
        // Components may have different font parts, and each gets only those it has. Two
        // components, one of them without Font.StrikeOut, give 6 + 5 = 11 changes.
        for (ReportComponent* component : m_components)
            for (const auto& [name, value] : parts)
                if (component->hasProperty(QString::fromLatin1(name)))
                    changes << PropertyChange{component, QString::fromLatin1(name), value};
        try {
            // Passed as one set of changes named "Font", rather than through commit(), which
            // handles a single property.
            m_document.setProperties(changes, QStringLiteral("Font"));
        } catch (const Exception& error) {
            m_dialogs.showError(error.message());
        }
        refresh();
        return;
    }
    // The remaining kinds are edited as text under a title made of component and property, such as
    // "Memo1.Text". No result means no change, while an empty text is still committed.
    default:
        if (const auto text =
                m_dialogs.editText(QStringLiteral("%1.%2").arg(first.name(), def.name), current.toString(),
                                   textKindOf(def.type.kind), m_document.report()))
            commit(def.name, *text);
    }
}

} // namespace ordexa::designer
