/*
 * Turns the prepared contents of a band's objects into display items and divides a band too high
 * for the space left. addPart fills the band; wholeBand or splitBand then makes a fragment, and
 * placeFragment shifts it to its place and appends it to the output. What splitBand does not take
 * stays in the band, with positions and height adjusted for the next call.
 */
#include "engine/builder/bandlayout.h"

#include <algorithm>

namespace ordexa::engine {

void translateOther(DisplayItem& item, QPointF offset) {
    std::visit(
        [offset](auto& element) {
            using T = std::decay_t<decltype(element)>;
            if constexpr (std::is_same_v<T, GlyphRun>) {
                element.origin += offset;
            } else if constexpr (std::is_same_v<T, LineItem>) {
                element.from += offset;
                element.to += offset;
            } else if constexpr (std::is_same_v<T, PathItem>) {
                element.path.translate(offset);
            } else {
                // The remaining kinds of element must have a `rect`; a new one without it fails to
                // compile here and in itemTopOther.
                element.rect.translate(offset);
            }
        },
        item.element);
}

double itemTopOther(const DisplayItem& item) {
    return std::visit(
        [](const auto& element) -> double {
            using T = std::decay_t<decltype(element)>;
            if constexpr (std::is_same_v<T, GlyphRun>)
                return element.origin.y();
            else if constexpr (std::is_same_v<T, LineItem>)
                return std::min(element.from.y(), element.to.y());
            else if constexpr (std::is_same_v<T, PathItem>)
                return element.path.boundingRect().top();
            else
                return element.rect.top();
        },
        item.element);
}

void addPart(PreparedBand& band, const ReportObject& object, PreparedContent content, bool bandStretched) {
    const QRectF box = object.rect();
    // A box 20 high with contents of 50 becomes 50 when it grows and stays 20 otherwise; contents
    // of 10 leave it at 20 either way.
    const bool grows = object.stretched();
    const double height = grows ? std::max(box.height(), content.height) : box.height();
    const bool splittable = grows && !content.breakPoints.empty();
    // Its contents moved as it is made: assigned afterwards, every item would move twice.
    const PreparedBand::Part& part = band.parts.emplace_back(&object, box.topLeft(), box.width(), height,
                                                             std::move(content), 0.0, splittable);
    if (bandStretched)
        band.height = std::max(band.height, part.position.y() + part.height);
}

namespace {

// Moves the part's contents from its consumed offset up to `end` (content coordinates) to its
// position, with its frame around that slice, and then to where the fragment is placed, if it
// is (`placed`; a fragment still to be placed is moved there when it is). Each item falls into
// one slice only, so it can move.
void emitSlice(PreparedBand::Part& part, double end, double sliceHeight, const QPointF* placed,
               std::vector<DisplayItem>& out) {
    for (DisplayItem& item : part.object->frameAndFill({part.width, sliceHeight})) {
        translate(item, part.position);
        if (placed)
            translate(item, *placed);
        out.push_back(std::move(item));
    }
    for (DisplayItem& item : part.content.items) {
        const double top = itemTop(item);
        // An item whose top is exactly at `end` is left out, while one that starts above `end` is
        // taken whole even if it reaches past it.
        if (top < part.consumed || top >= end)
            continue;
        translate(item, part.position - QPointF(0, part.consumed));
        if (placed)
            translate(item, *placed);
        out.push_back(std::move(item));
    }
}

// Beyond any real content coordinate, so that emitWhole also takes contents that lie below
// part.height.
constexpr double kEndless = 1e300;

void emitWhole(PreparedBand::Part& part, const QPointF* placed, std::vector<DisplayItem>& out) {
    emitSlice(part, kEndless, part.height, placed, out);
}

} // namespace

BandFragment wholeBand(PreparedBand&& band) {
    // The span points into `band`, which holds up to 8 parts inside itself, so moving the band
    // before placement breaks the span just as destroying it does.
    return {{}, band.height, band.parts};
}

void placeFragment(BandFragment&& fragment, QPointF origin, std::vector<DisplayItem>& out) {
    for (DisplayItem& item : fragment.items) {
        translate(item, origin);
        out.push_back(std::move(item));
    }
    for (auto& part : fragment.wholeParts)
        emitWhole(part, &origin, out);
}

BandFragment splitBand(PreparedBand& band, double available) {
    if (band.height <= available) {
        BandFragment all{{}, band.height, {}};
        for (auto& part : band.parts)
            emitWhole(part, nullptr, all.items);
        band.parts.clear();
        band.height = 0;
        return all;
    }
    BandFragment fragment{{}, available, {}};
    PreparedBand::Parts rest;
    double restHeight = 0;
    for (auto& part : band.parts) {
        const double room = available - part.position.y();
        if (part.position.y() + part.height <= available) {
            emitWhole(part, nullptr, fragment.items);
            continue;
        }
        // The last break point that fits wins, so they must ascend. With 100 consumed, the part at
        // y 10 and 55 available, the room is 45: of the breaks 120, 140 and 160 it takes 140, and
        // the rest starts at the top of the next fragment.
        double cut = part.consumed; // content y up to which this fragment takes the part
        if (part.splittable && room > 0)
            for (double b : part.content.breakPoints)
                if (b > part.consumed && b - part.consumed <= room)
                    cut = b;
        if (cut > part.consumed) {
            emitSlice(part, cut, cut - part.consumed, nullptr, fragment.items);
            part.height -= cut - part.consumed;
            part.consumed = cut;
            part.position.setY(0);
        } else {
            // Parts below the break keep their distance from it: with 100 available, one at y 130
            // goes to 30, while one at 70 that did not fit goes to 0. An unsplittable part at 0
            // that is higher than `available` comes back unchanged.
            part.position.setY(std::max(0.0, part.position.y() - available));
        }
        restHeight = std::max(restHeight, part.position.y() + part.height);
        rest.push_back(std::move(part));
    }
    band.parts = std::move(rest);
    // Reaches down to the lowest remaining part, so empty space below it is dropped; 0 when no
    // part remains.
    band.height = restHeight;
    return fragment;
}

} // namespace ordexa::engine
