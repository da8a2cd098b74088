/*
 * Parses source into a statement tree and runs it against a host, with fresh locals and loop
 * budget each run.
 */
#include "engine/expressions/script.h"

#include "engine/expressions/scriptparser.h"

namespace ordexa::engine {

EScriptError::EScriptError(int line, const QString& message) : EExpressionError(message), m_line(line) {}

Script::Script() = default;

Script Script::parse(const QString& source) {
    Script script;
    script.m_body = parseScript(source);
    return script;
}

void Script::run(ScriptHost& host, Evaluator& evaluator) const {
    if (!m_body)
        return;
    // The context member is initialized first, so run.context already exists when EvalState takes
    // it.
    ScriptRun run{ScriptContext(host), EvalState{run.context, evaluator}, m_loopLimit};
    m_body->execute(run);
}

bool Script::isEmpty() const {
    return !m_body;
}

} // namespace ordexa::engine
