/*
 * Passes pages to the target sink on a worker thread, in the order they came. addPage() blocks
 * while the queue is full, and one mutex with one condition variable serves both sides. A failure
 * of the target is rethrown by addPage() or finish(). No page may follow finish(), which ends the
 * worker.
 */
#include "engine/output/backgroundpagesink.h"

namespace ordexa::engine {

// run() starts at once, so m_thread must be declared after the members it uses.
BackgroundPageSink::BackgroundPageSink(PageSink& target, size_t capacity)
    : m_target(target), m_capacity(std::max<size_t>(capacity, 1)), m_thread([this] { run(); }) {}

// Drops the pages still waiting; only a page already being written is completed.
BackgroundPageSink::~BackgroundPageSink() {
    {
        std::lock_guard lock(m_mutex);
        m_waiting.clear();
    }
    stop();
}

void BackgroundPageSink::addPage(PreparedPage page) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failure || m_waiting.size() < m_capacity; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.push_back(std::move(page));
    m_changed.notify_all();
}

void BackgroundPageSink::finish() {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_failure || (m_waiting.empty() && !m_busy); });
    }
    stop();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void BackgroundPageSink::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundPageSink::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;
        PreparedPage page = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set under the same lock as the removal, or finish() could see an empty queue while the
        // last page is still being written.
        m_busy = true;
        m_changed.notify_all();
        // Unlocked while the target works, so that more pages can be queued.
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_target.addPage(std::move(page));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_busy = false;
        // The worker ends after a failure, so callers must wake to it instead of waiting for room.
        if (failure) {
            m_failure = failure;
            m_waiting.clear();
        }
        m_changed.notify_all();
        if (m_failure)
            return;
    }
}

} // namespace ordexa::engine
