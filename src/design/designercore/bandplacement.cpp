/*
 * Keeps one table of band types and answers from it where a new band goes, what its type is called
 * and which types there are. Placement compares ranks from the table, so a new type needs a row
 * there before it can be placed or offered. Starting heights are kept apart, in newBandHeight().
 */
#include "design/designercore/bandplacement.h"

#include "engine/model/ownedlist.h"

namespace ordexa::designer {

using engine::BandType;

namespace {

struct BandTypeInfo {
    BandType type;
    int rank; // the order bands of the type print in on a page
    const char* caption;
};

// The row order is also the order bandTypes() returns.
constexpr BandTypeInfo kBandTypes[] = {
    {BandType::ReportTitle, 0, "Report title"},
    {BandType::PageHeader, 1, "Page header"},
    {BandType::ColumnHeader, 2, "Column header"},
    {BandType::MasterHeader, 3, "Master header"},
    {BandType::GroupHeader, 4, "Group header"},
    {BandType::MasterData, 5, "Master data"},
    {BandType::DetailHeader, 6, "Detail header"},
    {BandType::DetailData, 7, "Detail data"},
    {BandType::SubDetailHeader, 8, "Subdetail header"},
    {BandType::SubDetailData, 9, "Subdetail data"},
    {BandType::SubDetailFooter, 10, "Subdetail footer"},
    {BandType::DetailFooter, 11, "Detail footer"},
    {BandType::GroupFooter, 12, "Group footer"},
    {BandType::MasterFooter, 13, "Master footer"},
    {BandType::ReportSummary, 14, "Report summary"},
    {BandType::ColumnFooter, 15, "Column footer"},
    {BandType::PageFooter, 16, "Page footer"},
    {BandType::Overlay, 17, "Overlay"},
    {BandType::Child, 18, "Child"},
};

// A type without a row is treated as the first one, the report title, so it would get rank 0 and
// that caption.
const BandTypeInfo& infoOf(BandType type) {
    for (const BandTypeInfo& info : kBandTypes)
        if (info.type == type)
            return info;
    return kBandTypes[0];
}

} // namespace

// Returns a position from 0 to the number of bands, where the number itself means at the end; an
// empty page gives 0.
size_t bandInsertionIndex(const engine::ReportPage& page, BandType type, const engine::Band* after) {
    const auto& bands = page.bands();
    // If `after` is not on this page the child is placed by rank, and as its rank is the highest
    // it goes to the end.
    if (type == BandType::Child && after) {
        const int index = engine::indexOfOwned(bands, after);
        if (index >= 0)
            return size_t(index) + 1;
    }
    const int rank = infoOf(type).rank;
    size_t index = 0;
    // Runs through to the last match instead of stopping at the first higher rank. With title (0),
    // master data (5) and page footer (16), a page header (1) gets index 1, and a second master
    // data gets index 2, behind its equal.
    for (size_t i = 0; i < bands.size(); ++i)
        if (infoOf(bands[i]->type()).rank <= rank)
            index = i + 1;
    return index;
}

// Heights are in points: millimetres times 72 / 25.4, so 20 mm make 56.69.
double newBandHeight(BandType type) {
    switch (type) {
    case BandType::ReportTitle:
    case BandType::ReportSummary:
        return 56.69; // 20 mm
    case BandType::Overlay:
        // 40 mm
        return 113.39;
    default:
        return 22.68; // 8 mm
    }
}

QList<BandType> bandTypes() {
    QList<BandType> types;
    for (const BandTypeInfo& info : kBandTypes)
        types << info.type;
    return types;
}

QString bandTypeCaption(BandType type) {
    return QString::fromLatin1(infoOf(type).caption);
}

} // namespace ordexa::designer
