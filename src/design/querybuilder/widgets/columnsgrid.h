#pragma once

#include "design/querybuilder/widgets/designgrid.h"

namespace ordexa::querybuilder {

// The columns grid: a row per column of the design with its tick for the result, the column,
// its alias, its aggregate, its mark as a group's key, its sort direction and its place among
// the sorted columns.
class ColumnsGrid : public DesignGrid {
    Q_OBJECT
public:
    enum Column {
        OutputColumn,
        NameColumn,
        AliasColumn,
        AggregateColumn,
        GroupByColumn,
        SortColumn,
        SortOrderColumn
    };

    explicit ColumnsGrid(QueryDesign& design, QWidget* parent = nullptr);

protected:
    void fillRows() override;
    void applyRow(int row) override;
};

} // namespace ordexa::querybuilder
