#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pdf/pdfbytebuffer.h"
#include "engine/output/pdf/pdfsyntax.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <array>
#include <span>

namespace ordexa::engine::pdf {

// A page's operators, in the page's own units: points, origin at the top left, y down (the
// stream starts by turning PDF's y-up space over). The graphics state is tracked, so colours,
// widths and dashes are written only when they change.
class ContentStream {
public:
    explicit ContentStream(double pageHeight);

    void fillColor(const QColor& color);
    void strokeColor(const QColor& color);
    // Line width, dashes (in multiples of the width), square or butt caps; joins are mitred.
    void lineStyle(double width, const QList<qreal>& dashes, bool squareCaps);
    // Opacity of fills and strokes, 0..255, through graphics states named after the two values.
    void opacity(int fill, int stroke);
    // The opacities used, as (fill, stroke), for the page's resources.
    const QList<std::pair<int, int>>& opacities() const { return m_opacities; }
    static QByteArray opacityName(std::pair<int, int> opacity);

    void moveTo(QPointF at);
    void lineTo(QPointF at);
    void curveTo(QPointF c1, QPointF c2, QPointF end);
    void path(const QPainterPath& path);
    void fill(bool evenOdd);
    void stroke();
    void fillAndStroke(bool evenOdd);

    // The named image XObject drawn into a rectangle.
    void image(const QByteArray& name, const QRectF& rect);

    // Text: between beginText and endText, runs of glyph codes (one byte each, or two) at one
    // size, in the font named and those a line switches to.
    void beginText(const QByteArray& font, bool twoByteCodes = false);
    void endText();
    // Starts a line of glyphs at a baseline point; glyphs follow, each advancing by the font's
    // advance (in thousandths of the size) and `spacing` (in units of the size) unless placed
    // elsewhere.
    void beginGlyphs(QPointF at, double size, double spacing = 0);
    // A glyph of the line: its code (of a one-byte code, the last byte), where it stands (x, in
    // points) and its advance in thousandths of the size.
    struct Glyph {
        quint32 code;
        double x;
        double advance;
    };
    // The next glyphs of the line, all in the font set last.
    void glyphs(std::span<const Glyph> glyphs);
    // The glyphs after this in the line are in another font of the same size.
    void switchFont(const QByteArray& font);
    void endGlyphs();
    // Marked content giving the text a run's glyphs stand for, where the font's own map says
    // otherwise.
    void beginActualText(const QString& text);
    void endActualText();

    QByteArrayView bytes() const { return m_out.view(); }

private:
    void point(QPointF at);
    void color(const QColor& color, const char* op);
    void setFont(const QByteArray& font);
    // Shows the line's glyphs since its start or the last switch of font.
    void showGlyphs();
    // The move to the next line (`Td`), in ten-thousandths of the size and in units of it.
    void appendMove(double dxUnits, double dyUnits, double dx, double dy);

    ByteBuffer m_out;
    QRgb m_fill = qRgb(0, 0, 0);
    QRgb m_stroke = qRgb(0, 0, 0);
    double m_width = 1;
    QList<qreal> m_dashes;
    bool m_squareCaps = false;
    bool m_joinsSet = false;
    std::pair<int, int> m_opacity{255, 255};
    QList<std::pair<int, int>> m_opacities;
    // The line of glyphs being written, kept apart until it ends: only then is it known whether
    // it needs the array of a TJ, and a glyph's few bytes are written straight into it.
    ByteBuffer m_glyphLine;
    double m_size = 0;
    double m_spacing = 0; // the text state's character spacing, as written
    double m_pen = 0;     // where the next glyph goes, in points
    bool m_twoByteCodes = false;
    bool m_inString = false;
    bool m_array = false; // whether it needed a position adjustment (TJ rather than Tj)
    // The start of the last line in the text object, as the reader computes it.
    bool m_hasLine = false;
    QPointF m_line;
    // The text of the last moves, by their ten-thousandths of the size.
    struct Move {
        qint64 dx = 0;
        qint64 dy = 0;
        quint8 length = 0; // none yet
        char text[2 * MaxNumberLength + 4];
    };
    std::array<Move, 16> m_moves; // by the top four bits of a hash of the move
};

} // namespace ordexa::engine::pdf
