#pragma once

#include "render/jobsettings.h"

#include <QString>

namespace ordexa::app {

// Tells a process whether another process of the same run mode is running. Every process holds a
// shared lock on the mode's marker file ("KorFormsMutEx" or "KorPDFMutEx") for its whole life;
// the kernel drops it when the process dies, however it dies. Nothing ever waits on it.
class InstanceMarker {
public:
    explicit InstanceMarker(render::RunMode mode, const QString& folder = defaultFolder());
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    bool alreadyRunning() const { return m_alreadyRunning; }

    // $XDG_RUNTIME_DIR, or a folder of this user's own under /tmp.
    static QString defaultFolder();
    static QString markerName(render::RunMode mode);

private:
    int m_fd = -1;
    bool m_alreadyRunning = false;
};

} // namespace ordexa::app
