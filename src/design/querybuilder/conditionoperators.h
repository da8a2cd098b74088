#pragma once

#include <QString>
#include <vector>

namespace ordexa::querybuilder {

// The comparisons the conditions grid offers, as the SQL writes them.
struct ConditionOperator {
    enum class Operands {
        None, // IS NULL: the caption alone
        One,  // the caption and one value
        List, // the caption and a comma list between "(" and ")"
        Two,  // the caption and two values joined by "AND"
    };
    QString caption;
    Operands operands;

    int operandCount() const { return operands == Operands::None ? 0 : operands == Operands::Two ? 2 : 1; }
};

// In the order the grid lists them.
const std::vector<ConditionOperator>& conditionOperators();
// The index of the operator with this caption (compared without regard to case), or -1.
int findConditionOperator(const QString& caption);

} // namespace ordexa::querybuilder
