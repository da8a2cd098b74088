/*
 * Prints a barcode: the text is expanded for the current record, encoded by zint into vector
 * rectangles and strings, then scaled and turned into the object's box. One table of symbologies
 * feeds both the choices offered and the lookup when printing. Anything that cannot be encoded is
 * reported to the render context and leaves a thin grey frame in place of the bars.
 */
#include "engine/objects/barcodeobject.h"

#include "engine/builder/rendercontext.h"
#include "engine/objects/glyphoutline.h"
#include "engine/objects/objecttext.h"

#include <QTransform>
#include <memory>
#include <zint.h>

namespace ordexa::engine {

namespace {

struct Symbology {
    const char* name;
    int zintId;
    bool twoDimensional;
};

// A new row is at once offered by the Symbology property and accepted by prepare(). The names are
// what layouts store, so renaming one makes layouts that use it print the error frame.
constexpr Symbology kSymbologies[] = {
    {"Code128", BARCODE_CODE128, false},
    {"Code39", BARCODE_CODE39, false},
    {"EAN13", BARCODE_EANX, false},
    {"EAN8", BARCODE_EANX, false},
    {"UPCA", BARCODE_UPCA, false},
    {"Interleaved2of5", BARCODE_C25INTER, false},
    {"Codabar", BARCODE_CODABAR, false},
    {"QR", BARCODE_QRCODE, true},
    {"DataMatrix", BARCODE_DATAMATRIX, true},
    {"PDF417", BARCODE_PDF417, true},
};

const Symbology* findSymbology(const QString& name) {
    for (const Symbology& symbology : kSymbologies)
        if (name.compare(QLatin1String(symbology.name), Qt::CaseInsensitive) == 0)
            return &symbology;
    return nullptr;
}

// EAN-8 and EAN-13 share one zint symbology that picks the kind by length, so a value of the
// wrong length would quietly print the other kind.
std::optional<QString> lengthProblem(const QString& symbology, const QString& data) {
    // The first length listed is the one the message names: EAN13 with 5 characters gives "EAN13
    // needs 12 digits, not 5". The shorter length of each pair leaves out the check digit, which
    // zint adds.
    const auto expect = [&](std::initializer_list<int> lengths) -> std::optional<QString> {
        for (int length : lengths)
            if (data.size() == length)
                return std::nullopt;
        return QStringLiteral("%1 needs %2 digits, not %3")
            .arg(symbology)
            .arg(*lengths.begin())
            .arg(data.size());
    };
    if (symbology.compare(QStringLiteral("EAN13"), Qt::CaseInsensitive) == 0)
        return expect({12, 13});
    if (symbology.compare(QStringLiteral("EAN8"), Qt::CaseInsensitive) == 0)
        return expect({7, 8});
    return std::nullopt;
}

using SymbolPtr = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

} // namespace

BarcodeObject::BarcodeObject() {
    defineProperty(QStringLiteral("Text"), QString(), kExpressionText);
    defineProperty(QStringLiteral("Symbology"), QStringLiteral("Code128"), choiceOf(symbologies()));
    defineProperty(QStringLiteral("ShowText"), true);
    // The default is the integer 0, so a text such as "90" is stored as 90. The choices are only
    // offered, not enforced on setting, which is why prepare() tests the value again.
    defineProperty(
        QStringLiteral("Rotation"), 0,
        choiceOf({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")}));
    defineProperty(QStringLiteral("BarColor"), QColor(Qt::black));
    defineProperty(QStringLiteral("Font.Name"), QStringLiteral("Arial"), kFontPart);
}

QStringList BarcodeObject::symbologies() {
    QStringList names;
    for (const Symbology& symbology : kSymbologies)
        names << QLatin1String(symbology.name);
    return names;
}

PreparedContent BarcodeObject::prepare(RenderContext& context) const {
    const QRectF box(QPointF(0, 0), rect().size());
    // The height asked for is the box's own and there are no break points: a barcode neither grows
    // its band nor offers a place to split.
    PreparedContent content{{}, box.height(), {}};
    // Used only before any bars are added, so the frame is the sole item of what it returns.
    const auto refuse = [&](const QString& reason) {
        context.addError(QStringLiteral("%1: %2").arg(name(), reason));
        QPainterPath frame;
        frame.addRect(box);
        content.items.push_back(
            {PathItem{frame, PenSpec{Qt::gray, 0.5, Qt::SolidLine}, std::nullopt}, name()});
        return content;
    };

    const QString symbologyName = text(QStringLiteral("Symbology"));
    const Symbology* symbology = findSymbology(symbologyName);
    if (!symbology)
        return refuse(QStringLiteral("unknown symbology '%1'").arg(symbologyName));
    const int rotation = property(QStringLiteral("Rotation")).toInt();
    if (rotation % 90 != 0)
        return refuse(QStringLiteral("rotation must be 0, 90, 180 or 270"));
    const QString data = context.expandText(
        text(QStringLiteral("Text")), [&](const QVariant& value) { return context.formatValue(value, {}); });
    // Tested after expansion, since an expression may come out empty for one record and not for
    // the next.
    if (data.isEmpty())
        return refuse(QStringLiteral("no data to encode"));
    if (const auto problem = lengthProblem(symbologyName, data))
        return refuse(*problem);

    // The vector, its rectangles and its strings belong to this symbol, so all drawing below has
    // to finish while it lives. The early returns free it too.
    SymbolPtr symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return refuse(QStringLiteral("out of memory"));
    symbol->symbology = symbology->zintId;
    // Tells zint that the bytes are UTF-8, matching toUtf8() below.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = flag(QStringLiteral("ShowText")) ? 1 : 0;
    // The quiet zones become part of the vector's size and so are scaled into the box along with
    // the bars.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    // The last argument is zint's own rotation, left at 0 because toBox does the turning. Results
    // below ZINT_ERROR are warnings that still come with a usable symbol.
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return refuse(QString::fromUtf8(symbol->errtxt));

    // Fit the symbol into the box as it stands after turning: linear codes stretch to fill it,
    // matrix codes keep their squares.
    const bool turned = rotation % 180 != 0;
    // The size to fill before turning: a 40 x 120 box at 90 degrees is filled by a symbol laid out
    // as 120 x 40.
    const QSizeF target = turned ? box.size().transposed() : box.size();
    const QSizeF natural(symbol->vector->width, symbol->vector->height);
    double sx = target.width() / natural.width();
    double sy = target.height() / natural.height();
    QPointF offset;
    if (symbology->twoDimensional) {
        // A 50 x 50 symbol in a 100 x 60 target has scales 2 and 1.2; it takes 1.2 for both,
        // measures 60 x 60 and is moved 20 to the right to stand centred.
        sx = sy = std::min(sx, sy);
        offset = {(target.width() - natural.width() * sx) / 2, (target.height() - natural.height() * sy) / 2};
    }
    // Points meet these steps in reverse order: the target's centre moves to the origin, is turned
    // there, then moves to the box's centre. For the 40 x 120 box at 90 degrees, the corner (0, 0)
    // lands on (40, 0). At 0 degrees nothing moves.
    QTransform toBox;
    toBox.translate(box.width() / 2, box.height() / 2);
    toBox.rotate(rotation);
    toBox.translate(-target.width() / 2, -target.height() / 2);

    QPainterPath bars;
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next)
        bars.addRect(offset.x() + bar->x * sx, offset.y() + bar->y * sy, bar->width * sx, bar->height * sy);
    const QColor color = property(QStringLiteral("BarColor")).value<QColor>();
    content.items.push_back({PathItem{toBox.map(bars), std::nullopt, color}, name()});

    QPainterPath turnedText; // glyph runs cannot turn: text of a turned barcode goes as outlines
    for (const zint_vector_string* string = symbol->vector->strings; string; string = string->next) {
        // Linear codes may be stretched unevenly, so the label follows the smaller scale: size 8
        // with scales 3 and 0.8 becomes 6.4.
        const FontSpec font{text(QStringLiteral("Font.Name")), string->fsize * std::min(sx, sy)};
        // zint counts 0 as centred, 1 as left and 2 as right.
        const TextAlign align = string->halign == 1   ? TextAlign::Left
                                : string->halign == 2 ? TextAlign::Right
                                                      : TextAlign::Center;
        TextBlock laid = placeLabel(
            context, QString::fromUtf8(reinterpret_cast<const char*>(string->text), string->length), font,
            color, offset + QPointF(string->x * sx, string->y * sy), align, false);
        for (GlyphRun& run : laid.runs) {
            if (rotation == 0)
                content.items.push_back({std::move(run), name()});
            else
                turnedText.addPath(glyphRunOutline(run));
        }
    }
    // The outlines were gathered in unturned coordinates and turn here as one item, by the same
    // transform as the bars. The path is empty at rotation 0 or when no text is shown.
    if (!turnedText.isEmpty())
        content.items.push_back({PathItem{toBox.map(turnedText), std::nullopt, color}, name()});
    return content;
}

} // namespace ordexa::engine
