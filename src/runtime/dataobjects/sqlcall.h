#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

namespace ordexa::dataobjects {

// One piece of database work on a connection's thread, as its caller sees it: done or not, its
// failure, and until when the caller waits for it.
class SqlCall {
public:
    // `seconds` 0: the caller waits as long as the work takes.
    SqlCall(QString description, int seconds);

    // What the work is, for a window that shows it is waiting: "Connecting to ...".
    QString description() const { return m_description; }
    bool isDone() const;
    bool expired() const;
    // Waits at most `timeout`; true when the work is done.
    bool waitFor(std::chrono::milliseconds timeout) const;
    // Waits until the work is done or the time is up; true when done.
    bool waitUntilDeadline() const;
    std::exception_ptr error() const;

    // The worker's side: the work came back, with its failure or none.
    void finish(std::exception_ptr error);

private:
    using Clock = std::chrono::steady_clock;

    QString m_description;
    std::optional<Clock::time_point> m_deadline;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_done = false;
    std::exception_ptr m_error;
};

// What a thread does while its database work runs elsewhere. Without one it just waits; a
// window keeps its events going and offers Cancel.
class SqlWaiter {
public:
    virtual ~SqlWaiter() = default;
    // Returns once the call is done or its time is up (true), or when the person waiting gave
    // up (false).
    virtual bool wait(const SqlCall& call) = 0;
};

// Puts `waiter` in place for the database calls of the calling thread while the scope lives.
class SqlWaitScope {
public:
    explicit SqlWaitScope(SqlWaiter& waiter);
    ~SqlWaitScope();
    SqlWaitScope(const SqlWaitScope&) = delete;
    SqlWaitScope& operator=(const SqlWaitScope&) = delete;

private:
    SqlWaiter* m_previous;
};

// The waiter of the calling thread; null when it just waits.
SqlWaiter* currentSqlWaiter();

} // namespace ordexa::dataobjects
