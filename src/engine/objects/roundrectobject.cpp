/*
 * Draws a rounded body and, beneath it, an equally large shadow moved to the lower right, both as
 * paths.
 */
#include "engine/objects/roundrectobject.h"

#include "engine/objects/standardobjects.h"

namespace ordexa::engine {

RoundRectObject::RoundRectObject() {
    defineProperty(QStringLiteral("Radius"), 8.0, kLength);
    defineProperty(QStringLiteral("Color"), QColor(Qt::white));
    defineProperty(QStringLiteral("ShadowWidth"), 3.0, kLength);
    defineProperty(QStringLiteral("ShadowColor"), QColor(Qt::gray));
}

PreparedContent RoundRectObject::prepare(RenderContext&) const {
    const QSizeF size = rect().size();
    // The shadow lies inside the object's box so the band's layout need not know about it.
    const double shadow =
        std::clamp(number(QStringLiteral("ShadowWidth")), 0.0, std::min(size.width(), size.height()) / 2);
    // The shadow takes at most half the shorter side, so at least half of each side is left to the
    // body. A box of 100 by 40 with a shadow of 3 leaves a body of 97 by 37.
    const QRectF body(0, 0, size.width() - shadow, size.height() - shadow);
    const double radius = std::max(0.0, number(QStringLiteral("Radius")));
    PreparedContent content{{}, size.height(), {}};
    // Comes before the body in the list, so that the body lies over it; it has no outline.
    if (shadow > 0) {
        QPainterPath path;
        path.addRoundedRect(body.translated(shadow, shadow), radius, radius);
        content.items.push_back(
            {PathItem{path, std::nullopt, property(QStringLiteral("ShadowColor")).value<QColor>()}, name()});
    }
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    // A fully transparent colour means no fill at all.
    const QColor fill = property(QStringLiteral("Color")).value<QColor>();
    content.items.push_back(
        {PathItem{path, framePen(*this), fill.alpha() > 0 ? std::optional<QColor>(fill) : std::nullopt},
         name()});
    return content;
}

} // namespace ordexa::engine
