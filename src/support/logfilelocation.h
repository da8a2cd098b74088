#pragma once

#include <QString>

namespace ordexa {

// Where a program's log file `name` goes: beside the executable, as operators expect, or, when
// that folder may not be written (an installed program), in the user's state folder
// ($XDG_STATE_HOME/ordexa, by default ~/.local/state/ordexa).
QString logFileBeside(const QString& executablePath, const QString& name);

} // namespace ordexa
