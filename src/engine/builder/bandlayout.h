#pragma once

#include "engine/model/reportobject.h"

#include <QVarLengthArray>
#include <optional>
#include <span>

namespace ordexa::engine {

// A band's objects after they prepared their contents for one print: what is left to place on
// pages. Positions are relative to the band's top left.
struct PreparedBand {
    struct Part {
        const ReportObject* object = nullptr;
        QPointF position; // where the object's remaining contents start
        double width = 0;
        double height = 0;       // height of the remaining contents
        PreparedContent content; // items in content coordinates
        double consumed = 0;     // content y where the remaining contents start
        bool splittable = false; // may break between its break points
    };
    // A band holds a handful of objects: their parts stay inside the band.
    using Parts = QVarLengthArray<Part, 8>;
    Parts parts;
    double height = 0;
};

// Adds an object's contents to the band being prepared (whose height starts as its design
// height): a stretched object grows to its contents, a stretched band to its objects. The part
// is made in its place: its contents move once.
void addPart(PreparedBand& band, const ReportObject& object, PreparedContent content, bool bandStretched);

// The items of a band fragment, in band coordinates, frames and fills included: `items` those
// taken from the band already, `wholeParts` the band's parts that go on whole, whose items are
// made where the fragment is placed (`placeFragment`), so that they move once, straight to the
// page.
struct BandFragment {
    std::vector<DisplayItem> items;
    double height = 0;
    std::span<PreparedBand::Part> wholeParts;
};

// Places the whole band: the fragment takes the items of the band's parts when it is placed, so
// the band must last until then (as a temporary does to the end of the statement).
BandFragment wholeBand(PreparedBand&& band);

// Takes from the band what fits into `available` points: splittable objects break at their
// break points, other objects move whole to the rest. Returns the fragment and leaves the rest in
// `band` (empty parts when all was placed). A fragment may be empty when nothing fits; its items
// are all made (it has no whole parts), so its `items` tell.
BandFragment splitBand(PreparedBand& band, double available);

// Appends the fragment's items to `out`, moved by `origin`.
void placeFragment(BandFragment&& fragment, QPointF origin, std::vector<DisplayItem>& out);

// Inline for a text's line, which nearly every item is: each item moves three times on its way to
// the page.
void translateOther(DisplayItem& item, QPointF offset);
inline void translate(DisplayItem& item, QPointF offset) {
    if (auto* run = std::get_if<GlyphRun>(&item.element))
        run->origin += offset;
    else
        translateOther(item, offset);
}
// Top of an item, used to tell on which side of a break it falls (a text line by its baseline).
double itemTopOther(const DisplayItem& item);
inline double itemTop(const DisplayItem& item) {
    const auto* run = std::get_if<GlyphRun>(&item.element);
    return run ? run->origin.y() : itemTopOther(item);
}

} // namespace ordexa::engine
