#pragma once

#include "app/core/shellsettings.h"
#include "app/core/storewatcher.h"

namespace ordexa {
class TfrmSetup;
}

namespace ordexa::app {

// The setup dialog's controls as the live settings of the program. What another program writes
// to the store is loaded into them while the dialog is closed; while it is open, what the user
// edits there comes first, and the dialog's save keeps the other program's edits to the rest.
class DialogShellSettings : public ShellSettings {
public:
    explicit DialogShellSettings(TfrmSetup& dialog);

    QString folderText(WorkFolder folder) const override;
    void setFolderText(WorkFolder folder, const QString& text) override;
    bool showErrors() const override;
    void save() override;
    void configure(render::RunMode mode) override;
    SetupValues values() const override;
    bool reloadChangedStore() override;

private:
    QString storeName() const;

    TfrmSetup& m_dialog;
    StoreWatcher m_watcher;
};

} // namespace ordexa::app
