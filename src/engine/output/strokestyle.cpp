/*
 * Maps pen styles to dash patterns and tells which pens can be skipped.
 */
#include "engine/output/strokestyle.h"

namespace ordexa::engine {

StrokeStyle strokeStyle(Qt::PenStyle style) {
    switch (style) {
    case Qt::DashLine:
        return {{4, 2}, false};
    case Qt::DotLine:
        return {{1, 2}, false};
    case Qt::DashDotLine:
        return {{4, 2, 1, 2}, false};
    case Qt::DashDotDotLine:
        return {{4, 2, 1, 2, 1, 2}, false};
    // NoPen also lands here and looks solid, so test drawsNothing first.
    default:
        return {};
    }
}

bool drawsNothing(const PenSpec& pen) {
    return !(pen.width > 0) || pen.style == Qt::NoPen;
}

} // namespace ordexa::engine
