/*
 * Shows a report's data sets, variables and system values as a tree whose entries can be dragged
 * out. fill() compares the data with what was last shown, and only on a difference rebuilds the
 * rows, then restores which were open and current. Each entry stores its DataItem as bytes under
 * kItemRole; dataItemOf() decodes them for itemFor() and mimeData(). Group and hint rows have no
 * such bytes, so they stand for no item.
 */
#include "design/designer/datatree.h"

#include "engine/model/report.h"

#include <QHeaderView>
#include <QMimeData>
#include <QSet>

namespace ordexa::designer {

namespace {

constexpr int kItemRole = Qt::UserRole;
const QString kNoDataHint = QStringLiteral(
    "Data comes from table, file and query objects on a dialog page: Page ▸ Add dialog page, then "
    "one from the palette. A file object without a file reads the job; File ▸ Sample job… shows "
    "a job's fields here.");

// The type's number is the index into the names, so their order must follow the enum and a new
// type needs a name here. A String field of size 20 gives "String (20)"; a size of 0 gives the
// bare type.
QString fieldTypeText(const data::FieldDef& field) {
    static const char* const names[] = {"String",  "Integer",  "LargeInt", "Float", "Currency",
                                        "Boolean", "DateTime", "Date",     "Time",  "Binary"};
    const QString type = QString::fromLatin1(names[int(field.type)]);
    return field.size > 0 ? QStringLiteral("%1 (%2)").arg(type).arg(field.size) : type;
}

// Identifies a row across rebuilds by the names from the root down, since the items themselves are
// deleted. The separator ends each name, so field "Id" of "Orders" differs from a data set called
// "OrdersId". A null item gives an empty path.
QString pathOf(const QTreeWidgetItem* item) {
    QString path;
    for (; item; item = item->parent())
        path.prepend(item->text(0) + u'\x1f');
    return path;
}

} // namespace

DataTree::DataTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    header()->setStretchLastSection(true);
    setColumnWidth(0, 170);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DataTree::fill(const engine::Report& report, const QString& sampleJob) {
    // Most edits leave the data alone: the tree then stays as it is, scrolled where it was.
    const DataDictionary dictionary(report, sampleJob);
    const QList<DataDictionary::Dataset> datasetList = dictionary.datasets();
    // A flat text picture of the content: a line per data set, its fields marked by a leading tab,
    // then each variable with its expression. A changed type, size or expression therefore counts
    // as a difference too.
    QStringList shown;
    for (const DataDictionary::Dataset& dataset : datasetList) {
        shown << dataset.name;
        for (const data::FieldDef& field : dataset.fields)
            shown << u'\t' + field.name + u'\t' + fieldTypeText(field);
    }
    for (const auto& variable : dictionary.variables())
        shown << variable.name + u'=' + variable.expression;
    // The row count matters on the first call: a report without data gives an empty list, equal to
    // the initial m_shown, yet the groups and the hint still have to be built.
    if (shown == m_shown && topLevelItemCount() > 0)
        return;
    m_shown = shown;

    // Must be collected before clear() deletes the items.
    QSet<QString> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(pathOf(*it));
    const QString current = pathOf(currentItem());
    clear();

    const auto group = [this](const QString& title) {
        auto* item = new QTreeWidgetItem(this, {title});
        // Enabled only, so a group can be opened but neither selected nor dragged.
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    const auto entry = [](QTreeWidgetItem* parent, const DataItem& data, const QString& value) {
        auto* item = new QTreeWidgetItem(parent, {data.name, value});
        // These bytes are the only link from a row to its data, and they are the same ones a drag
        // carries.
        item->setData(0, kItemRole, data.toMime());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        item->setToolTip(0, data.kind == DataItem::Kind::Dataset ? data.name : data.memoText());
        return item;
    };

    QTreeWidgetItem* datasets = group(QStringLiteral("Data sets"));
    for (const DataDictionary::Dataset& dataset : datasetList) {
        // A data set without known fields is shown as "(closed)" and gets no children.
        QTreeWidgetItem* set =
            entry(datasets, {DataItem::Kind::Dataset, dataset.name, dataset.name},
                  dataset.fields.empty() ? QStringLiteral("(closed)")
                                         : QStringLiteral("%1 fields").arg(dataset.fields.size()));
        for (const data::FieldDef& field : dataset.fields)
            entry(set, {DataItem::Kind::Field, dataset.name, field.name}, fieldTypeText(field));
    }
    if (datasetList.isEmpty()) {
        // Where data comes from is not obvious from an empty list.
        auto* hint = new QTreeWidgetItem(datasets, {QStringLiteral("(none yet)")});
        hint->setFlags(Qt::ItemIsEnabled);
        hint->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        hint->setToolTip(0, kNoDataHint);
        hint->setFirstColumnSpanned(true);
        // Short lines: a tree's row does not wrap, and the dock is narrow.
        for (const char* line : {"Data comes from a dialog page:", "1. Page ▸ Add dialog page",
                                 "2. a table, file or query object", "    from the palette",
                                 "A file object reads the job;", "File ▸ Sample job… shows its fields"}) {
            auto* how = new QTreeWidgetItem(hint, {QString::fromUtf8(line)});
            how->setFlags(Qt::ItemIsEnabled);
            how->setToolTip(0, kNoDataHint);
            how->setFirstColumnSpanned(true);
        }
    }
    QTreeWidgetItem* variables = group(QStringLiteral("Variables"));
    for (const auto& variable : dictionary.variables())
        entry(variables, {DataItem::Kind::Variable, {}, variable.name}, variable.expression);
    QTreeWidgetItem* values = group(QStringLiteral("Report values"));
    for (const QString& value : DataDictionary::systemValues())
        entry(values, {DataItem::Kind::SystemValue, {}, value}, QString());

    // What shows its children for the first time opens; after that it stays as the user left it.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // A row counts as seen only once it has had children. A data set first shown as closed
        // therefore opens when its fields arrive, while one the user collapsed is seen but not in
        // expanded, and stays collapsed after later rebuilds.
        const QString path = pathOf(*it);
        const bool opens = m_seen.contains(path) ? expanded.contains(path) : (*it)->childCount() > 0;
        (*it)->setExpanded(opens);
        if ((*it)->childCount() > 0)
            m_seen.insert(path);
        // With no former current row the saved path is empty and matches nothing, because every
        // row's path holds at least a separator.
        if (path == current)
            setCurrentItem(*it);
    }
}

std::optional<DataItem> DataTree::dataItemOf(const QTreeWidgetItem* item) {
    return item ? DataItem::fromMime(item->data(0, kItemRole).toByteArray()) : std::nullopt;
}

QTreeWidgetItem* DataTree::itemFor(const DataItem& wanted) const {
    // The iterator accepts only a non-const tree; the search itself changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<DataTree*>(this)); *it; ++it)
        if (const auto item = dataItemOf(*it); item && *item == wanted)
            return *it;
    return nullptr;
}

QStringList DataTree::mimeTypes() const {
    return {QString::fromLatin1(DataItem::kMimeType), QStringLiteral("text/plain")};
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // value(0) gives null for an empty list, which dataItemOf() turns into no item. The null
    // returned below then keeps the view from starting a drag.
    const auto item = dataItemOf(items.value(0));
    if (!item)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(DataItem::kMimeType), item->toMime());
    // A data set travels only in the private format. Other items also carry their memo text, so
    // they can be dropped where plain text is accepted.
    if (item->kind != DataItem::Kind::Dataset)
        data->setText(item->memoText());
    return data;
}

} // namespace ordexa::designer
