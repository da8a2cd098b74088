#pragma once

#include "app/core/shellsettings.h"
#include "app/core/storewatcher.h"

namespace ordexa::app {

// The settings as the store holds them, for the headless service: what the setup dialog would
// load, kept in memory, written back value by value and taken in again when the store changes.
class StoreShellSettings : public ShellSettings {
public:
    explicit StoreShellSettings(const QString& storeName = QStringLiteral("Ordexa"));

    QString folderText(WorkFolder folder) const override;
    void setFolderText(WorkFolder folder, const QString& text) override;
    bool showErrors() const override { return m_values.toonFoutmeldingen; }
    void save() override;
    void configure(render::RunMode mode) override;
    SetupValues values() const override { return m_values; }
    bool reloadChangedStore() override;

    QString storeName() const { return m_storeName; }

private:
    QString m_storeName;
    SetupValues m_values;
    StoreWatcher m_watcher;
};

} // namespace ordexa::app
