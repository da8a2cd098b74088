#pragma once

#include <functional>

class QObject;

namespace ordexa::app {

// Turns SIGTERM and SIGINT into a call of `stop` from the event loop (so whatever is in hand
// finishes first), one for each signal, for as long as `owner` lives.
void onStopSignal(const std::function<void()>& stop, QObject* owner);

} // namespace ordexa::app
