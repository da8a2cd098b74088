#pragma once

#include "engine/output/pagesink.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ordexa::engine {

// Hands pages on to another sink on a thread of its own, so that laying out the next pages and
// writing the earlier ones use two cores. At most `capacity` pages wait, which keeps memory flat
// when the writer is the slower one. The target sees the pages in order, on that one thread (a
// document of a single page is written by finish() on the caller's thread), and reads them where
// they are: the pages come back to be freed on the thread that made them, since
// freeing memory another thread allocated contends with that thread's allocations for the
// allocator's lock at every block.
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
    bool batchReady() const;

    PageSink& m_target;
    const size_t m_capacity;
    const size_t m_batch;
    std::mutex m_mutex;
    std::condition_variable m_pagesReady;
    std::condition_variable m_roomOrDone;
    std::deque<PreparedPage> m_waiting;
    std::vector<PreparedPage> m_written; // read by the target, to be freed by the producer
    bool m_draining = false;
    bool m_closing = false;
    size_t m_inHand = 0; // pages the writer took and has not finished
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace ordexa::engine
