#pragma once

#include "design/querybuilder/widgets/designgrid.h"

namespace ordexa::querybuilder {

// The conditions grid: a row per condition with its opening parentheses, the field (any SQL
// expression; the list offers the diagram's fields), the operator, its values, the closing
// parentheses and how the next row combines with it. Values are SQL: 'text', numbers, fields;
// for IN a comma list.
class ConditionsGrid : public DesignGrid {
    Q_OBJECT
public:
    enum Column {
        OpenColumn,
        FieldColumn,
        OperatorColumn,
        ValueColumn,
        Value2Column,
        CloseColumn,
        NextColumn
    };

    explicit ConditionsGrid(QueryDesign& design, QWidget* parent = nullptr);

    void addRow();
    void removeCurrentRow();

protected:
    void fillRows() override;
    void applyRow(int row) override;

private:
    QStringList fieldChoices() const;
};

} // namespace ordexa::querybuilder
