/*
 * Prints HTML with expressions in it. prepare() fills in the expressions first, has QTextDocument
 * parse the result and layoutRichText() set it in the width inside the padding, then moves the
 * runs inward by that padding. The document only parses; it does not place the lines.
 */
#include "engine/objects/richtextobject.h"

#include "engine/builder/bandlayout.h"
#include "engine/builder/rendercontext.h"
#include "engine/objects/richtextlayout.h"

#include <QTextDocument>

namespace ordexa::engine {

RichTextObject::RichTextObject() {
    defineProperty(QStringLiteral("Text"), QString(), kExpressionText);
    defineProperty(QStringLiteral("Font.Name"), QStringLiteral("Arial"), kFontPart);
    defineProperty(QStringLiteral("Font.Size"), 10.0, kFontPart);
    defineProperty(QStringLiteral("DisplayFormat"), QString());
    defineProperty(QStringLiteral("Padding"), 2.0, kLength);
}

PreparedContent RichTextObject::prepare(RenderContext& context) const {
    const QString displayFormat = text(QStringLiteral("DisplayFormat"));
    // Values are text, not markup: a customer called "<b>" must not turn the rest bold.
    const QString html = context.expandText(text(QStringLiteral("Text")), [&](const QVariant& value) {
        return context.formatValue(value, displayFormat).toHtmlEscaped();
    });
    const FontSpec base{text(QStringLiteral("Font.Name")), number(QStringLiteral("Font.Size"))};
    QTextDocument document;
    QFont defaultFont(base.family);
    // Qt takes only positive point sizes, so 10 stands in for a missing one.
    defaultFont.setPointSizeF(base.size > 0 ? base.size : 10);
    document.setDefaultFont(defaultFont);
    document.setHtml(html);

    const double padding = number(QStringLiteral("Padding"));
    const QRectF box = rect();
    std::vector<double> lineBottoms;
    TextBlock laid =
        layoutRichText(document, base, std::max(0.0, box.width() - 2 * padding), context, lineBottoms);
    PreparedContent content;
    for (GlyphRun& run : laid.runs) {
        DisplayItem item{std::move(run), name()};
        translate(item, {padding, padding});
        content.items.push_back(std::move(item));
    }
    // Line bottoms count from the text's top, break points from the object's.
    for (double bottom : lineBottoms)
        content.breakPoints.push_back(padding + bottom);
    const double needed = laid.height + 2 * padding;
    // With a box of 40, text of 50 and padding of 2, a stretched object becomes 54 high; otherwise
    // it stays 40.
    content.height = stretched() ? std::max(box.height(), needed) : box.height();
    return content;
}

} // namespace ordexa::engine
