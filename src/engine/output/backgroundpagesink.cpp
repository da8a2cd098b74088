#include "engine/output/backgroundpagesink.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ordexa::engine {

// The writer is woken for a batch of pages, not for each one: when it is the faster side it
// would otherwise sleep and wake once a page, and the two threads' hand-overs cost more than a
// short page's writing. Its thread starts with the second page: a document of one page (an
// invoice job) is written on the caller's thread, without a thread made and ended for it.
BackgroundPageSink::BackgroundPageSink(PageSink& target, size_t capacity)
    : m_target(target), m_capacity(std::max<size_t>(capacity, 1)),
      m_batch(std::max<size_t>(m_capacity / 4, 1)) {}

// Drops the pages still waiting; only a page already being written is completed.
BackgroundPageSink::~BackgroundPageSink() {
    {
        std::lock_guard lock(m_mutex);
        m_waiting.clear();
    }
    stop();
}

bool BackgroundPageSink::batchReady() const {
    return m_closing || m_waiting.size() >= (m_draining ? 1 : m_batch);
}

void BackgroundPageSink::addPage(PreparedPage page) {
    // Declared before the lock, so the written pages are freed once it is let go.
    std::vector<PreparedPage> written;
    std::unique_lock lock(m_mutex);
    written.swap(m_written);
    if (!m_thread.joinable() && !m_waiting.empty())
        m_thread = std::thread([this] { run(); });
    m_roomOrDone.wait(lock, [this] { return m_failure || m_waiting.size() + m_inHand < m_capacity; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.push_back(std::move(page));
    if (m_waiting.size() == m_batch)
        m_pagesReady.notify_one();
}

void BackgroundPageSink::finish() {
    if (!m_thread.joinable()) {
        std::deque<PreparedPage> pages;
        pages.swap(m_waiting);
        for (const PreparedPage& page : pages)
            m_target.readPage(page);
        return;
    }
    {
        std::unique_lock lock(m_mutex);
        m_draining = true;
        m_pagesReady.notify_one();
        m_roomOrDone.wait(lock, [this] { return m_failure || (m_waiting.empty() && m_inHand == 0); });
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
    m_pagesReady.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundPageSink::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_pagesReady.wait(lock, [this] { return batchReady(); });
        if (m_waiting.empty())
            return;
        std::vector<PreparedPage> batch;
        const size_t taken = std::min(m_waiting.size(), m_batch);
        batch.reserve(taken);
        std::move(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(taken), std::back_inserter(batch));
        m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(taken));
        m_inHand = taken;
        lock.unlock();
        std::exception_ptr failure;
        try {
            for (const PreparedPage& page : batch)
                m_target.readPage(page);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        m_inHand = 0;
        std::move(batch.begin(), batch.end(), std::back_inserter(m_written));
        if (failure) {
            m_failure = failure;
            m_waiting.clear();
        }
        m_roomOrDone.notify_one();
        if (m_failure)
            return;
    }
}

} // namespace ordexa::engine
