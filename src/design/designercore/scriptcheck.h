#pragma once

#include <QString>
#include <optional>

namespace ordexa::designer {

// Where the engine's script parser stops on a script: the line (from 1) and its message.
struct ScriptProblem {
    int line = 0;
    QString message;
};

// The syntax error of an event script, none when the engine can run it (an empty script too).
std::optional<ScriptProblem> scriptProblem(const QString& script);

} // namespace ordexa::designer
