#include "runtime/dataobjects/sqlthread.h"

#include "support/databasetimeouts.h"

#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <thread>

namespace ordexa::dataobjects {

namespace {

// The connections' threads still running, retired ones included. Qt's connections, which such a
// thread still uses, go with the program's statics: a program that ends waits for its threads
// first, as long as a connection attempt given up on may still take.
struct RunningThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningThreads& runningThreads() {
    // Never destroyed: a thread may end while the statics go.
    static RunningThreads* const threads = new RunningThreads;
    return *threads;
}

void waitForRunningThreads() {
    // Libpq waits at least 2 s for a server; a statement given up on was interrupted.
    const auto limit = std::chrono::seconds(std::max(databaseTimeouts().connectSeconds, 2) + 2);
    RunningThreads& threads = runningThreads();
    std::unique_lock lock(threads.mutex);
    threads.ended.wait_for(lock, limit, [&] { return threads.count == 0; });
}

void threadStarts() {
    static const bool waitsAtTheEnd = [] {
        qAddPostRoutine(waitForRunningThreads);
        return true;
    }();
    (void)waitsAtTheEnd;
    const std::lock_guard lock(runningThreads().mutex);
    ++runningThreads().count;
}

void threadEnded() {
    RunningThreads& threads = runningThreads();
    {
        const std::lock_guard lock(threads.mutex);
        --threads.count;
    }
    threads.ended.notify_all();
}

} // namespace

struct SqlThread::Queue {
    struct Item {
        std::function<void()> work;
        std::shared_ptr<SqlCall> call;
    };

    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Item> items;
    bool retired = false;

    void run() {
        for (;;) {
            Item item;
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [this] { return !items.empty() || retired; });
                if (items.empty())
                    return;
                item = std::move(items.front());
                items.pop_front();
            }
            std::exception_ptr error;
            try {
                item.work();
            } catch (...) {
                error = std::current_exception();
            }
            item.call->finish(error);
        }
    }
};

SqlThread::SqlThread() : m_queue(std::make_shared<Queue>()) {
    // Detached and holding the queue itself: a retired thread outlives the object that ran it.
    threadStarts();
    std::thread([queue = m_queue]() mutable {
        queue->run();
        queue.reset(); // what the work left in it goes too
        threadEnded();
    }).detach();
}

SqlThread::~SqlThread() {
    if (m_queue)
        retire({});
}

void SqlThread::post(std::function<void()> work, std::shared_ptr<SqlCall> call) {
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->items.push_back({std::move(work), std::move(call)});
    }
    m_queue->posted.notify_one();
}

std::shared_ptr<SqlCall> SqlThread::retire(std::function<void()> last) {
    auto call = std::make_shared<SqlCall>(QString(), 0);
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->items.push_back({last ? std::move(last) : [] {}, call});
        m_queue->retired = true;
    }
    m_queue->posted.notify_one();
    m_queue.reset();
    return call;
}

} // namespace ordexa::dataobjects
