#pragma once

#include <QSet>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ordexa::app {

// A service's sign of life in a shared import folder: a file it writes every interval, on a thread
// of its own, so that a job that takes long does not make it look gone. It refreshes, likewise,
// the markers of the takeovers it is at (finishing the claims of a service that is gone).
class Heartbeat {
public:
    // Writes `file` at once and then every interval, until this is destroyed.
    Heartbeat(QString file, QString text, qint64 intervalMs);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    void refresh(const QString& marker);
    void stopRefreshing(const QString& marker);

private:
    void beat();

    const QString m_file;
    const QByteArray m_text;
    const qint64 m_intervalMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    QSet<QString> m_markers;
    std::thread m_thread;
};

} // namespace ordexa::app
