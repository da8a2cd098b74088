#include "app/tool/command.h"
#include "engine/expressions/expression.h"

#include <QTextStream>

namespace ordexa::tool {

namespace {

// Outside a report there are no data sets or variables: only literals, functions of every
// registered library and the clock.
int runEval(const QStringList& args) {
    if (args.size() != 1)
        throw UsageError();
    engine::EvalContext context;
    engine::Evaluator evaluator;
    const QVariant value = evaluator.evaluate(args.first(), context);
    QTextStream(stdout) << engine::valueToText(value) << '\n';
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("eval"), QStringLiteral("eval EXPRESSION"), runEval,
     QStringLiteral("Evaluates an expression with every function library, outside a report."),
     QStringLiteral("  EXPRESSION  the expression, in quotes for the shell: 'zrABS(-3) + 1'")});

} // namespace

} // namespace ordexa::tool
