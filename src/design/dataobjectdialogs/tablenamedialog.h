#pragma once

#include <QDialog>

class QListWidget;

namespace ordexa::dataobjects {

// Chooses a table object's "TableName" among the tables and views of its database's catalog.
class TableNameDialog : public QDialog {
    Q_OBJECT
public:
    TableNameDialog(const QStringList& tables, const QString& current, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // The chosen table; empty when none is.
    QString tableName() const;

private:
    QListWidget* m_list;
};

} // namespace ordexa::dataobjects
