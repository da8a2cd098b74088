#pragma once

#include <QTreeWidget>

namespace ordexa::querybuilder {

// The list of tables and views: read-only, one column, each name dragged as a table for the
// diagram.
class TableList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TableList(QWidget* parent = nullptr);

    void setNames(const QStringList& names);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

} // namespace ordexa::querybuilder
