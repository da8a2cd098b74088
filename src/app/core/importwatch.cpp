/*
 * Turns inotify events on one folder into a write state per job file and a yes or no on whether a
 * scan is worthwhile. watch() opens a non-blocking descriptor, takeEvents() drains it, and apply()
 * sorts each named event into m_states. What was learned belongs to the open descriptor: stop()
 * drops both together, so no state outlives its watch.
 */
#include "app/core/importwatch.h"

#include "app/core/importfolder.h"

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ordexa::app {

namespace {

// IN_ONLYDIR is a flag, not an event: it makes adding the watch fail when the path is not a
// directory.
constexpr quint32 kEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                            IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

ImportWatch::~ImportWatch() {
    stop();
}

void ImportWatch::stop() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
    m_states.clear();
}

bool ImportWatch::isNetworkFileSystem(const QByteArray& folder) {
    struct statfs fs {};
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    // The unsigned cast lets magic numbers with the top bit set, such as 0xFF534D42, match where
    // f_type is a signed 32-bit type.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and the like)
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
    case 0x5346414F: // AFS
    case 0x73757245: // Coda
    case 0x564C:     // NCP
        return true;
    default:
        return false;
    }
}

bool ImportWatch::watch(const QByteArray& folder) {
    if (active() && folder == m_folder)
        return true;
    stop();
    if (folder.isEmpty() || isNetworkFileSystem(folder))
        return false;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    if (::inotify_add_watch(fd, folder.constData(), kEvents) < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_folder = folder;
    return true;
}

bool ImportWatch::takeEvents() {
    if (!active())
        return false;
    bool woken = false;
    bool gone = false;
    // Aligned because the bytes are read in place as inotify_event records.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor does not block, so an empty queue ends the loop with an error result
        // instead of stalling the scan.
        if (length <= 0)
            break;
        for (const char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            // Records vary in size: len counts the name with its padding and is 0 for events on
            // the folder itself.
            p += sizeof(inotify_event) + event->len;
            if (event->mask & IN_Q_OVERFLOW) {
                m_states.clear(); // the word is lost: every file falls back on the settle rule
                woken = true;
            } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                gone = true;
            } else if (event->len > 0) {
                // apply() stands first so that an earlier true cannot short-circuit it and lose a
                // state change.
                woken = apply(event->mask, QByteArray(event->name)) || woken;
            }
        }
    }
    // Handled only after the queue is drained, because stop() closes the descriptor the loop reads
    // from.
    if (gone) {
        stop(); // watched again, if it is there again, at the next look
        woken = true;
    }
    return woken;
}

bool ImportWatch::apply(quint32 mask, const QByteArray& name) {
    if (!ImportFolder::isJobFileName(name))
        return false;
    if (mask & (IN_DELETE | IN_MOVED_FROM)) {
        m_states.remove(name);
        return false;
    }
    // Tested before IN_MODIFY, as a close ends the writing. A file created, written and closed
    // gives true, then Writing with false, then Closed with true.
    if (mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) {
        m_states.insert(name, WriteState::Closed);
        return true;
    }
    if (mask & IN_MODIFY) {
        m_states.insert(name, WriteState::Writing);
        return false;
    }
    // Neither event says anything about writing, so the stored state stays; a permission change
    // may still make an unreadable file readable.
    return (mask & (IN_CREATE | IN_ATTRIB)) != 0;
}

} // namespace ordexa::app
