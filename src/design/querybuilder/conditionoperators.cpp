/*
 * Holds the fixed table of SQL comparisons with the operands each takes, and looks them up by
 * caption. An operator's index is its position in the table, so inserting or reordering entries
 * changes what a stored index means.
 */
#include "design/querybuilder/conditionoperators.h"

namespace ordexa::querybuilder {

const std::vector<ConditionOperator>& conditionOperators() {
    using Operands = ConditionOperator::Operands;
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<ConditionOperator> operators{
        {QStringLiteral("="), Operands::One},
        {QStringLiteral("<>"), Operands::One},
        {QStringLiteral("<"), Operands::One},
        {QStringLiteral(">"), Operands::One},
        {QStringLiteral("<="), Operands::One},
        {QStringLiteral(">="), Operands::One},
        {QStringLiteral("!<"), Operands::One},
        {QStringLiteral("!="), Operands::One},
        {QStringLiteral("!>"), Operands::One},
        {QStringLiteral("LIKE"), Operands::One},
        {QStringLiteral("NOT LIKE"), Operands::One},
        {QStringLiteral("IN"), Operands::List},
        {QStringLiteral("NOT IN"), Operands::List},
        {QStringLiteral("BETWEEN"), Operands::Two},
        {QStringLiteral("NOT BETWEEN"), Operands::Two},
        {QStringLiteral("IS NULL"), Operands::None},
        {QStringLiteral("IS NOT NULL"), Operands::None},
    };
    return operators;
}

int findConditionOperator(const QString& caption) {
    const auto& operators = conditionOperators();
    // The whole caption must match: "is null" gives 15, while an extra blank gives -1.
    for (size_t i = 0; i < operators.size(); ++i)
        if (operators[i].caption.compare(caption, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace ordexa::querybuilder
