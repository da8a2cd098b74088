/*
 * Builds and writes the entry that makes the desktop start the program at login, with the
 * executable's base name as both file name and shown name.
 */
#include "app/desktop/autostart.h"

#include "app/desktop/desktopentry.h"

#include <QStandardPaths>

namespace ordexa::desktop {

QString autostartEntryPath(const QString& executablePath) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + programBaseName(executablePath) + QStringLiteral(".desktop");
}

// Replaces an entry of the same base name, so the last executable written wins. The Exec line
// holds the program alone, without switches.
void writeAutostartEntry(const QString& executablePath) {
    const DesktopEntryGroup entry{QStringLiteral("Desktop Entry"),
                                  {{QStringLiteral("Type"), QStringLiteral("Application")},
                                   {QStringLiteral("Name"), programBaseName(executablePath)},
                                   {QStringLiteral("Exec"), execLine(executablePath)}}};
    writeDesktopFile(autostartEntryPath(executablePath), desktopEntryText({entry}));
}

} // namespace ordexa::desktop
