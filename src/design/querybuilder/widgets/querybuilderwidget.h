#pragma once

#include <QWidget>

class QCheckBox;
class QTabWidget;

namespace ordexa::querybuilder {

class ColumnsGrid;
class ConditionsGrid;
class QueryDesign;
class QueryDiagram;

// The visual query builder: the diagram above, the columns grid and the conditions grids of
// WHERE and HAVING below.
class QueryBuilderWidget : public QWidget {
    Q_OBJECT
public:
    // The design is held by reference in the child widgets and signal handlers, so it must outlive
    // this widget.
    explicit QueryBuilderWidget(QueryDesign& design, QWidget* parent = nullptr);

    QueryDiagram* diagram() const { return m_diagram; }
    ColumnsGrid* columnsGrid() const { return m_columns; }
    ConditionsGrid* conditionsGrid() const { return m_conditions; }
    ConditionsGrid* havingGrid() const { return m_having; }
    QCheckBox* distinct() const { return m_distinct; }
    QTabWidget* grids() const { return m_grids; }

private:
    QueryDiagram* m_diagram;
    ColumnsGrid* m_columns;
    ConditionsGrid* m_conditions;
    ConditionsGrid* m_having;
    QCheckBox* m_distinct;
    QTabWidget* m_grids;
};

} // namespace ordexa::querybuilder
