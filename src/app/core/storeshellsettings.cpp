#include "app/core/storeshellsettings.h"

#include "app/core/runmode.h"
#include "config/codepagesettings.h"
#include "config/registrystorage.h"

namespace ordexa::app {

namespace {

struct StoredFolder {
    WorkFolder folder;
    const char* section;
    const char* name;
};

// Where the setup dialog stores the folder fields.
constexpr StoredFolder kStoredFolders[] = {
    {WorkFolder::Import, "Setup", "ImportPath_TEXT"}, {WorkFolder::Layout, "kvx", "LayoutPath_TEXT"},
    {WorkFolder::Archief, "kvx", "ArchiefPath_TEXT"}, {WorkFolder::Pdf, "kvx", "PdfPath_TEXT"},
    {WorkFolder::JobInfo, "KVX", "JobInfoPath_TEXT"},
};

QString SetupValues::*memberFor(WorkFolder folder) {
    switch (folder) {
    case WorkFolder::Import:
        return &SetupValues::importPath;
    case WorkFolder::Layout:
        return &SetupValues::layoutPath;
    case WorkFolder::Archief:
        return &SetupValues::archiefPath;
    case WorkFolder::Pdf:
        return &SetupValues::pdfPath;
    case WorkFolder::JobInfo:
        break;
    }
    return &SetupValues::jobInfoPath;
}

} // namespace

StoreShellSettings::StoreShellSettings(const QString& storeName)
    : m_storeName(storeName), m_values(loadSetupValues(storeName)) {
    m_watcher.watch(m_storeName);
}

QString StoreShellSettings::folderText(WorkFolder which) const {
    return m_values.*memberFor(which);
}

void StoreShellSettings::setFolderText(WorkFolder which, const QString& text) {
    m_values.*memberFor(which) = text;
}

// Only the folders change here; the other values are the operator's, set with the setup dialog
// or ordexa-tool, and are written back unchanged by not writing them at all.
void StoreShellSettings::save() {
    TzrRegIni store;
    store.Open(QStringLiteral("Korvane\\") + m_storeName);
    for (const StoredFolder& stored : kStoredFolders)
        store.WriteString(QString::fromLatin1(stored.section), QString::fromLatin1(stored.name),
                          m_values.*memberFor(stored.folder));
}

void StoreShellSettings::configure(render::RunMode mode) {
    if (mode == render::RunMode::Pdf) {
        m_storeName = storeNameFor(mode);
        m_values = loadSetupValues(m_storeName, m_values);
        m_watcher.watch(m_storeName);
    }
    applyCodePageSettings(m_storeName);
}

// A value no longer stored keeps what it was, as a control of the setup dialog would.
bool StoreShellSettings::reloadChangedStore() {
    if (!m_watcher.changed())
        return false;
    m_watcher.take();
    applyCodePageSettings(m_storeName);
    SetupValues reloaded = loadSetupValues(m_storeName, m_values);
    if (reloaded == m_values)
        return false;
    m_values = std::move(reloaded);
    return true;
}

} // namespace ordexa::app
