#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace ordexa::desktop {

// Makes each desktop entry the default application of its MIME type in the mimeapps.list file
// (section "Default Applications"). Every other line of the file stays as it was, comments and
// other desktops' sections included. EFCreateError when the file cannot be written.
void setDefaultApplications(const QString& fileName,
                            const QList<std::pair<QString, QString>>& mimeTypeToDesktopId);

} // namespace ordexa::desktop
