#pragma once

#include <QString>
#include <optional>

namespace ordexa::designer {

// Why a text does not parse, and where: `position` counts characters from 0 (-1: nowhere in
// particular), `message` reads as the engine reports it ("syntax error at position 4: an
// operand is missing").
struct SyntaxProblem {
    qsizetype position = -1;
    QString message;
};

// An expression as the engine's parser reads it; nullopt when it parses. Blank is fine (null).
std::optional<SyntaxProblem> expressionProblem(const QString& expression);
// A memo's text: each [expression] in it; the position counts in the whole text.
std::optional<SyntaxProblem> memoTextProblem(const QString& text);

} // namespace ordexa::designer
