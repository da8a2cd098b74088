/*
 * Runs the parser over a script, drops the result and reports only an EScriptError; other
 * exceptions reach the caller.
 */
#include "design/designercore/scriptcheck.h"

#include "engine/expressions/script.h"

namespace ordexa::designer {

std::optional<ScriptProblem> scriptProblem(const QString& script) {
    try {
        engine::Script::parse(script);
    } catch (const engine::EScriptError& error) {
        return ScriptProblem{error.line(), error.message()};
    }
    return std::nullopt;
}

} // namespace ordexa::designer
