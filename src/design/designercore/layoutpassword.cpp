#include "design/designercore/layoutpassword.h"

#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionlexer.h"
#include "engine/model/report.h"

namespace ordexa::designer {

namespace {
const QString kPassword = QStringLiteral("Password");

// The value as the dictionary shows it, character for character: a code such as 0042 or 12-34
// is what was written, not the number it evaluates to, and blanks are part of it. Only a text
// that is one quoted literal as a whole stands for its content.
QString accessCode(const QString& expression) {
    try {
        const QList<engine::Token> tokens = engine::tokenize(expression);
        if (tokens.size() == 2 && tokens[0].kind == engine::TokenKind::String && tokens[0].position == 0 &&
            tokens[0].end == expression.size())
            return tokens[0].text;
    } catch (const engine::ExpressionFault&) {
        // no expression at all: the text as written
    }
    return expression;
}
} // namespace

bool LayoutPasswordCheck(const engine::Report& report, AccessCodeQuestions& questions) {
    if (report.dictionary().IndexOf(kPassword) < 0)
        return true;
    const QString password = accessCode(report.dictionary().Get(kPassword));
    const QString typed = questions.askAccessCode(
        QStringLiteral("Dit Rapport is beschermd."),
        QStringLiteral("U heeft een toegangskode nodig om wijzigingen aan te brengen"));
    if (typed == password)
        return true;
    questions.accessCodeRefused();
    return false;
}

} // namespace ordexa::designer
