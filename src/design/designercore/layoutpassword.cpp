/*
 * Asks for an access code when a layout has a password variable, and compares what is typed with
 * that variable's evaluated text.
 */
#include "design/designercore/layoutpassword.h"

#include "engine/expressions/expression.h"
#include "engine/model/report.h"

namespace ordexa::designer {

namespace {
const QString kPassword = QStringLiteral("Password");
}

QString variableText(const engine::Report& report, const QString& name) {
    const QString expression = report.dictionary().Get(name);
    if (expression.trimmed().isEmpty())
        return {};
    try {
        // The evaluator gets an empty context. Text that makes it throw an Exception is returned
        // untrimmed, as written.
        engine::EvalContext nothing;
        return engine::valueToText(engine::Evaluator().evaluate(expression, nothing));
    } catch (const Exception&) {
        return expression;
    }
}

bool LayoutPasswordCheck(const engine::Report& report, AccessCodeQuestions& questions) {
    // The variable's presence decides, not its value: one that is there but blank still brings up
    // the question.
    if (report.dictionary().IndexOf(kPassword) < 0)
        return true;
    const QString password = variableText(report, kPassword);
    const QString typed = questions.askAccessCode(
        QStringLiteral("Dit Rapport is beschermd."),
        QStringLiteral("U heeft een toegangskode nodig om wijzigingen aan te brengen"));
    if (typed == password)
        return true;
    questions.accessCodeRefused();
    return false;
}

} // namespace ordexa::designer
