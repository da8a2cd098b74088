#pragma once

#include "config/setupvalues.h"
#include "render/jobsettings.h"

#include <QString>

namespace ordexa::app {

// The five working folders of the settings.
enum class WorkFolder { Import, Layout, Archief, Pdf, JobInfo };

// The live settings the shell works on: the setup dialog's controls in the program, the settings
// store in the headless service. Folder texts are kept exactly as typed.
class ShellSettings {
public:
    virtual ~ShellSettings() = default;
    virtual QString folderText(WorkFolder folder) const = 0;
    virtual void setFolderText(WorkFolder folder, const QString& text) = 0;
    // "Toon Foutmeldingen": whether a failed job is reported in a message box.
    virtual bool showErrors() const = 0;
    // Writes every setting to the store.
    virtual void save() = 0;
    // Sets the settings up for a run mode; PDF mode switches to the Lumexa store and reloads.
    virtual void configure(render::RunMode mode) = 0;
    // The values the job handlers read.
    virtual SetupValues values() const = 0;
    // Takes in what other programs wrote to the store since the last look; true when a value
    // changed. Settings that cannot take them now (the setup dialog is open) keep them for later.
    virtual bool reloadChangedStore() { return false; }

    // The import, layout and archive folders are filled in and exist.
    bool settingsValid() const;
};

// The settings check on the three folder texts: each must hold more than blanks and control
// characters, and each, exactly as typed, must name an existing folder.
bool foldersValid(const QString& importPath, const QString& layoutPath, const QString& archiefPath);

} // namespace ordexa::app
