#pragma once

#include "engine/expressions/scriptstatements.h"

namespace ordexa::engine {

// The statements of a script as one block; EScriptError naming the line of a syntax error.
StatementPtr parseScript(const QString& source);

} // namespace ordexa::engine
