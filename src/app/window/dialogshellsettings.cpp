/*
 * Lets the program read and change its settings through the controls of the setup dialog. Folder
 * texts, the error switch and saving go straight to the dialog, so no second copy of the values is
 * kept here. A watcher follows the store that the dialog currently uses, and reloadChangedStore()
 * brings outside changes into the controls.
 */
#include "app/window/dialogshellsettings.h"

#include "app/setup/setupdialog.h"
#include "config/codepagesettings.h"
#include "config/parsaver.h"
#include "config/widgets/directoryedit.h"

#include <QCheckBox>

namespace ordexa::app {

namespace {

DirectoryEdit* field(TfrmSetup& dialog, WorkFolder folder) {
    switch (folder) {
    case WorkFolder::Import:
        return dialog.edtPath;
    case WorkFolder::Layout:
        return dialog.edtLayoutPath;
    case WorkFolder::Archief:
        return dialog.edtArchiefPath;
    case WorkFolder::Pdf:
        return dialog.edtPDFpath;
    case WorkFolder::JobInfo:
        // JobInfo leaves the switch for the return below, which also gives the function a result
        // on every path.
        break;
    }
    return dialog.edtJobInfoPath;
}

} // namespace

DialogShellSettings::DialogShellSettings(TfrmSetup& dialog) : m_dialog(dialog) {
    m_watcher.watch(storeName());
}

QString DialogShellSettings::storeName() const {
    return m_dialog.zrParSaver1->FileName();
}

QString DialogShellSettings::folderText(WorkFolder folder) const {
    return field(m_dialog, folder)->text();
}

void DialogShellSettings::setFolderText(WorkFolder folder, const QString& text) {
    field(m_dialog, folder)->setText(text);
}

bool DialogShellSettings::showErrors() const {
    return m_dialog.cbToonFoutmeldingen->isChecked();
}

void DialogShellSettings::save() {
    m_dialog.zrParSaver1->SaveChanges();
}

void DialogShellSettings::configure(render::RunMode mode) {
    if (mode == render::RunMode::Pdf)
        m_dialog.ConfigurePdfMode();
    else
        m_dialog.ConfigureFormsMode();
    // Configuring can change the store's name, so the watcher and code pages are set again
    // afterwards.
    m_watcher.watch(storeName());
    applyCodePageSettings(storeName());
}

bool DialogShellSettings::reloadChangedStore() {
    // While the dialog is visible the change is not taken, which leaves it for a later call.
    if (!m_watcher.changed() || m_dialog.isVisible())
        return false;
    m_watcher.take();
    applyCodePageSettings(storeName());
    const SetupValues before = m_dialog.values();
    m_dialog.zrParSaver1->Load();
    // True means that values differ, not merely that the store was written: a rewrite with the
    // same values gives false.
    return m_dialog.values() != before;
}

SetupValues DialogShellSettings::values() const {
    return m_dialog.values();
}

} // namespace ordexa::app
