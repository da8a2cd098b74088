/*
 * Lists the properties the selected components share, one row each with a field to edit the value,
 * and writes the edits to the document. setComponents() records the selection wanted and
 * showWanted() shows it, building the rows anew only if the selection, the unit or the set of
 * properties differs, and otherwise just loading the values again. Edits from fields, steps and
 * dialogs come together in apply(), and names go through rename(). While either changes the
 * document m_applying is set, so a selection arriving then is only recorded and is shown once the
 * change is done. Each build has a number in m_generation, by which callbacks from fields of an
 * earlier build are ignored.
 */
#include "design/designer/objectinspector.h"

#include "design/designer/designerdialogs.h"
#include "design/designer/propertyeditors.h"
#include "design/designercore/fontparts.h"
#include "design/designercore/propertyguide.h"
#include "design/designercore/propertytext.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordexa::designer {

using namespace engine;

namespace {

constexpr int kRowHeight = 22;

// A band is described by its band type, any other component by its class name.
QString describe(const ReportComponent& component) {
    if (const auto* band = dynamic_cast<const Band*>(&component))
        return QStringLiteral("%1 (%2)").arg(component.name(), bandTypeName(band->type()));
    return QStringLiteral("%1 (%2)").arg(component.name(), component.className());
}

// Kinds without a case of their own, multi-line text among them, are edited as plain text.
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
      m_chooser(new QComboBox(this)), m_search(new QLineEdit(this)), m_tree(new QTreeWidget(this)),
      m_description(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_chooser);
    layout->addWidget(m_search);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_description);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QStringLiteral("Search properties"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &ObjectInspector::applySearch);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(2 * fontMetrics().lineSpacing());
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, itemEntered would come only while a mouse button is held down.
    m_tree->setMouseTracking(true);
    connect(m_tree, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* item) { m_description->setText(item->toolTip(0)); });
    // The line under the list also tells of the field being edited.
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A field can be made of several widgets, so the focus may sit in a child of it. When the
        // application loses the focus `now` is null and the text stays.
        for (QTreeWidgetItemIterator it(m_tree); now && *it; ++it)
            if (QWidget* field = m_tree->itemWidget(*it, 1);
                field && (field == now || field->isAncestorOf(now)))
                m_description->setText((*it)->toolTip(0));
    });
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_tree->setRootIsDecorated(false);
    m_tree->setAlternatingRowColors(true);
    // The rows themselves take neither selection nor focus; the fields in the second column do.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 120);
    // activated comes only from the user's choice, not from an index set by code, so filling the
    // chooser does not select anything.
    connect(m_chooser, &QComboBox::activated, this, [this](int index) {
        if (auto* component = static_cast<ReportComponent*>(m_chooser->itemData(index).value<void*>()))
            Q_EMIT componentChosen(component);
    });
}

// QWidget's destructor deletes the fields, while the connection to the application would last
// until QObject's destructor, so it has to be cut here.
ObjectInspector::~ObjectInspector() {
    // Its fields give up the focus while they are taken down, after this part of it is gone.
    disconnect(m_focusFollower);
}

void ObjectInspector::setComponents(const QList<ReportComponent*>& components, ReportPage* page) {
    m_wantedComponents = components;
    m_wantedPage = page;
    if (m_applying)
        return;
    // m_components still holds the old selection here, so text typed but not yet taken goes to the
    // components it was typed for. This must come before showWanted() replaces them.
    commitPending();
    showWanted();
}

void ObjectInspector::showWanted() {
    m_page = m_wantedPage;
    // Compared before m_components is overwritten in the next line; shownProperties() below then
    // reads the new selection.
    bool same = m_wantedComponents == m_components && m_unitShown == m_settings.unit;
    m_components = m_wantedComponents;
    // A change may bring a property into the list (a value where the kind does not use it).
    if (same) {
        QStringList names;
        for (const auto& def : shownProperties())
            names << def.name;
        same = names == m_shownNames;
    }
    // Filled even when the rows stay, since names or the page's components may have changed.
    fillChooser();
    if (same)
        refresh();
    else
        rebuild();
}

// A property is listed only if propertyShown() accepts it for every selected component; one
// refusal leaves it out.
QList<ReportComponent::PropertyDef> ObjectInspector::shownProperties() const {
    QList<ReportComponent::PropertyDef> shown;
    for (const auto& def : commonProperties(m_components))
        if (std::all_of(m_components.cbegin(), m_components.cend(),
                        [&](const ReportComponent* component) { return propertyShown(*component, def); }))
            shown << def;
    return shown;
}

// Takes what was typed but not yet committed. The changes carry their component pointers and the
// name is copied, because rename() ends in showWanted(), which can replace both the fields and
// m_components. Two pending fields with three components selected make six changes, applied in one
// call.
void ObjectInspector::commitPending() {
    if (m_applying || m_components.isEmpty())
        return;
    // Everything pending is taken first: applying one shows the selection wanted next.
    QList<PropertyChange> changes;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        if (const auto value = it->pending ? it->pending() : std::nullopt)
            for (ReportComponent* component : m_components)
                changes << PropertyChange{component, it.key(), *value};
    const bool renamed = m_name && m_name->isModified();
    const QString name = renamed ? m_name->text() : QString();
    if (renamed) {
        // Cleared first, so that an editingFinished coming during the rename does not start it
        // again.
        m_name->setModified(false);
        rename(name);
    }
    if (!changes.isEmpty())
        apply(changes);
}

void ObjectInspector::fillChooser() {
    // Clearing and filling move the current index, which must not be taken for a choice.
    const QSignalBlocker blocker(m_chooser);
    m_chooser->clear();
    if (!m_page)
        return;
    for (ReportComponent* component : componentsOf(*m_page))
        m_chooser->addItem(describe(*component), QVariant::fromValue(static_cast<void*>(component)));
    // One component is shown as the current entry. For several there is no entry to point at, so
    // the index is -1 and the placeholder reads, for example, "3 objects".
    if (m_components.size() == 1)
        m_chooser->setCurrentIndex(
            m_chooser->findData(QVariant::fromValue(static_cast<void*>(m_components.front()))));
    else {
        m_chooser->setCurrentIndex(-1);
        m_chooser->setPlaceholderText(
            m_components.isEmpty() ? QString() : QStringLiteral("%1 objects").arg(m_components.size()));
    }
}

// The name has its own field outside m_fields. The result is null for a property that is not
// listed, and for the name when nothing is selected.
QWidget* ObjectInspector::fieldOf(const QString& property) const {
    if (property == u"Name")
        return m_name;
    const auto it = m_fields.constFind(property);
    return it == m_fields.constEnd() ? nullptr : it->widget;
}

void ObjectInspector::rebuild() {
    // The list stays where it was scrolled to: the property at its top stays there when the new
    // selection has it too.
    const QTreeWidgetItem* top = m_tree->itemAt(0, 0);
    // Copied now, because clearing the tree deletes the item.
    const QString topName = top ? top->text(0) : QString();
    const int scrolled = m_tree->verticalScrollBar()->value();
    // Raised before the old fields are taken down: losing the focus can make them commit once
    // more, and their callbacks must already find themselves out of date.
    ++m_generation;
    m_fields.clear();
    m_name = nullptr;
    m_tree->clear();
    m_description->clear();
    m_shownNames.clear();
    // Must be set before refresh() is called below, which rebuilds whenever the unit differs and
    // would otherwise call back here without end.
    m_unitShown = m_settings.unit;
    if (m_components.isEmpty())
        return;
    auto* nameItem = new QTreeWidgetItem(m_tree, {QStringLiteral("Name")});
    nameItem->setSizeHint(0, QSize(0, kRowHeight));
    m_name = new QLineEdit(m_tree);
    m_name->setFrame(false);
    // A name belongs to one component, so with several selected the field is empty and disabled.
    m_name->setEnabled(m_components.size() == 1);
    const int generation = m_generation;
    connect(m_name, &QLineEdit::editingFinished, this, [this, generation] {
        // The generation is tested first: for an old field m_name may be null or already be the
        // next build's field.
        if (generation != m_generation || !m_name->isModified())
            return;
        m_name->setModified(false);
        rename(m_name->text());
    });
    m_tree->setItemWidget(nameItem, 1, m_name);
    nameItem->setToolTip(0, propertyDescription(QStringLiteral("Name")));
    for (const auto& def : shownProperties()) {
        m_shownNames << def.name;
        auto* item = new QTreeWidgetItem(m_tree, {def.name});
        item->setSizeHint(0, QSize(0, kRowHeight));
        if (def.readOnly)
            item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        const QString description = propertyDescription(def.name);
        // The tool tip also feeds the line under the list and is searched by applySearch(), so it
        // is never left empty.
        item->setToolTip(0, description.isEmpty() ? def.name : description);
        const QString name = def.name;
        QList<std::pair<QString, QString>> presets;
        if (def.name == u"DisplayFormat")
            for (const FormatPreset& preset : displayFormatPresets())
                presets.append({preset.format, preset.example});
        // The callbacks capture the property's name and the generation by value, as they outlive
        // this loop. A read-only property gets an empty opener.
        const PropertyField field =
            makePropertyField({def, m_settings.unit, choicesFor(def),
                               [this, name, generation](const QVariant& value) {
                                   if (generation == m_generation)
                                       commit(name, value);
                               },
                               def.readOnly ? std::function<void()>() : editorOpener(def),
                               [this, name, generation](double delta) {
                                   if (generation == m_generation)
                                       stepEach(name, delta);
                               },
                               presets},
                              m_tree);
        // The tree takes ownership of the widget, so clearing the tree also deletes the fields;
        // m_fields only points at them.
        m_tree->setItemWidget(item, 1, field.widget);
        m_fields.insert(def.name, field);
    }
    refresh();
    // The search text outlives a rebuild, and the new rows start out visible.
    applySearch();
    // Every name whole (ReprintOnNewPage was cut short), as long as the values keep room. The rows'
    // size hints carry only their height, so the names are measured here.
    int needed = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        needed = std::max(needed, m_tree->fontMetrics().horizontalAdvance(m_tree->topLevelItem(i)->text(0)));
    needed += 3 * m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 4;
    // The column grows to the longest name but not past three fifths of the view, and is never
    // narrowed here. With 200 needed in a view 300 wide, a column of 120 becomes 180.
    m_tree->setColumnWidth(
        0, std::max(m_tree->columnWidth(0), std::min(needed, m_tree->viewport()->width() * 3 / 5)));
    const QList<QTreeWidgetItem*> same = m_tree->findItems(topName, Qt::MatchExactly);
    // If the property that was at the top is gone, the old scroll position serves instead.
    if (!topName.isEmpty() && !same.isEmpty())
        m_tree->scrollToItem(same.front(), QAbstractItemView::PositionAtTop);
    else
        m_tree->verticalScrollBar()->setValue(scrolled);
}

// Looks in the name and the description, ignoring case; an empty search shows every row. Rows are
// only hidden, so their fields keep what was typed.
void ObjectInspector::applySearch() {
    const QString wanted = m_search->text().trimmed();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        item->setHidden(!wanted.isEmpty() && !item->text(0).contains(wanted, Qt::CaseInsensitive) &&
                        !item->toolTip(0).contains(wanted, Qt::CaseInsensitive));
    }
}

void ObjectInspector::refresh() {
    // The fields were made for one unit, so another unit needs new fields, not just new values.
    if (m_unitShown != m_settings.unit)
        return rebuild();
    if (m_name && !m_components.isEmpty()) {
        // Loading the name must not look like an edit by the user.
        const QSignalBlocker blocker(m_name);
        m_name->setText(m_components.size() == 1 ? m_components.front()->name() : QString());
        m_name->setModified(false);
    }
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it->show(commonValue(m_components, it.key()));
}

QStringList ObjectInspector::choicesFor(const ReportComponent::PropertyDef& def) const {
    const Report& report = m_document.report();
    // The empty entry comes first so that a reference can be cleared.
    QStringList choices{QString()};
    if (def.type.kind == PropertyKind::DataSetName)
        return choices + report.datasetNames();
    // An empty list for other kinds: this function offers nothing to choose for them.
    if (def.type.kind != PropertyKind::ComponentName)
        return {};
    QStringList names;
    for (const auto& page : report.pages())
        for (ReportComponent* component : componentsOf(*page)) {
            // Bands of all types are matched under the one name "Band"; other components by their
            // class name.
            const QString className =
                dynamic_cast<Band*>(component) ? QStringLiteral("Band") : component->className();
            // A component never refers to itself (a table is not its own master).
            if (def.type.choices.contains(className) && !m_components.contains(component))
                names << component->name();
        }
    // Sorted before being appended, which keeps the empty entry at the top.
    names.sort(Qt::CaseInsensitive);
    return choices + names;
}

// Gives all selected components the same value, in one call to the document.
void ObjectInspector::commit(const QString& property, const QVariant& value) {
    QList<PropertyChange> changes;
    for (ReportComponent* component : m_components)
        changes << PropertyChange{component, property, value};
    apply(changes);
}

// The inner block ends m_applying before showWanted() runs. A failure is reported while it is
// still set, so a selection arriving meanwhile waits too. showWanted() follows in both cases:
// after a failure it puts the stored values back into the fields.
void ObjectInspector::apply(const QList<PropertyChange>& changes, const QString& text) {
    {
        const QScopedValueRollback applying(m_applying, true);
        try {
            m_document.setProperties(changes, text);
        } catch (const Exception& error) {
            m_dialogs.showFailure(error);
        }
    }
    showWanted();
}

// Adds to each component's own value, so differences stay: 10 and 20 stepped by 5 become 15 and
// 25. Integers take the rounded step and stay integers: 7 stepped by 2.6 becomes 10.
void ObjectInspector::stepEach(const QString& property, double delta) {
    QList<PropertyChange> changes;
    for (ReportComponent* component : m_components) {
        const QVariant value = component->property(property);
        changes << PropertyChange{component, property,
                                  value.typeId() == QMetaType::Int ? QVariant(value.toInt() + qRound(delta))
                                                                   : QVariant(value.toDouble() + delta)};
    }
    apply(changes);
}

// Does nothing unless exactly one component is selected. Otherwise it follows apply(): a refused
// name is reported, and the field then shows the stored one again.
void ObjectInspector::rename(const QString& name) {
    if (m_components.size() != 1)
        return;
    {
        const QScopedValueRollback applying(m_applying, true);
        try {
            m_document.rename(*m_components.front(), name);
        } catch (const Exception& error) {
            m_dialogs.showFailure(error);
        }
    }
    showWanted();
}

// An empty function means the property has no window of its own. Of the font's parts only
// Font.Name gets one, because that dialog edits the whole font.
std::function<void()> ObjectInspector::editorOpener(const ReportComponent::PropertyDef& def) {
    const PropertyKind kind = def.type.kind;
    const bool named = !def.type.editor.isEmpty() && m_editors.find(def.type.editor);
    const bool ownWindow = kind == PropertyKind::MultiLineText || kind == PropertyKind::ExpressionText ||
                           kind == PropertyKind::Expression || kind == PropertyKind::Script ||
                           kind == PropertyKind::Color || kind == PropertyKind::Picture ||
                           (kind == PropertyKind::FontPart && def.name == u"Font.Name");
    if (!named && !ownWindow)
        return {};
    // Copies the definition, as the reference belongs to the caller's loop.
    return [this, def] { openEditor(def); };
}

// The first selected component supplies the value shown, and the result goes to the whole
// selection. A registered editor is tried first; if it reports that it handled the property, or
// throws, the fields are just loaded again. Otherwise the property's kind decides which dialog
// opens.
void ObjectInspector::openEditor(const ReportComponent::PropertyDef& def) {
    if (m_components.isEmpty())
        return;
    ReportComponent& first = *m_components.front();
    const QVariant current = first.property(def.name);
    try {
        if (m_editors.open(def.type.editor, {m_document.report(), first, def.name, this}, m_document))
            return refresh();
    } catch (const Exception& error) {
        m_dialogs.showFailure(error);
        return refresh();
    }
    switch (def.type.kind) {
    case PropertyKind::Color:
        // No colour comes back when the user cancels, and nothing is changed then.
        if (const auto color = m_dialogs.chooseColor(current.value<QColor>()))
            commit(def.name, *color);
        return;
    case PropertyKind::Picture: {
        const QString file = m_dialogs.pictureFileName();
        if (file.isEmpty())
            return;
        QFile picture(file);
        if (!picture.open(QIODevice::ReadOnly))
            return m_dialogs.showError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(file, picture.errorString()));
        // The property receives the file's content, not its path.
        commit(def.name, picture.readAll());
        return;
    }
    case PropertyKind::FontPart: {
        // Only what the user changes in the dialog: the rest of each component's font stays.
        const FontSpec shown = fontOf(first);
        const auto font = m_dialogs.chooseFont(shown);
        if (!font)
            return;
        // The parts are compared with the font that was shown, not with each component's own. If
        // the first has size 10 and the second 12, changing only the size to 14 gives both 14, and
        // the second keeps its family. Components without such a property are passed over.
        QList<PropertyChange> changes;
        for (ReportComponent* component : m_components)
            for (const auto& [name, value] : changedFontParts(shown, *font))
                if (component->hasProperty(name))
                    changes << PropertyChange{component, name, value};
        apply(changes, QStringLiteral("Font"));
        return;
    }
    // The remaining kinds are edited as text; the window's title names component and property.
    default:
        if (const auto text =
                m_dialogs.editText(QStringLiteral("%1.%2").arg(first.name(), def.name), current.toString(),
                                   textKindOf(def.type.kind), m_document.report()))
            commit(def.name, *text);
    }
}

} // namespace ordexa::designer
