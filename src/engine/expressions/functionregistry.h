#pragma once

#include "engine/expressions/expression.h"

namespace ordexa::engine {

// The registered library that offers `name` (any letter case), or nullptr.
std::shared_ptr<FunctionLibrary> findFunctionLibrary(const QString& name);

} // namespace ordexa::engine
