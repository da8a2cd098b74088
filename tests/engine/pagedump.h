/*
 * Turns a page into a header line followed by its items in list order, so that two dumps can be
 * compared as plain strings. pageText calls itemLine for each item, which picks the layout by the
 * type the element holds. Coordinates, sizes and pen widths pass through number, directly or by
 * way of point, so they round alike. Enumerations appear as their integer values, image data as
 * SHA-1 hashes.
 */
#pragma once

#include "engine/output/displaylist.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTextStream>

// Prepared pages as text, one line per display item, positions to a ten-thousandth of a point:
// what a page shows and where, comparable across builds of the engine.
namespace fixture {

using namespace ordexa::engine;

inline QString number(double value) {
    // A tiny negative such as -0.00001 rounds to "-0.0000"; dropping the sign keeps it equal to a
    // true zero in a comparison.
    const QString text = QString::number(value, 'f', 4);
    return text == "-0.0000" ? "0.0000" : text;
}

inline QString point(QPointF p) {
    return number(p.x()) + ' ' + number(p.y());
}

// Glyphs of a line share its baseline: their x alone, unless one leaves it.
inline QString glyphPosition(QPointF p) {
    return p.y() == 0 ? number(p.x()) : point(p);
}

inline QString pen(const PenSpec& pen) {
    return pen.color.name(QColor::HexArgb) + ' ' + number(pen.width) + ' ' + QString::number(int(pen.style));
}

inline QString itemLine(const DisplayItem& item) {
    QString line;
    QTextStream out(&line);
    out << item.sourceObject << ": ";
    if (const auto* run = std::get_if<GlyphRun>(&item.element)) {
        const FontSpec& f = run->font;
        // Only the file name of the font is written, so the directory it was loaded from does not
        // change the dump.
        out << "text \"" << run->text() << "\" " << QFileInfo(run->fontFile).fileName() << '#'
            << run->fontIndex << ' ' << f.family << ' ' << number(f.size) << (f.bold ? " b" : "")
            << (f.italic ? " i" : "") << (f.underline ? " u" : "") << (f.strikeOut ? " s" : "") << ' '
            << run->color.name(QColor::HexArgb) << " at " << point(run->origin) << " width "
            << number(run->width) << " glyphs";
        // Glyph and position are paired by index, so a run needs a position for each glyph.
        for (size_t i = 0; i < run->glyphs().size(); ++i)
            out << ' ' << run->glyphs()[i] << '@' << glyphPosition(run->positions()[i]);
        out << " clusters";
        for (int cluster : run->clusters())
            out << ' ' << cluster;
    } else if (const auto* lineItem = std::get_if<LineItem>(&item.element)) {
        out << "line " << point(lineItem->from) << " to " << point(lineItem->to) << " pen "
            << pen(lineItem->pen);
    } else if (const auto* path = std::get_if<PathItem>(&item.element)) {
        out << "path";
        // A curve takes three elements, one for each control point and one for its end; a move to
        // the origin prints as "0:0.0000 0.0000".
        for (int i = 0; i < path->path.elementCount(); ++i) {
            const QPainterPath::Element e = path->path.elementAt(i);
            out << ' ' << int(e.type) << ':' << point(e);
        }
        out << " fill-rule " << int(path->path.fillRule());
        out << " pen " << (path->pen ? pen(*path->pen) : "none");
        out << " fill " << (path->fill ? path->fill->name(QColor::HexArgb) : "none");
    } else if (const auto* image = std::get_if<ImageItem>(&item.element)) {
        const QImage& picture = image->image;
        // The hash covers the bytes as stored, so the same picture in another pixel format hashes
        // differently; the format is printed beside it to show that.
        const QByteArray pixels(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        out << "image " << point(image->rect.topLeft()) << " size "
            << point({image->rect.width(), image->rect.height()}) << ' ' << picture.width() << 'x'
            << picture.height() << " format " << int(picture.format()) << " pixels "
            << QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex() << " jpeg "
            << QCryptographicHash::hash(image->jpegData, QCryptographicHash::Sha1).toHex();
    }
    return line;
}

inline QString pageText(const PreparedPage& page, int number) {
    // The parameter hides the function number here; the size is formatted through point.
    QString text =
        QString("page %1 size %2\n").arg(number).arg(point({page.size.width(), page.size.height()}));
    for (const DisplayItem& item : page.items)
        text += itemLine(item) + '\n';
    return text;
}

} // namespace fixture
