/*
 * Collects the contours of a run's glyphs into one path. FreeType walks each loaded outline and
 * calls the four callbacks, which reach the Decomposer through the user pointer and append to its
 * path. A glyph has to be decomposed before the next one is loaded, since the face holds its
 * outline in a single glyph slot.
 */
#include "engine/objects/glyphoutline.h"

#include "engine/output/freetypefaces.h"

#include FT_OUTLINE_H

namespace ordexa::engine {

namespace {

// Font units to points, with y turned downwards, around the glyph's origin.
struct Decomposer {
    QPainterPath* path;
    QPointF origin;
    double scale;

    QPointF map(const FT_Vector* v) const { return origin + QPointF(v->x * scale, -v->y * scale); }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    // FreeType does not report the end of a contour, so the start of the next one closes it; the
    // last is closed after the decomposition.
    d->path->closeSubpath();
    d->path->moveTo(d->map(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->path->lineTo(d->map(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->path->quadTo(d->map(control), d->map(to));
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->path->cubicTo(d->map(control1), d->map(control2), d->map(to));
    return 0;
}

} // namespace

QPainterPath glyphRunOutline(const GlyphRun& run) {
    QPainterPath path;
    FT_Face face = freeTypeFace(run.fontFile, run.fontIndex);
    if (!face || face->units_per_EM == 0)
        return path;
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    // A 12 point font with 2048 units per em turns 1024 units into 6 points.
    const double scale = run.font.size / face->units_per_EM;
    for (size_t i = 0; i < run.glyphs().size(); ++i) {
        // A glyph without a loadable outline is left out; the others keep their places, since
        // positions go by index.
        if (FT_Load_Glyph(face, run.glyphs()[i], FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        Decomposer decomposer{&path, run.origin + run.positions()[i], scale};
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &decomposer);
        path.closeSubpath();
    }
    return path;
}

} // namespace ordexa::engine
