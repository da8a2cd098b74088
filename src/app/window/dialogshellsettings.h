#pragma once

#include "app/core/shellsettings.h"

namespace ordexa {
class TfrmSetup;
}

namespace ordexa::app {

// The setup dialog's controls as the live settings of the program.
class DialogShellSettings : public ShellSettings {
public:
    explicit DialogShellSettings(TfrmSetup& dialog) : m_dialog(dialog) {}

    QString folderText(WorkFolder folder) const override;
    void setFolderText(WorkFolder folder, const QString& text) override;
    bool showErrors() const override;
    void save() override;
    void configure(render::RunMode mode) override;
    SetupValues values() const override;

private:
    TfrmSetup& m_dialog;
};

} // namespace ordexa::app
