#pragma once

#include "render/jobsettings.h"

#include <QString>

namespace ordexa::app {

// Makes sure one process polls an import folder: of the processes of one run mode (the service,
// the program in the tray, a second copy of it), the one that holds the folder's marker polls it,
// the others leave it alone. A marker is a file named after the run mode ("KorFormsMutEx" or
// "KorPDFMutEx") and the folder's device and inode, so every path that leads to one folder names
// one marker. Its holder keeps an exclusive lock on it, which the kernel drops when the process
// dies, however it dies, and writes into it how it names itself, for the others to tell.
class InstanceMarker {
public:
    enum class Claim {
        Serving,         // this process holds the folder's marker
        ServedElsewhere, // another process does: holder() names it
        NoFolder,        // the folder does not exist: there is nothing to serve
    };

    // `name` is how this process names itself to the others ("lumexa --headless").
    InstanceMarker(render::RunMode mode, const QString& name, const QString& folder = defaultFolder());
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // Takes the marker of the import folder when no other process holds it, and gives up the
    // marker of the folder served before. Where no marker can be made at all, every process
    // serves, as if it were the only one.
    Claim claim(const QString& importFolder);
    // The other process, as it names itself, after claim() answered ServedElsewhere.
    QString holder() const { return m_holder; }

    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }

    // $XDG_RUNTIME_DIR, or a folder of this user's own under /tmp.
    static QString defaultFolder();
    static QString markerName(render::RunMode mode);

private:
    void release();

    render::RunMode m_mode;
    QString m_name;
    QString m_folder;
    int m_fd = -1;
    QString m_heldMarker; // file name of the marker held, when m_fd is open
    QString m_holder;
};

} // namespace ordexa::app
