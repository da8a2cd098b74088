/*
 * Edits the conditions of one clause, WHERE or HAVING, as rows of cells and boxes. The clause is
 * fixed at construction and goes along with each read and change, so two grids can share a design
 * without mixing their conditions. fillRows builds a row from a condition and applyRow builds a
 * condition from a row, storing it only when it differs. Adding and removing rows goes through the
 * design too, never straight to the table.
 */
#include "design/querybuilder/widgets/conditionsgrid.h"

#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/sqlgenerator.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

namespace ordexa::querybuilder {

ConditionsGrid::ConditionsGrid(QueryDesign& design, ConditionClause clause, QWidget* parent)
    : DesignGrid(design,
                 {QStringLiteral("("), QStringLiteral("Field"), QStringLiteral("Operator"),
                  QStringLiteral("Value"), QStringLiteral("And value"), QStringLiteral(")"),
                  QStringLiteral("Next")},
                 parent),
      m_clause(clause) {
    horizontalHeader()->setSectionResizeMode(FieldColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    setColumnWidth(OpenColumn, 40);
    setColumnWidth(OperatorColumn, 130);
    setColumnWidth(Value2Column, 110);
    setColumnWidth(CloseColumn, 40);
    setColumnWidth(NextColumn, 70);
    // m_clause must be set by now: fillRows uses it to find its conditions.
    refresh();
}

// The reference leads into the design's model, so fetch it again after a change instead of keeping
// it.
const std::vector<QueryCondition>& ConditionsGrid::conditions() const {
    return design().model().conditionsOf(m_clause);
}

// For HAVING the aggregated columns come first, then for both clauses the fields of each table in
// the design.
QStringList ConditionsGrid::fieldChoices() const {
    QStringList choices;
    if (m_clause == ConditionClause::Having)
        for (const QueryColumn& column : design().model().columns)
            if (column.aggregate != Aggregate::None)
                choices << columnSql(column, design().dialect());
    for (int table = 0; table < design().tableCount(); ++table)
        for (const QString& field : design().tableFields(table)) {
            // A throwaway column with only qualifier and field set, so that columnSql spells plain
            // fields the same way as the aggregated columns above.
            QueryColumn column;
            column.qualifier = design().table(table).reference();
            column.field = field;
            choices << columnSql(column, design().dialect());
        }
    return choices;
}

void ConditionsGrid::fillRows() {
    const auto& conditions = this->conditions();
    const QStringList fields = fieldChoices();
    setRowCount(int(conditions.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QueryCondition& condition = conditions[size_t(row)];
        // condition.op is an index into conditionOperators(), also used as the index in the
        // operator box.
        const int operands = conditionOperators()[size_t(condition.op)].operandCount();
        setItem(row, OpenColumn, new QTableWidgetItem(QString(condition.openParens, u'(')));
        setItem(row, CloseColumn, new QTableWidgetItem(QString(condition.closeParens, u')')));
        auto* value = new QTableWidgetItem(condition.value);
        auto* value2 = new QTableWidgetItem(condition.value2);
        // With no operand both value cells are disabled, with one only the second. The text stays
        // in a disabled cell, and applyRow still reads it.
        if (operands < 1)
            value->setFlags(value->flags() & ~Qt::ItemIsEnabled);
        if (operands < 2)
            value2->setFlags(value2->flags() & ~Qt::ItemIsEnabled);
        setItem(row, ValueColumn, value);
        setItem(row, Value2Column, value2);

        auto* field = new QComboBox;
        field->setEditable(true);
        field->addItems(fields);
        // Comes after addItems, since filling an empty box selects its first entry and would
        // replace the text.
        field->setEditText(condition.field);
        connect(field, &QComboBox::activated, this, [this, row] { applyRow(row); });
        // editingFinished also comes when the focus leaves an unchanged text; applyRow's
        // comparison stops that from reaching the design.
        connect(field->lineEdit(), &QLineEdit::editingFinished, this, [this, row] { applyRow(row); });
        setCellWidget(row, FieldColumn, field);

        auto* op = new QComboBox;
        for (const ConditionOperator& each : conditionOperators())
            op->addItem(each.caption);
        op->setCurrentIndex(condition.op);
        connect(op, &QComboBox::activated, this, [this, row] { applyRow(row); });
        setCellWidget(row, OperatorColumn, op);

        auto* next = new QComboBox;
        next->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
        next->setCurrentIndex(condition.next == Connective::Or ? 1 : 0);
        connect(next, &QComboBox::activated, this, [this, row] { applyRow(row); });
        setCellWidget(row, NextColumn, next);
    }
}

void ConditionsGrid::applyRow(int row) {
    // While the grid is being filled, a row may not have all its items and boxes yet.
    if (refreshing() || row < 0 || row >= int(conditions().size()))
        return;
    // Starts from a blank condition, not from the stored one: a field added to QueryCondition must
    // be read from a cell here or each edit loses it.
    QueryCondition condition;
    // Only the parentheses count: "( (" gives 2, and other characters typed in the cell are
    // dropped.
    condition.openParens = int(item(row, OpenColumn)->text().count(u'('));
    condition.closeParens = int(item(row, CloseColumn)->text().count(u')'));
    condition.field = static_cast<QComboBox*>(cellWidget(row, FieldColumn))->currentText().trimmed();
    condition.op = static_cast<QComboBox*>(cellWidget(row, OperatorColumn))->currentIndex();
    condition.value = item(row, ValueColumn)->text().trimmed();
    condition.value2 = item(row, Value2Column)->text().trimmed();
    condition.next = static_cast<QComboBox*>(cellWidget(row, NextColumn))->currentIndex() == 1
                         ? Connective::Or
                         : Connective::And;
    if (condition != conditions()[size_t(row)])
        design().setCondition(row, condition, m_clause);
}

void ConditionsGrid::addRow() {
    design().addCondition(QueryCondition(), m_clause);
}

void ConditionsGrid::removeCurrentRow() {
    // currentRow() is -1 when no cell is current.
    if (currentRow() >= 0 && currentRow() < int(conditions().size()))
        design().removeCondition(currentRow(), m_clause);
}

} // namespace ordexa::querybuilder
