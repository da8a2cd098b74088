#pragma once

#include <QTableWidget>

namespace ordexa::querybuilder {

class QueryDesign;

// The conditions grid: a row per condition with its opening parentheses, the field (any SQL
// expression; the list offers the diagram's fields), the operator, its values, the closing
// parentheses and how the next row combines with it. Values are SQL: 'text', numbers, fields;
// for IN a comma list.
class ConditionsGrid : public QTableWidget {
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

    void refresh();
    void addRow();
    void removeCurrentRow();

private:
    void applyRow(int row);
    QStringList fieldChoices() const;

    QueryDesign& m_design;
    bool m_refreshing = false;
    bool m_refreshQueued = false;
};

} // namespace ordexa::querybuilder
