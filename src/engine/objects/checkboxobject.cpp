/*
 * Draws a centred square and, when the expression evaluates to yes, a mark inside it. prepare
 * always emits the box first, then asks the context for the expression's value and lets `holds`
 * turn it into yes or no. Line widths and margins are derived from the square's side, so the
 * drawing scales with the object.
 */
#include "engine/objects/checkboxobject.h"

#include "engine/builder/rendercontext.h"
#include "engine/expressions/expression.h"

namespace ordexa::engine {

namespace {

// Job files carry flags as text: "0", "N" and "False" are no.
bool holds(const QVariant& value) {
    // An invalid or null value leaves the box unchecked.
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // QVariant's own conversion would take "N" as true, so text is judged here. Spaces and
        // case don't matter: " n " is no, while "Y" or "1" is yes.
        return !(text.isEmpty() || text == u"0" ||
                 text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
                 text.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0);
    }
    return value.toBool();
}

} // namespace

CheckBoxObject::CheckBoxObject() {
    defineProperty(QStringLiteral("Expression"), QString(), kExpression);
    defineProperty(QStringLiteral("CheckStyle"), QStringLiteral("Cross"),
                   choiceOf({QStringLiteral("Cross"), QStringLiteral("Check")}));
    defineProperty(QStringLiteral("CheckColor"), QColor(Qt::black));
    setProperty(QStringLiteral("Width"), 12.0);
    setProperty(QStringLiteral("Height"), 12.0);
}

PreparedContent CheckBoxObject::prepare(RenderContext& context) const {
    const QRectF area(QPointF(0, 0), rect().size());
    const double side = std::min(area.width(), area.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    QPainterPath box;
    box.addRect(square);
    // At the default side of 12 the frame is 0.75 wide; below a side of 8 it stays at 0.5 so that
    // it remains visible.
    PenSpec pen{Qt::black, std::max(0.5, side / 16), Qt::SolidLine};
    PreparedContent content{{{PathItem{box, pen, std::nullopt}, name()}}, area.height(), {}};

    const QString expression = text(QStringLiteral("Expression"));
    // A blank expression is never evaluated and gives an empty box.
    if (expression.trimmed().isEmpty() || !holds(context.evaluate(expression)))
        return content;
    const QRectF inner = square.marginsRemoved(QMarginsF(side / 5, side / 5, side / 5, side / 5));
    QPainterPath mark;
    if (text(QStringLiteral("CheckStyle")).compare(QStringLiteral("Check"), Qt::CaseInsensitive) == 0) {
        mark.moveTo(inner.left(), inner.top() + inner.height() * 0.55);
        mark.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
        mark.lineTo(inner.right(), inner.top());
    } else {
        // The two strokes are separate subpaths, so no line joins their ends.
        mark.moveTo(inner.topLeft());
        mark.lineTo(inner.bottomRight());
        mark.moveTo(inner.topRight());
        mark.lineTo(inner.bottomLeft());
    }
    // Only the mark takes CheckColor; the frame was added with the black pen.
    pen.color = property(QStringLiteral("CheckColor")).value<QColor>();
    pen.width = std::max(0.75, side / 8);
    content.items.push_back({PathItem{mark, pen, std::nullopt}, name()});
    return content;
}

} // namespace ordexa::engine
