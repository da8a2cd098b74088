/*
 * Shows a report layout as a two-column tree and keeps it in step with the document. Each change
 * signal leads to refresh(), which flattens the layout into a list, compares that with what the
 * tree holds and rebuilds the items only when the two differ. Every item carries a raw component
 * pointer, through which clicks, the collapsed state and selections made elsewhere are matched to
 * rows.
 */
#include "design/designer/structuretree.h"

#include "design/designercore/bandplacement.h"
#include "design/designercore/layoutdocument.h"

#include <QHeaderView>
#include <QSet>

namespace ordexa::designer {

using namespace engine;

namespace {

constexpr int kComponentRole = Qt::UserRole;

// Gives null for a null item and for one without a stored component. The cast relies on refresh()
// having stored a ReportComponent* as void*.
ReportComponent* componentOf(const QTreeWidgetItem* item) {
    return item ? static_cast<ReportComponent*>(item->data(0, kComponentRole).value<void*>()) : nullptr;
}

QString kindOf(const ReportComponent& component) {
    if (const auto* band = dynamic_cast<const Band*>(&component))
        return bandTypeCaption(band->type());
    if (const auto* page = dynamic_cast<const ReportPage*>(&component))
        return page->kind() == ReportPage::Kind::Report ? QStringLiteral("Report page")
                                                        : QStringLiteral("Dialog page");
    return component.className();
}

} // namespace

StructureTree::StructureTree(LayoutDocument& document, QWidget* parent)
    : QTreeWidget(parent), m_document(document) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind")});
    header()->setStretchLastSection(true);
    setColumnWidth(0, 150);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click reports just the row clicked, even while several rows are selected.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (ReportComponent* component = componentOf(item))
            Q_EMIT componentChosen(component);
    });
    connect(&m_document, &LayoutDocument::changed, this, &StructureTree::refresh);
    refresh();
}

void StructureTree::refresh() {
    // Most changes leave the structure as it is: the tree then stays as the user left it.
    QList<const ReportComponent*> shown;
    QStringList names;
    // Components must be noted in the order the tree iterator walks the items, parent before
    // children, or the comparison below would fail and rebuild the tree on every change.
    const auto note = [&](const ReportComponent* component) {
        shown << component;
        names << component->name();
    };
    for (const auto& page : m_document.report().pages()) {
        note(page.get());
        for (const auto& object : page->objects())
            note(object.get());
        for (const Band* band : bandsInDesignOrder(*page)) {
            note(band);
            for (const auto& object : band->objects())
                note(object.get());
        }
    }
    QStringList before;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        before << (*it)->text(0);
    // A rename keeps the pointers, so names are compared as well: Memo1 renamed to Memo2 leaves
    // `shown` equal, yet its row needs new text.
    if (shown == m_shown && names == before)
        return;
    // The old items may point at components that are already deleted, so these pointers are
    // compared but not dereferenced.
    QSet<const ReportComponent*> collapsed;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (!(*it)->isExpanded() && (*it)->childCount() > 0)
            collapsed.insert(componentOf(*it));
    m_shown = shown;
    clear();
    const auto add = [&](auto* parent, ReportComponent* component) {
        auto* item = new QTreeWidgetItem(parent, {component->name(), kindOf(*component)});
        item->setData(0, kComponentRole, QVariant::fromValue(static_cast<void*>(component)));
        return item;
    };
    for (const auto& page : m_document.report().pages()) {
        QTreeWidgetItem* pageItem = add(this, page.get());
        for (const auto& object : page->objects())
            add(pageItem, object.get());
        for (Band* band : bandsInDesignOrder(*page)) {
            QTreeWidgetItem* bandItem = add(pageItem, band);
            for (const auto& object : band->objects())
                add(bandItem, object.get());
        }
    }
    // New items start collapsed. Components that were not in the tree before are missing from the
    // set and so come up open.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setExpanded(!collapsed.contains(componentOf(*it)));
}

QTreeWidgetItem* StructureTree::itemFor(const ReportComponent* component) const {
    for (QTreeWidgetItemIterator it(const_cast<StructureTree*>(this)); *it; ++it)
        if (componentOf(*it) == component)
            return *it;
    return nullptr;
}

void StructureTree::showSelection(const QList<ReportComponent*>& selection) {
    // Keeps the selection signals of the tree itself from reaching listeners while the selection
    // is set from outside.
    const QSignalBlocker quiet(this);
    clearSelection();
    for (const ReportComponent* component : selection)
        if (QTreeWidgetItem* item = itemFor(component)) {
            item->setSelected(true);
            scrollToItem(item);
        }
}

} // namespace ordexa::designer
