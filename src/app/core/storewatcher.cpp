/*
 * Turns file system signals into one flag, which stays set until take() clears it, so several
 * signals before a take() count as one change. Both signals end in the same slot, which also
 * renews the file watches; without that, a key file added or replaced later would go unwatched.
 */
#include "app/core/storewatcher.h"

#include "config/registrystore.h"

#include <QDir>

namespace ordexa::app {

StoreWatcher::StoreWatcher(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &StoreWatcher::noticeChange);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &StoreWatcher::noticeChange);
}

void StoreWatcher::watch(const QString& storeName) {
    QString folder = RegistryStore().keyFile(QStringLiteral("\\SOFTWARE\\Korvane\\") + storeName);
    // The key file's path without ".reg" is the store's folder: ".../Ordexa.reg" gives
    // ".../Ordexa".
    folder.chop(int(qstrlen(".reg")));
    // Watching the same store again must not clear a change still waiting for take().
    if (storeName == m_storeName && folder == m_folder)
        return;
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_storeName = storeName;
    m_folder = folder;
    QDir().mkpath(m_folder);
    m_watcher.addPath(m_folder);
    watchKeyFiles();
    m_changed = false;
}

void StoreWatcher::noticeChange() {
    m_changed = true;
    watchKeyFiles();
}

// A key file replaced by a rename is a new file: the watch of the old one ended with it.
void StoreWatcher::watchKeyFiles() {
    const QStringList watched = m_watcher.files();
    for (const QFileInfo& key : QDir(m_folder).entryInfoList({QStringLiteral("*.reg")}, QDir::Files))
        if (!watched.contains(key.filePath()))
            m_watcher.addPath(key.filePath());
}

} // namespace ordexa::app
