#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ordexa::desktop {

// A command a file type offers in the file manager's context menu.
struct FileTypeVerb {
    QString id;      // the action's name in the desktop entry
    QString caption; // what the menu shows
    QStringList arguments;
};

// One job file kind as the desktop knows it: its MIME type, defined by a glob on its extension,
// and the desktop entry that opens it. The first verb is what opening the file does.
struct FileType {
    QString extension; // without the dot
    QString mimeType;
    QString name;    // the desktop entry's name
    QString comment; // the MIME type's description
    QString desktopFile;
    QList<FileTypeVerb> verbs;
};

// .kvf layouts, .kvx and .kvt job files.
const QList<FileType>& ordexaFileTypes();

// The shared-mime-info package that defines the three MIME types.
QByteArray mimePackageText();
// The desktop entry that opens files of the type with the executable.
QByteArray applicationEntryText(const FileType& type, const QString& executablePath);

// $XDG_DATA_HOME/mime/packages/korvane-ordexa.xml
QString mimePackagePath();
// $XDG_DATA_HOME/applications/<desktopFile>
QString applicationEntryPath(const FileType& type);
// $XDG_CONFIG_HOME/mimeapps.list
QString mimeAppsListPath();

// Registers the file types for the executable: the MIME package, one desktop entry per type
// with its verbs, the entries as default applications, then the desktop's caches are rebuilt by
// update-mime-database and update-desktop-database where installed. EFCreateError when a file
// cannot be written; the files written before it stay.
void registerFileTypes(const QString& executablePath);

} // namespace ordexa::desktop
