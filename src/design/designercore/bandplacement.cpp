/*
 * Decides where bands belong on a page, both when one is inserted and when they are listed for
 * display. One table gives each band type its rank and caption, and the functions here read their
 * ordering from it. Insertion compares ranks directly, while the display order uses them only for
 * the bands around the data section and then hangs child bands under the bands that name them.
 */
#include "design/designercore/bandplacement.h"

#include "engine/model/ownedlist.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace ordexa::designer {

using engine::BandType;

namespace {

struct BandTypeInfo {
    BandType type;
    int rank; // the order bands of the type print in on a page
    const char* caption;
};

// bandTypes() returns the types in the order of this table, so moving a row also changes the order
// in which they are offered.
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
    {BandType::ColumnFooter, 14, "Column footer"},
    {BandType::ReportSummary, 15, "Report summary"},
    {BandType::PageFooter, 16, "Page footer"},
    {BandType::Overlay, 17, "Overlay"},
    {BandType::Child, 18, "Child"},
};

const BandTypeInfo& infoOf(BandType type) {
    for (const BandTypeInfo& info : kBandTypes)
        if (info.type == type)
            return info;
    // A type missing from the table is treated as a report title, in rank and in caption.
    return kBandTypes[0];
}

} // namespace

size_t bandInsertionIndex(const engine::ReportPage& page, BandType type, const engine::Band* after) {
    const auto& bands = page.bands();
    if (type == BandType::Child && after) {
        const int index = engine::indexOfOwned(bands, after);
        if (index >= 0)
            return size_t(index) + 1;
    }
    // The new band goes behind the last band of equal or lower rank. With page header (1), master
    // data (5) and page footer (16), a master header (3) gets index 1 and a second master data
    // index 2. An empty page gives 0, and a child without a usable `after` goes to the end, as no
    // rank exceeds 18.
    const int rank = infoOf(type).rank;
    size_t index = 0;
    for (size_t i = 0; i < bands.size(); ++i)
        if (infoOf(bands[i]->type()).rank <= rank)
            index = i + 1;
    return index;
}

QList<engine::Band*> bandsInDesignOrder(const engine::ReportPage& page) {
    // Bands that print once per page or report go where they print; the data bands between them
    // keep the layout's order (the builder reads their sections from it).
    const auto group = [](BandType type) {
        const int rank = infoOf(type).rank;
        if (rank <= infoOf(BandType::ColumnHeader).rank)
            return rank;
        // Child has the highest rank, so without this exception a child that no band names would
        // sort behind the overlay instead of staying among the data bands.
        if (rank >= infoOf(BandType::ColumnFooter).rank && type != BandType::Child)
            return 100 + rank;
        return 50;
    };
    const auto& bands = page.bands();
    QHash<const engine::Band*, QList<engine::Band*>> children;
    QSet<const engine::Band*> isChild;
    for (const auto& band : bands) {
        if (band->childBand().isEmpty())
            continue;
        engine::Band* child = page.findBand(band->childBand());
        // A band naming itself, a missing band or one that is not a child is ignored. If two bands
        // name the same child, the first in the layout gets it, so no band is listed twice.
        if (child && child != band.get() && child->type() == BandType::Child && !isChild.contains(child)) {
            children[band.get()] << child;
            isChild.insert(child);
        }
    }
    QList<engine::Band*> base;
    for (const auto& band : bands)
        if (!isChild.contains(band.get()))
            base << band.get();
    // The sort must be stable: all data bands share group 50, and only stability keeps them in the
    // layout's order.
    std::stable_sort(base.begin(), base.end(), [&](const engine::Band* a, const engine::Band* b) {
        return group(a->type()) < group(b->type());
    });
    QList<engine::Band*> ordered;
    // Follows chains, so a child's own child comes right after it.
    const std::function<void(engine::Band*)> place = [&](engine::Band* band) {
        if (ordered.contains(band))
            return;
        ordered << band;
        for (engine::Band* child : children.value(band))
            place(child);
    };
    for (engine::Band* band : base)
        place(band);
    // Children in a circle of their own: at the end, in the layout's order.
    for (const auto& band : bands)
        if (!ordered.contains(band.get()))
            ordered << band.get();
    return ordered;
}

double newBandHeight(BandType type) {
    switch (type) {
    case BandType::ReportTitle:
    case BandType::ReportSummary:
        return 56.69; // 20 mm
    case BandType::Overlay:
        // 40 mm, as 40 * 72 / 25.4 = 113.39.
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
