#pragma once

#include "engine/output/displaylist.h"

#include <functional>

namespace ordexa::engine {

// Where a build hands its pages as each one is finished: kept in memory for the preview and the
// printers, or written out at once, so that a long report never holds more than a few pages.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(PreparedPage page) = 0;
    // The page stays the caller's: a sink that only reads pages reads it where it is, and one
    // that keeps them keeps a copy.
    virtual void readPage(const PreparedPage& page) { addPage(page); }
};

// Keeps every page, in order.
class PageCollector : public PageSink {
public:
    explicit PageCollector(std::vector<PreparedPage>& pages) : m_pages(pages) {}
    void addPage(PreparedPage page) override { m_pages.push_back(std::move(page)); }

private:
    std::vector<PreparedPage>& m_pages;
};

// Lays out a document, handing each page to the sink as soon as it is finished.
using PageProducer = std::function<void(PageSink&)>;

} // namespace ordexa::engine
