/*
 * Shows table names as flat rows and packs the dragged one, as UTF-8 text under the diagram's MIME
 * type, for a drop on the query diagram.
 */
#include "design/querybuilder/widgets/tablelist.h"

#include "design/querybuilder/widgets/querydiagram.h"

#include <QMimeData>

namespace ordexa::querybuilder {

TableList::TableList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Tables")});
    setRootIsDecorated(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
}

void TableList::setNames(const QStringList& names) {
    clear();
    for (const QString& name : names)
        addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
}

QStringList TableList::mimeTypes() const {
    return {QueryDiagram::kTableMimeType};
}

QMimeData* TableList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // A null result makes Qt start no drag.
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Single selection means the first item is the only one.
    data->setData(QueryDiagram::kTableMimeType, items.first()->text(0).toUtf8());
    return data;
}

} // namespace ordexa::querybuilder
