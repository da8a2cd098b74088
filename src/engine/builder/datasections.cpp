/*
 * Groups the bands of a page around its master data bands, so that the builder can walk records
 * without knowing about positions. The bands are sorted by Top, the masters among them are found,
 * and the other bands that print with data are shared out by their place relative to the masters.
 * Each master then becomes a section with its levels and groups. The sections hold plain pointers
 * into the page, which must outlive them.
 */
#include "engine/builder/datasections.h"

#include <algorithm>
#include <tuple>

namespace ordexa::engine {

namespace {

std::vector<Band*> bandsInPageOrder(const ReportPage& page) {
    std::vector<Band*> bands;
    for (const auto& band : page.bands())
        bands.push_back(band.get());
    std::stable_sort(bands.begin(), bands.end(), [](const Band* a, const Band* b) {
        return a->property(QStringLiteral("Top")).toDouble() < b->property(QStringLiteral("Top")).toDouble();
    });
    return bands;
}

bool printsBeforeMaster(BandType type) {
    return type == BandType::MasterHeader || type == BandType::GroupHeader;
}

bool printsWithMaster(BandType type) {
    switch (type) {
    case BandType::MasterHeader:
    case BandType::MasterFooter:
    case BandType::GroupHeader:
    case BandType::GroupFooter:
    case BandType::DetailHeader:
    case BandType::DetailData:
    case BandType::DetailFooter:
    case BandType::SubDetailHeader:
    case BandType::SubDetailData:
    case BandType::SubDetailFooter:
        return true;
    default:
        return false;
    }
}

} // namespace

// Gives nullptr when the section lacks the owner's level. Owners outside the detail levels, such
// as group footers or a page footer, count the master's records.
const Band* DataSection::aggregatedBand(const Band& owner) const {
    const auto level = [this](size_t n) -> const Band* {
        return n < levels.size() ? levels[n].data : nullptr;
    };
    switch (owner.type()) {
    case BandType::DetailData:
    case BandType::DetailFooter:
        return level(1);
    case BandType::SubDetailData:
    case BandType::SubDetailFooter:
        return level(2);
    default:
        return master();
    }
}

bool DataSection::holds(const Band* band) const {
    for (const DataLevel& level : levels)
        if (band == level.header || band == level.data || band == level.footer)
            return true;
    return std::find(groupHeaders.begin(), groupHeaders.end(), band) != groupHeaders.end() ||
           std::find(groupFooters.begin(), groupFooters.end(), band) != groupFooters.end();
}

std::vector<DataSection> dataSections(const ReportPage& page) {
    const std::vector<Band*> bands = bandsInPageOrder(page);
    std::vector<size_t> masters; // positions in `bands`
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i]->type() == BandType::MasterData)
            masters.push_back(i);
    if (masters.empty())
        return {};

    std::vector<std::vector<Band*>> owned(masters.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        if (!printsWithMaster(bands[i]->type()))
            continue;
        size_t section = 0;
        if (printsBeforeMaster(bands[i]->type())) {
            // With masters at positions 2 and 5, a header at 3 gets index 1, the master at 5. A
            // header at 6 has no master below it and goes to the last one, index 1 again.
            const auto below = std::upper_bound(masters.begin(), masters.end(), i);
            section = below == masters.end() ? masters.size() - 1 : size_t(below - masters.begin());
        } else {
            // With masters at 2 and 5, a footer at 4 finds index 1 and steps back to 0, the master
            // at 2. A footer at 1 has no master above it and also gets 0.
            const auto above = std::lower_bound(masters.begin(), masters.end(), i);
            section = above == masters.begin() ? 0 : size_t(above - masters.begin()) - 1;
        }
        owned[section].push_back(bands[i]);
    }

    std::vector<DataSection> sections;
    for (size_t s = 0; s < masters.size(); ++s) {
        const auto first = [&](BandType type) -> Band* {
            const auto it = std::find_if(owned[s].begin(), owned[s].end(),
                                         [type](const Band* band) { return band->type() == type; });
            return it == owned[s].end() ? nullptr : *it;
        };
        DataSection section;
        section.levels.push_back(
            {first(BandType::MasterHeader), bands[masters[s]], first(BandType::MasterFooter)});
        const std::tuple<BandType, BandType, BandType> details[] = {
            {BandType::DetailHeader, BandType::DetailData, BandType::DetailFooter},
            {BandType::SubDetailHeader, BandType::SubDetailData, BandType::SubDetailFooter},
        };
        for (const auto& [header, data, footer] : details) {
            Band* dataBand = first(data);
            // A level's index tells its depth, and aggregatedBand relies on that: sub-detail data
            // without detail data would land at index 1 and pass for the detail level, so it is
            // left out.
            if (!dataBand)
                break;
            section.levels.push_back({first(header), dataBand, first(footer)});
        }
        for (Band* band : owned[s]) {
            if (band->type() == BandType::GroupHeader)
                section.groupHeaders.push_back(band);
            else if (band->type() == BandType::GroupFooter)
                section.groupFooters.push_back(band);
        }
        // Below the data the innermost group's footer comes first.
        std::reverse(section.groupFooters.begin(), section.groupFooters.end());
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace ordexa::engine
