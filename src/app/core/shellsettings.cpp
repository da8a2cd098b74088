/*
 * Reads the three folder texts from the live settings and passes them to a free function, which
 * checks them without needing a settings object.
 */
#include "app/core/shellsettings.h"

#include "support/trimblanks.h"
#include <QFileInfo>

namespace ordexa::app {

bool ShellSettings::settingsValid() const {
    return foldersValid(folderText(WorkFolder::Import), folderText(WorkFolder::Layout),
                        folderText(WorkFolder::Archief));
}

bool foldersValid(const QString& importPath, const QString& layoutPath, const QString& archiefPath) {
    for (const QString* text : {&importPath, &layoutPath, &archiefPath})
        if (trimBlanks(*text).isEmpty())
            return false;
    // The blanks are kept here, so "/data " fails unless a folder has that very name.
    for (const QString* text : {&importPath, &layoutPath, &archiefPath})
        if (!QFileInfo(*text).isDir())
            return false;
    return true;
}

} // namespace ordexa::app
