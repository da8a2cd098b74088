#pragma once

#include <QByteArray>
#include <QHash>

namespace ordexa::app {

// The kernel's word (inotify) on the job files of a local import folder: whether anything
// happened since the last look, and for each job file whether a writer is still at it or closed
// it. Network folders tell nothing of writes made on other machines, so they are not watched and
// the scan falls back on its settle rule.
class ImportWatch {
public:
    enum class WriteState {
        Unknown, // no word since the watch began, or the word was lost
        Writing, // written to and not yet closed
        Closed,  // closed after writing, or moved in whole
    };

    ImportWatch() = default;
    ~ImportWatch();
    ImportWatch(const ImportWatch&) = delete;
    ImportWatch& operator=(const ImportWatch&) = delete;

    // Watches the folder (its name as the file system has it) unless it is watched already; false
    // when it cannot be watched: a network folder, no inotify, or no folder.
    bool watch(const QByteArray& folder);
    bool active() const { return m_fd >= 0; }

    // Takes in what happened since the last call: true when a job file arrived, was closed,
    // changed its permissions or anything else that may make it ready, or when word was lost.
    bool takeEvents();
    WriteState state(const QByteArray& name) const { return m_states.value(name, WriteState::Unknown); }

    // Whether the file system of the folder is one whose files other machines write.
    static bool isNetworkFileSystem(const QByteArray& folder);

private:
    void stop();
    // Returns whether the event may make a job file ready.
    bool apply(quint32 mask, const QByteArray& name);

    int m_fd = -1;
    QByteArray m_folder;
    QHash<QByteArray, WriteState> m_states;
};

} // namespace ordexa::app
