#pragma once

#include <functional>

namespace ordexa {

// Runs a button's action; a failure goes to the standard error display instead of the event
// loop. False when the action failed.
bool reportingFailures(const std::function<void()>& action);

} // namespace ordexa
