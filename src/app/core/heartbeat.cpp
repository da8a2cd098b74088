/*
 * Writes a small file at a fixed interval from a thread of its own and touches a set of marker
 * files after each write. The constructor starts the thread, the destructor stops and joins it,
 * and one mutex guards the stop flag and the marker set that both sides use.
 */
#include "app/core/heartbeat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

namespace ordexa::app {

Heartbeat::Heartbeat(QString file, QString text, qint64 intervalMs)
    : m_file(std::move(file)), m_text(text.toUtf8()), m_intervalMs(intervalMs) {
    beat();
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (
            !m_wake.wait_for(lock, std::chrono::milliseconds(m_intervalMs), [this] { return m_stopping; })) {
            // beat() takes this mutex itself and std::mutex is not recursive, so keeping it here
            // would deadlock.
            lock.unlock();
            beat();
            lock.lock();
        }
    });
}

Heartbeat::~Heartbeat() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Heartbeat::refresh(const QString& marker) {
    const std::lock_guard lock(m_mutex);
    m_markers.insert(marker);
}

void Heartbeat::stopRefreshing(const QString& marker) {
    const std::lock_guard lock(m_mutex);
    m_markers.remove(marker);
}

void Heartbeat::beat() {
    QDir().mkpath(QFileInfo(m_file).path());
    QFile heartbeat(m_file);
    if (heartbeat.open(QIODevice::WriteOnly | QIODevice::Truncate))
        heartbeat.write(m_text);
    heartbeat.close();
    QSet<QString> markers;
    {
        // Copied, so that slow touches on a share do not hold up refresh() and stopRefreshing().
        const std::lock_guard lock(m_mutex);
        markers = m_markers;
    }
    // Touched, so that the file server's clock sets the time, as it does for the heartbeat.
    for (const QString& marker : std::as_const(markers))
        ::utimensat(AT_FDCWD, QFile::encodeName(marker).constData(), nullptr, 0);
}

} // namespace ordexa::app
