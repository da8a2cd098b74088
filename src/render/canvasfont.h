#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/fontresolver.h"
#include "printing/pagegeometry.h"

#include <QPoint>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace ordexa::engine {
class GlyphTable;
}

namespace ordexa::render {

// A fixed-pitch font on a printer canvas, the way Windows realised "Courier New": sized by its
// cell height (internal leading included) in device pixels, each character advancing whole
// pixels. Text is measured and drawn with the same advances, so a run drawn after another starts
// where the first one ended.
class CanvasFont {
public:
    explicit CanvasFont(const printing::PageGeometry& page);

    void select(int cellHeight, bool bold, bool italic);

    // The height of any text in device pixels: the cell height, whatever the characters.
    int textHeight() const { return m_cellHeight; }

    struct DrawnText {
        engine::GlyphRun run;
        int width = 0; // device pixels
    };
    // The text with its cell's top left at a spot of the printable area (device pixels).
    DrawnText draw(QStringView text, QPoint topLeft);

private:
    struct Face {
        engine::ResolvedFont font;
        engine::GlyphTable* glyphs = nullptr; // measures the face, kept for the process
        double cellPerEm = 1;                 // Windows ascent plus descent
        double ascentPerEm = 1;
    };
    const Face& face();
    double pointSize();
    // An advance in points as whole device pixels across.
    int pixels(double points) const;

    printing::PageGeometry m_page;
    int m_cellHeight = 0;
    bool m_bold = false;
    bool m_italic = false;
    std::array<std::optional<Face>, 4> m_faces; // by style
};

} // namespace ordexa::render
