/*
 * Turns the properties of the basic report objects into display items and registers their classes.
 * Constructors define properties with their defaults; prepare() reads them back and returns the
 * items, the height and the places where a page may break. Items are placed relative to the
 * object's own top left corner, not to the position in rect(). A memo reads its properties through
 * a cached Look, while lines, shapes and pictures read theirs at each prepare().
 */
#include "engine/objects/standardobjects.h"

#include "engine/builder/bandlayout.h"
#include "engine/builder/rendercontext.h"
#include "engine/objects/decodedpictures.h"
#include "engine/objects/palettepictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace ordexa::engine {

namespace {

// Ignores case; an unknown or empty name falls back to Left, so a bad layout value still prints.
TextAlign alignFromName(const QString& name) {
    if (name.compare(QStringLiteral("Center"), Qt::CaseInsensitive) == 0)
        return TextAlign::Center;
    if (name.compare(QStringLiteral("Right"), Qt::CaseInsensitive) == 0)
        return TextAlign::Right;
    if (name.compare(QStringLiteral("Justify"), Qt::CaseInsensitive) == 0)
        return TextAlign::Justify;
    return TextAlign::Left;
}

// Leading white space is skipped. After an XML declaration the svg tag may follow later, for
// instance behind a doctype, but has to appear within the first 2048 bytes; otherwise the bytes go
// to the raster decoder.
bool isSvg(const QByteArray& bytes) {
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<?xml") ? bytes.left(2048).contains("<svg") : head.startsWith("<svg");
}

} // namespace

// A FrameWidth that is not a number reads as 0, which PenSpec takes as no line at all.
PenSpec framePen(const ReportComponent& object) {
    return {object.property(QStringLiteral("FrameColor")).value<QColor>(),
            object.property(QStringLiteral("FrameWidth")).toDouble(),
            penStyleFromName(object.property(QStringLiteral("FrameStyle")).toString())};
}

// Ignores case; any name other than Dash or Dot gives a solid line.
Qt::PenStyle penStyleFromName(const QString& name) {
    if (name.compare(QStringLiteral("Dash"), Qt::CaseInsensitive) == 0)
        return Qt::DashLine;
    if (name.compare(QStringLiteral("Dot"), Qt::CaseInsensitive) == 0)
        return Qt::DotLine;
    return Qt::SolidLine;
}

MemoObject::MemoObject() {
    defineProperty(QStringLiteral("Text"), QString(), kExpressionText);
    defineProperty(QStringLiteral("Font.Name"), QStringLiteral("Arial"), kFontPart);
    defineProperty(QStringLiteral("Font.Size"), 10.0, kFontPart);
    defineProperty(QStringLiteral("Font.Bold"), false, kFontPart);
    defineProperty(QStringLiteral("Font.Italic"), false, kFontPart);
    defineProperty(QStringLiteral("Font.Underline"), false, kFontPart);
    defineProperty(QStringLiteral("Font.StrikeOut"), false, kFontPart);
    defineProperty(QStringLiteral("Font.Color"), QColor(Qt::black));
    defineProperty(QStringLiteral("Alignment"), QStringLiteral("Left"),
                   choiceOf({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                             QStringLiteral("Justify")}));
    defineProperty(QStringLiteral("VAlignment"), QStringLiteral("Top"),
                   choiceOf({QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")}));
    defineProperty(QStringLiteral("WordWrap"), true);
    defineProperty(QStringLiteral("DisplayFormat"), QString());
    // Extra space between lines, added to the line height rather than replacing it: 0 sets lines
    // directly below each other.
    defineProperty(QStringLiteral("LineSpacing"), 0.0, kLength);
    defineProperty(QStringLiteral("Padding"), 2.0, kLength);
    defineProperty(QStringLiteral("HideZeros"), false);
}

// Runs when look() finds that the property version has changed. prepare() takes the text settings
// from here, so a new property that affects the text has to be copied into Look as well.
MemoObject::Look MemoObject::makeLook() const {
    Look look;
    look.text = text(QStringLiteral("Text"));
    look.displayFormat = text(QStringLiteral("DisplayFormat"));
    look.hideZeros = flag(QStringLiteral("HideZeros"));
    look.padding = number(QStringLiteral("Padding"));
    look.align = alignFromName(text(QStringLiteral("Alignment")));
    look.wordWrap = flag(QStringLiteral("WordWrap"));
    look.lineSpacing = number(QStringLiteral("LineSpacing"));
    look.color = property(QStringLiteral("Font.Color")).value<QColor>();
    look.font = {text(QStringLiteral("Font.Name")),      number(QStringLiteral("Font.Size")),
                 flag(QStringLiteral("Font.Bold")),      flag(QStringLiteral("Font.Italic")),
                 flag(QStringLiteral("Font.Underline")), flag(QStringLiteral("Font.StrikeOut"))};
    // Top, like any unknown name, keeps the default that Look starts with.
    const QString valign = text(QStringLiteral("VAlignment"));
    if (valign.compare(QStringLiteral("Center"), Qt::CaseInsensitive) == 0)
        look.vertical = Qt::AlignVCenter;
    else if (valign.compare(QStringLiteral("Bottom"), Qt::CaseInsensitive) == 0)
        look.vertical = Qt::AlignBottom;
    return look;
}

// Expands the expressions, lays the text out inside the padding, then places the lines vertically
// and works out the height. The order matters: the vertical place and the stretched height both
// depend on the laid-out height.
PreparedContent MemoObject::prepare(RenderContext& context) const {
    const Look& look = this->look();
    const QString expanded = context.expandText(look.text, [&](const QVariant& value) {
        if (look.hideZeros && value.canConvert<double>() && value.typeId() != QMetaType::QString &&
            value.toDouble() == 0)
            return QString();
        return context.formatValue(value, look.displayFormat);
    });
    const double padding = look.padding;
    const QRectF box = rect();
    // Padding wider than the box would make the width negative: a box 3 wide with padding 2 gives
    // 0, not -1.
    const TextBox textBox{std::max(0.0, box.width() - 2 * padding), look.align, look.wordWrap,
                          look.lineSpacing, look.color};
    TextBlock laid = context.layoutText(expanded, look.font, textBox);
    PreparedContent content;
    const double needed = laid.height + 2 * padding;
    double top = padding;
    // With a box 20 high, padding 2 and text 12 high, the text starts at 2 (top), 4 (centre) or 6
    // (bottom). A stretched memo whose text needs more than the box starts at the padding instead,
    // as its height grows to fit and leaves no spare room to share out.
    if (!stretched() || needed <= box.height()) {
        if (look.vertical == Qt::AlignVCenter)
            top = (box.height() - laid.height) / 2;
        else if (look.vertical == Qt::AlignBottom)
            top = box.height() - padding - laid.height;
    }
    // Each line made in its place in the list: a run is too large to move twice.
    content.items.reserve(laid.runs.size());
    // The runs are moved out of `laid` here; after this loop only its line count and line height
    // are still read.
    for (GlyphRun& line : laid.runs)
        translate(content.items.emplace_back(std::move(line), name()), {padding, top});
    // A page may break below any line.
    const double pitch = laid.lineHeight + textBox.lineSpacing;
    // With top 2, line height 12 and line spacing 3 the breaks fall at 14, 29 and 44: below each
    // line, before the spacing that follows it.
    for (int line = 0; line < laid.lineCount; ++line)
        content.breakPoints.push_back(top + line * pitch + laid.lineHeight);
    // Stretching can only enlarge: a short text keeps the designed height.
    content.height = stretched() ? std::max(box.height(), needed) : box.height();
    return content;
}

// A new line starts out horizontal, since prepare() draws from the top left to the bottom right
// corner.
LineObject::LineObject() {
    setProperty(QStringLiteral("Height"), 0.0);
}

// For a box 80 wide and 0 high the line runs from (0, 0) to (80, 0), wherever the object stands.
PreparedContent LineObject::prepare(RenderContext&) const {
    const QRectF box = rect();
    return {{{LineItem{{0, 0}, {box.width(), box.height()}, framePen(*this)}, name()}}, box.height(), {}};
}

ShapeObject::ShapeObject() {
    defineProperty(QStringLiteral("Shape"), QStringLiteral("Rectangle"),
                   choiceOf({QStringLiteral("Rectangle"), QStringLiteral("RoundRectangle"),
                             QStringLiteral("Ellipse"), QStringLiteral("Triangle")}));
    defineProperty(QStringLiteral("Radius"), 8.0, kLength);
    // Transparent means no fill; see prepare().
    defineProperty(QStringLiteral("ShapeColor"), QColor(Qt::transparent));
}

// Any name that matches none of the three comparisons draws the plain rectangle.
PreparedContent ShapeObject::prepare(RenderContext&) const {
    const QRectF box(QPointF(0, 0), rect().size());
    const QString shape = text(QStringLiteral("Shape"));
    QPainterPath path;
    if (shape.compare(QStringLiteral("RoundRectangle"), Qt::CaseInsensitive) == 0)
        path.addRoundedRect(box, number(QStringLiteral("Radius")), number(QStringLiteral("Radius")));
    else if (shape.compare(QStringLiteral("Ellipse"), Qt::CaseInsensitive) == 0)
        path.addEllipse(box);
    else if (shape.compare(QStringLiteral("Triangle"), Qt::CaseInsensitive) == 0) {
        // The tip is at the middle of the top edge: a box 20 by 10 gives (10, 0), (20, 10) and (0,
        // 10).
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        path.closeSubpath();
    } else
        path.addRect(box);
    // A fully transparent colour becomes no fill at all, so writers get no invisible area to
    // paint; a partly transparent one is kept.
    const QColor fill = property(QStringLiteral("ShapeColor")).value<QColor>();
    PathItem item{path, framePen(*this), fill.alpha() > 0 ? std::optional<QColor>(fill) : std::nullopt};
    return {{{item, name()}}, box.height(), {}};
}

PictureObject::PictureObject() {
    defineProperty(QStringLiteral("Picture"), QByteArray());
    defineProperty(QStringLiteral("KeepAspect"), true);
    defineProperty(QStringLiteral("Center"), true);
}

// An empty picture prints nothing and is no error. Bytes that give no image add an error with the
// object's name, and the report goes on. In both cases the object keeps its height.
PreparedContent PictureObject::prepare(RenderContext& context) const {
    const QRectF box(QPointF(0, 0), rect().size());
    const QByteArray bytes = property(QStringLiteral("Picture")).toByteArray();
    PreparedContent content{{}, box.height(), {}};
    if (bytes.isEmpty())
        return content;
    QImage image;
    QByteArray jpeg;
    if (isSvg(bytes)) {
        // Drawn at 300 dpi: sharp in print without a vector path for every SVG feature.
        QSvgRenderer svg(bytes);
        // A box of 72 by 36 points becomes 300 by 150 pixels. The minimum of 1 by 1 keeps a box
        // without width or height from giving a null image, which would be reported below as
        // unreadable.
        image = QImage((box.size() * 300.0 / 72.0).toSize().expandedTo({1, 1}), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it has to be cleared before the SVG is drawn over
        // it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
    } else {
        image = decodedPicture(bytes);
        // FF D8 opens every JPEG file. For other formats `jpeg` stays empty, and writers have to
        // use the decoded pixels.
        if (bytes.startsWith("\xFF\xD8"))
            jpeg = bytes;
    }
    if (image.isNull()) {
        context.addError(QStringLiteral("%1: the picture cannot be read").arg(name()));
        return content;
    }
    QRectF target = box;
    // An image of 400 by 200 pixels in a box of 100 by 100 is set 100 by 50; Center then moves its
    // top to 25, otherwise it stays at the top left. Without KeepAspect it is stretched over the
    // whole box.
    if (flag(QStringLiteral("KeepAspect"))) {
        QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        if (flag(QStringLiteral("Center")))
            target.moveCenter(box.center());
    }
    content.items.push_back({ImageItem{target, image, jpeg}, name()});
    return content;
}

SubReportObject::SubReportObject() {
    defineProperty(QStringLiteral("Page"), QString(), componentOf({QStringLiteral("ReportPage")}));
}

// Gives no items and a height of 0 whatever the object's own size; the page to print is named by
// pageName().
PreparedContent SubReportObject::prepare(RenderContext&) const {
    return {{}, 0, {}};
}

// The name passed to palettePicture() has to match a row of its table exactly, or the entry gets
// an empty picture. Each factory returns a new object that holds its constructor's defaults.
void registerStandardObjectClasses() {
    registerObjectClass({QStringLiteral("Memo"), QStringLiteral("Memo"),
                         palettePicture(QStringLiteral("Memo")), QStringLiteral("Text with [expressions]"),
                         [] { return std::make_unique<MemoObject>(); }});
    registerObjectClass({QStringLiteral("Line"), QStringLiteral("Line"),
                         palettePicture(QStringLiteral("Line")), QStringLiteral("Line"),
                         [] { return std::make_unique<LineObject>(); }});
    registerObjectClass({QStringLiteral("Shape"), QStringLiteral("Shape"),
                         palettePicture(QStringLiteral("Shape")),
                         QStringLiteral("Rectangle, rounded rectangle, ellipse or triangle"),
                         [] { return std::make_unique<ShapeObject>(); }});
    registerObjectClass(
        {QStringLiteral("Picture"), QStringLiteral("Picture"), palettePicture(QStringLiteral("Picture")),
         QStringLiteral("Picture (PNG, JPEG, BMP, SVG)"), [] { return std::make_unique<PictureObject>(); }});
    registerObjectClass({QStringLiteral("SubReport"), QStringLiteral("SubReport"),
                         palettePicture(QStringLiteral("SubReport")),
                         QStringLiteral("Bands of another page printed in place"),
                         [] { return std::make_unique<SubReportObject>(); }});
}

} // namespace ordexa::engine
