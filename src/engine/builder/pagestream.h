#pragma once

#include "engine/output/pagesink.h"

namespace ordexa::engine {

// The page being filled and the number of pages begun so far; a page goes to the sink once the
// next one starts or the build ends.
class PageStream {
public:
    explicit PageStream(PageSink& sink) : m_sink(sink) {}

    void start(QSizeF size) {
        // The pages of a report hold about as many items as each other: room for as many as the
        // last one had saves growing the list step by step, each step moving all items so far.
        const size_t expected = m_page.items.size();
        flush();
        m_page = {size, {}};
        m_page.items.reserve(expected);
        m_open = true;
        ++m_count;
    }
    void flush() {
        if (m_open)
            m_sink.addPage(std::move(m_page));
        m_open = false;
    }
    PreparedPage& current() { return m_page; }
    int count() const { return m_count; }

private:
    PageSink& m_sink;
    PreparedPage m_page;
    bool m_open = false;
    int m_count = 0;
};

} // namespace ordexa::engine
