#pragma once

#include "data/dataset.h"

#include <QAbstractTableModel>
#include <QWidget>

class QTableView;
class QToolButton;

namespace ordexa::querybuilder {

// The rows of a query as a read-only table.
class DatasetTableModel : public QAbstractTableModel {
public:
    void setRows(const data::MemoryDataset& rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    data::MemoryDataset m_rows;
};

// The Result page: the grid of rows and a navigator with first, prior, next, last and refresh.
class ResultGrid : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Refresh };

    explicit ResultGrid(QWidget* parent = nullptr);

    void setRows(const data::MemoryDataset& rows);
    QTableView* grid() const { return m_grid; }
    QToolButton* button(Button which) const { return m_buttons[which]; }

Q_SIGNALS:
    void refreshRequested();

private:
    void moveTo(int row);

    DatasetTableModel m_model;
    QTableView* m_grid;
    QToolButton* m_buttons[5];
};

} // namespace ordexa::querybuilder
