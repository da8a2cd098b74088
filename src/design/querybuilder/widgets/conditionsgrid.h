#pragma once

#include "design/querybuilder/querymodel.h"
#include "design/querybuilder/widgets/designgrid.h"

namespace ordexa::querybuilder {

// A conditions grid, of the WHERE or the HAVING clause: a row per condition with its opening
// parentheses, the field (any SQL expression; the list offers the diagram's fields, and for
// HAVING the aggregated columns), the operator, its values, the closing parentheses and how the
// next row combines with it. Values are SQL: 'text', numbers, fields; for IN a comma list.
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

    explicit ConditionsGrid(QueryDesign& design, ConditionClause clause = ConditionClause::Where,
                            QWidget* parent = nullptr);

    void addRow();
    void removeCurrentRow();

protected:
    void fillRows() override;
    void applyRow(int row) override;

private:
    QStringList fieldChoices() const;
    const std::vector<QueryCondition>& conditions() const;

    ConditionClause m_clause;
};

} // namespace ordexa::querybuilder
