/*
 * Resolves each request to its page sequence as it arrives and stores both, drawing nothing.
 */
#include "engine/output/recordingprinter.h"

namespace ordexa::engine {

void RecordingPrinter::print(const PreparedReport& report, const PrintRequest& request) {
    const int pageCount = int(report.pages.size());
    m_jobs.push_back({request, pageCount, resolvePageSequence(request, pageCount)});
}

} // namespace ordexa::engine
