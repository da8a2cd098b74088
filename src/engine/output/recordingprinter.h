#pragma once

#include "engine/output/reportprinter.h"

#include <vector>

namespace ordexa::engine {

// A printer that keeps what it was asked to print, for checking the road to the printer
// without paper.
class RecordingPrinter : public ReportPrinter {
public:
    struct Job {
        PrintRequest request;
        int pageCount = 0;
        QList<int> pages; // resolved page indexes, in printing order
    };

    void print(const PreparedReport& report, const PrintRequest& request) override;

    const std::vector<Job>& jobs() const { return m_jobs; }

private:
    std::vector<Job> m_jobs;
};

} // namespace ordexa::engine
