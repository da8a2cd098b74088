#pragma once

#include <QFileSystemWatcher>
#include <QString>

namespace ordexa::app {

// Notices that a settings store changed while the program runs: ordexa-tool, the setup dialog of
// another program or a text editor wrote to it. It watches the store's folder (key files are
// replaced by a rename, which only the folder sees) and each key file in it (an editor that
// writes a file in place changes only the file).
class StoreWatcher : public QObject {
    Q_OBJECT

public:
    explicit StoreWatcher(QObject* parent = nullptr);

    // Watches the store \SOFTWARE\Korvane\<storeName> of the current user; its folder is made
    // when it does not exist yet, so that a store written for the first time is noticed too.
    void watch(const QString& storeName);
    QString storeName() const { return m_storeName; }

    // Whether the store changed since the last take().
    bool changed() const { return m_changed; }
    void take() { m_changed = false; }

private:
    void noticeChange();
    void watchKeyFiles();

    QFileSystemWatcher m_watcher;
    QString m_storeName;
    QString m_folder;
    bool m_changed = false;
};

} // namespace ordexa::app
