#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace ordexa::desktop {

// One group of a desktop entry file ("Desktop Entry", "Desktop Action Edit"): its key=value
// lines in the order given.
struct DesktopEntryGroup {
    QString name;
    QList<std::pair<QString, QString>> values;
};

// The file's text; values are escaped as the Desktop Entry format wants (backslash, line breaks,
// a leading blank).
QByteArray desktopEntryText(const QList<DesktopEntryGroup>& groups);

// An Exec value that starts the program with the arguments. The program's path is quoted when
// it holds a character the format reserves and its percent signs are doubled; the arguments are
// switches and field codes ("%f") and go in as given.
QString execLine(const QString& program, const QStringList& arguments = {});

// The executable's file name up to, not including, its first ".": how it names itself to the
// desktop ("ordexa" for /opt/korvane/ordexa.bin).
QString programBaseName(const QString& executablePath);

// Creates the file's folder when needed and replaces the file atomically; EFCreateError when
// either cannot be done.
void writeDesktopFile(const QString& fileName, const QByteArray& contents);

} // namespace ordexa::desktop
