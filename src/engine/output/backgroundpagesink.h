#pragma once

#include "engine/output/pagesink.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace ordexa::engine {

// Hands pages on to another sink on a thread of its own, so that laying out the next pages and
// writing the earlier ones use two cores. At most `capacity` pages wait, which keeps memory flat
// when the writer is the slower one. The target sees the pages in order, on that one thread.
class BackgroundPageSink : public PageSink {
public:
    explicit BackgroundPageSink(PageSink& target, size_t capacity = 32);
    // Stops the thread; pages still waiting are dropped.
    ~BackgroundPageSink() override;
    BackgroundPageSink(const BackgroundPageSink&) = delete;
    BackgroundPageSink& operator=(const BackgroundPageSink&) = delete;

    // Rethrows what the target threw, as soon as it failed.
    void addPage(PreparedPage page) override;
    // Waits until the target took every page; rethrows what it threw.
    void finish();

private:
    void run();
    void stop();

    PageSink& m_target;
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PreparedPage> m_waiting;
    bool m_closing = false;
    bool m_busy = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace ordexa::engine
