#pragma once

#include "engine/model/reportpage.h"

#include <vector>

namespace ordexa::engine {

// A data band with the header printed before its first record and the footer after its last.
struct DataLevel {
    Band* header = nullptr;
    Band* data = nullptr;
    Band* footer = nullptr;
};

// One master data band of a page with the bands that print with it.
struct DataSection {
    std::vector<DataLevel> levels;   // the master, then its detail and sub-detail levels
    std::vector<Band*> groupHeaders; // outermost group first
    std::vector<Band*> groupFooters; // outermost group first

    const Band* master() const { return levels.front().data; }
    // The data band whose records an aggregate in `owner` counts when it names none.
    const Band* aggregatedBand(const Band& owner) const;
    bool holds(const Band* band) const;
};

// The page's master data bands in their order on the page (by Top, bands at the same Top in the
// order the layout lists them), each with its own bands: headers and group headers belong to
// the first master data band below them, footers, group footers and detail levels to the last
// one above them (else to the nearest master data band at all).
std::vector<DataSection> dataSections(const ReportPage& page);

} // namespace ordexa::engine
