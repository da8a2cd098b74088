#pragma once

#include <QTableWidget>

namespace ordexa::querybuilder {

class QueryDesign;

// The columns grid: a row per column of the design with its tick for the result, the column,
// its alias, its sort direction and its place among the sorted columns.
class ColumnsGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { OutputColumn, NameColumn, AliasColumn, SortColumn, SortOrderColumn };

    explicit ColumnsGrid(QueryDesign& design, QWidget* parent = nullptr);

    // Shows the design as it is now (also after every change of it, once events are handled).
    void refresh();

private:
    void applyRow(int row);

    QueryDesign& m_design;
    bool m_refreshing = false;
    bool m_refreshQueued = false;
};

} // namespace ordexa::querybuilder
