#pragma once

#include <QString>

namespace ordexa::desktop {

// The XDG autostart entry that starts the executable when the user logs in:
// $XDG_CONFIG_HOME/autostart/<file name up to its first ".">.desktop.
QString autostartEntryPath(const QString& executablePath);

// Writes that entry; EFCreateError when it cannot be written.
void writeAutostartEntry(const QString& executablePath);

} // namespace ordexa::desktop
