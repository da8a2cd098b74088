#include "app/core/shellsettings.h"

#include <QFileInfo>

namespace ordexa::app {

QString trimmedOfControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool ShellSettings::settingsValid() const {
    return foldersValid(folderText(WorkFolder::Import), folderText(WorkFolder::Layout),
                        folderText(WorkFolder::Archief));
}

bool foldersValid(const QString& importPath, const QString& layoutPath, const QString& archiefPath) {
    for (const QString* text : {&importPath, &layoutPath, &archiefPath})
        if (trimmedOfControls(*text).isEmpty())
            return false;
    for (const QString* text : {&importPath, &layoutPath, &archiefPath})
        if (!QFileInfo(*text).isDir())
            return false;
    return true;
}

} // namespace ordexa::app
