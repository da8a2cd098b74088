#pragma once

#include <QString>

namespace ordexa {

// The programs' own state: $XDG_STATE_HOME/ordexa (by default ~/.local/state/ordexa). Not made
// here; a writer makes it when it first needs it.
QString stateFolder();

} // namespace ordexa
