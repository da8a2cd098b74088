#include "runtime/dataobjects/sqlthread.h"

#include <deque>
#include <thread>

namespace ordexa::dataobjects {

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
    std::thread([queue = m_queue] { queue->run(); }).detach();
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
