#pragma once

#include "engine/output/runglyphs.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace ordexa::engine {

// A prepared report is a display list per page, in points (1/72 inch) with the origin at the
// page's top left and y growing downwards. The PDF writer, the screen and the printers all
// draw the same list, so every glyph lands on the same spot everywhere.

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The family last, and by its characters only when the two are not one shared string (as
    // they are for the texts of one object, whose font is kept with its properties): fonts are
    // compared for every text a report measures.
    bool operator==(const FontSpec& other) const {
        return size == other.size && bold == other.bold && italic == other.italic &&
               underline == other.underline && strikeOut == other.strikeOut &&
               (family.constData() == other.family.constData() || family == other.family);
    }
};

struct PenSpec {
    QColor color = Qt::black;
    double width = 1; // points; 0 draws nothing
    Qt::PenStyle style = Qt::SolidLine;

    bool operator==(const PenSpec&) const = default;
};

// One run of glyphs of one font on one baseline. glyphs and positions come from the font file
// that `fontFile` names (as resolved by fontconfig), so the PDF embeds exactly what was measured.
struct GlyphRun {
    GlyphRun() = default;
    // Room for `glyphCount` glyphs and the clusters of `text`, for the maker to fill.
    GlyphRun(qsizetype glyphCount, QStringView text) : m_glyphs(glyphCount, text) {}
    // The same for a maker that fills in every glyph, position and cluster.
    GlyphRun(qsizetype glyphCount, QStringView text, RunGlyphs::Unzeroed unzeroed)
        : m_glyphs(glyphCount, text, unzeroed) {}

    QString fontFile;
    int fontIndex = 0;     // face index inside the file
    FontSpec font;         // as the layout asked for it (size, underline and strike-out are drawn from it)
    QColor color{0, 0, 0}; // black, made without a call into Qt: a page holds hundreds of runs
    QPointF origin;        // start of the baseline
    double width = 0;      // advance of the whole run

    // Glyph ids in the font file.
    std::span<quint32> glyphs() { return m_glyphs.glyphs(); }
    std::span<const quint32> glyphs() const { return m_glyphs.glyphs(); }
    // Each glyph's origin relative to `origin`.
    std::span<QPointF> positions() { return m_glyphs.positions(); }
    std::span<const QPointF> positions() const { return m_glyphs.positions(); }
    // The characters, for text extraction.
    QStringView text() const { return m_glyphs.text(); }
    // Per character of `text`: the index of its first glyph.
    std::span<int> clusters() { return m_glyphs.clusters(); }
    std::span<const int> clusters() const { return m_glyphs.clusters(); }

private:
    RunGlyphs m_glyphs;
};

struct LineItem {
    QPointF from;
    QPointF to;
    PenSpec pen;
};

// Rectangles, rounded rectangles, ellipses, triangles and any other outline.
struct PathItem {
    PathItem(QPainterPath path, std::optional<PenSpec> pen, std::optional<QColor> fill)
        : path(std::move(path)), pen(pen), fill(fill) {}
    // QPainterPath does not promise a move that cannot throw, and without the promise every
    // vector of display items would copy all its items whenever it grows.
    PathItem(const PathItem&) = default;
    PathItem(PathItem&& other) noexcept : path(other.path), pen(other.pen), fill(other.fill) {}
    PathItem& operator=(const PathItem&) = default;
    PathItem& operator=(PathItem&&) noexcept = default;

    QPainterPath path;
    std::optional<PenSpec> pen;
    std::optional<QColor> fill;
};

struct ImageItem {
    QRectF rect;
    QImage image;
    // The picture's own JPEG bytes when it was stored as JPEG: writers that keep JPEG data pass
    // these through instead of encoding the pixels again.
    QByteArray jpegData;
};

using DisplayElement = std::variant<GlyphRun, LineItem, PathItem, ImageItem>;

struct DisplayItem {
    DisplayElement element;
    QString sourceObject; // name of the layout object that produced it (empty for none)
};

struct PreparedPage {
    QSizeF size{595.28, 841.89}; // A4 portrait
    std::vector<DisplayItem> items;
};

struct PreparedReport {
    QString title;
    std::vector<PreparedPage> pages;
};

} // namespace ordexa::engine

// An item's members move in memory as their bytes do (Qt's shared data behind one pointer, glyph
// blocks, plain values; nothing points into the item itself): the small lists that hold a
// prepared object's items or a text's runs move them with one copy, not a move and a destruction
// each.
Q_DECLARE_TYPEINFO(ordexa::engine::GlyphRun, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(ordexa::engine::DisplayItem, Q_RELOCATABLE_TYPE);
