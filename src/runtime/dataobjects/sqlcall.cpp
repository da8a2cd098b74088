/*
 * Tracks one job that runs on another thread and lets its caller wait for it, with or without a
 * time limit. finish() stores the outcome under the mutex and then wakes the waiters; the caller
 * looks at isDone() and error() after its wait. Separately, a thread-local pointer, swapped by
 * SqlWaitScope, says which SqlWaiter does the waiting on a thread.
 */
#include "runtime/dataobjects/sqlcall.h"

namespace ordexa::dataobjects {

namespace {
thread_local SqlWaiter* t_waiter = nullptr;
} // namespace

SqlCall::SqlCall(QString description, int seconds) : m_description(std::move(description)) {
    // The deadline is set only here, so expired() can read it without the lock.
    if (seconds > 0)
        m_deadline = Clock::now() + std::chrono::seconds(seconds);
}

bool SqlCall::isDone() const {
    const std::lock_guard lock(m_mutex);
    return m_done;
}

bool SqlCall::expired() const {
    return m_deadline && Clock::now() >= *m_deadline;
}

bool SqlCall::waitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_done; });
}

bool SqlCall::waitUntilDeadline() const {
    std::unique_lock lock(m_mutex);
    if (!m_deadline) {
        m_changed.wait(lock, [this] { return m_done; });
        return true;
    }
    return m_changed.wait_until(lock, *m_deadline, [this] { return m_done; });
}

std::exception_ptr SqlCall::error() const {
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void SqlCall::finish(std::exception_ptr error) {
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_error = std::move(error);
    }
    m_changed.notify_all();
}

SqlWaitScope::SqlWaitScope(SqlWaiter& waiter) : m_previous(t_waiter) {
    t_waiter = &waiter;
}

SqlWaitScope::~SqlWaitScope() {
    // Scopes on one thread must end in reverse order, or the wrong waiter is put back.
    t_waiter = m_previous;
}

SqlWaiter* currentSqlWaiter() {
    return t_waiter;
}

} // namespace ordexa::dataobjects
