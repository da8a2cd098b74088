/*
 * Draws a data set as a bar, line or pie chart made of glyph runs, lines and paths in the object's
 * own coordinates. prepare() finds the data set, readData() copies the needed fields into a
 * ChartData, and a ChartPainter collects display items that are finally moved into the result. The
 * box is used up in steps, title from the top, then legend from the right, and the plot gets what
 * remains, so that order matters. A missing data set, an empty field list or a database error is
 * reported to the context and leaves contents with the box's height but no items.
 */
#include "engine/objects/chartobject.h"

#include "data/dataset.h"
#include "engine/builder/rendercontext.h"
#include "engine/objects/objecttext.h"
#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <cmath>

namespace ordexa::engine {

namespace {

const QColor kSeriesColors[] = {QColor(0x3c, 0x6e, 0xb4), QColor(0xe0, 0x7b, 0x39), QColor(0x5a, 0xa4, 0x5a),
                                QColor(0xc8, 0x3c, 0x3c), QColor(0x8a, 0x6c, 0xb8), QColor(0xb8, 0x9c, 0x3c)};

// The colours repeat after six: index 6 gets the colour of index 0. Legend and drawing both colour
// by index, so their entries must stay in the same order.
QColor seriesColor(size_t index) {
    return kSeriesColors[index % std::size(kSeriesColors)];
}

// Each inner vector is as long as categories, because readData() appends to all of them for each
// record. axesChart() indexes by category without checking and relies on this.
struct ChartData {
    QStringList categories;
    QStringList seriesNames;
    std::vector<std::vector<double>> values; // per series, per category
};

// Text that does not parse as a number counts as 0, so a bad value still keeps its place among the
// categories.
double numberOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return tryStrToFloat(value.toString()).value_or(0);
    return value.toDouble();
}

// Reads every record and puts the data set back on the record it was on: the chart may sit in a
// band that runs over the same data set.
ChartData readData(data::Dataset& dataset, const QString& categoryField, const QStringList& valueFields) {
    ChartData chart;
    chart.seriesNames = valueFields;
    chart.values.resize(size_t(valueFields.size()));
    const int saved = dataset.recNo();
    // A destructor does the restoring so that it also happens when a field lookup throws halfway
    // through the records.
    struct Restore {
        data::Dataset& dataset;
        int recNo;
        ~Restore() { dataset.moveTo(recNo); }
    } restore{dataset, saved};
    for (int record = 0; record < dataset.recordCount(); ++record) {
        dataset.moveTo(record);
        chart.categories << dataset.fieldByName(categoryField).asString();
        for (qsizetype series = 0; series < valueFields.size(); ++series)
            chart.values[size_t(series)].push_back(
                numberOf(dataset.fieldByName(valueFields[series]).value()));
    }
    return chart;
}

// A round step for about `ticks` grid lines over the range.
double niceStep(double range, int ticks) {
    // Written as a negation so that NaN ends up here too, as does a range of 0, for which the
    // logarithm below would be useless.
    if (!(range > 0))
        return 1;
    // For a range of 87 and 4 ticks, raw is 21.75 and the magnitude 10. The factors 1 and 2 give
    // 10 and 20, both too small, so the step is 2.5 * 10 = 25.
    const double raw = range / ticks;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    return 10 * magnitude;
}

// Collects items in the order of the calls, each tagged with the chart's name as owner. It keeps a
// reference to the context, so it must not outlive the prepare() call that made it.
class ChartPainter {
public:
    ChartPainter(RenderContext& context, const QString& owner, const FontSpec& font)
        : m_context(context), m_owner(owner), m_font(font) {}

    decltype(PreparedContent::items) items; // moved whole into the chart's contents

    void label(const QString& text, QPointF anchor, TextAlign align, bool onTop = true) {
        TextBlock laid = placeLabel(m_context, text, m_font, Qt::black, anchor, align, onTop);
        for (GlyphRun& run : laid.runs)
            items.push_back({std::move(run), m_owner});
    }
    void path(const QPainterPath& path, std::optional<PenSpec> pen, std::optional<QColor> fill) {
        items.push_back({PathItem{path, pen, fill}, m_owner});
    }
    void line(QPointF from, QPointF to, const QColor& color) {
        items.push_back({LineItem{from, to, PenSpec{color, 0.5, Qt::SolidLine}}, m_owner});
    }
    double lineHeight() const { return m_font.size * 1.2; }
    double width(const QString& text) const { return textWidth(text, m_font); }

    void legend(const QStringList& names, QRectF area) {
        double y = area.top();
        // Entries that do not fit whole are dropped. With an 8 point font a line is 9.6 high, so
        // an area 100 high shows 10 entries.
        for (qsizetype i = 0; i < names.size() && y + lineHeight() <= area.bottom(); ++i) {
            QPainterPath swatch;
            const double side = m_font.size * 0.8;
            swatch.addRect(area.left(), y + (lineHeight() - side) / 2, side, side);
            path(swatch, std::nullopt, seriesColor(size_t(i)));
            label(names[i], {area.left() + side + 4, y}, TextAlign::Left);
            y += lineHeight();
        }
    }

    void axesChart(const ChartData& data, QRectF area, bool bars) {
        // Both limits start at 0, so the zero line is on the axis even when all values lie on one
        // side of it.
        double low = 0;
        double high = 0;
        for (const auto& series : data.values)
            for (double value : series) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        const double step = niceStep(high - low, 4);
        // Widens the range to whole steps: values from -10 to 87 give step 25, low -25 and high
        // 100. If every value is 0, the step is 1 and the max() makes high 1, which keeps yOf()
        // from dividing by zero.
        low = std::floor(low / step) * step;
        high = std::max(low + step, std::ceil(high / step) * step);

        QStringList tickTexts;
        double labelWidth = 0;
        // The extra half step keeps the top tick when repeated adding has drifted slightly past
        // high.
        for (double tick = low; tick <= high + step / 2; tick += step) {
            tickTexts << floatToStr(tick);
            labelWidth = std::max(labelWidth, width(tickTexts.back()));
        }
        // Leaves room for the widest tick text on the left, half a line above for the top tick's
        // text, and one line below for the category names.
        const QRectF plot = area.adjusted(labelWidth + 4, lineHeight() / 2, 0, -lineHeight() - 2);
        if (plot.width() <= 0 || plot.height() <= 0)
            return;
        const auto yOf = [&](double value) {
            // y grows downwards, so low maps to the bottom of the plot and high to its top.
            return plot.bottom() - (value - low) / (high - low) * plot.height();
        };
        for (qsizetype i = 0; i < tickTexts.size(); ++i) {
            const double y = yOf(low + double(i) * step);
            line({plot.left(), y}, {plot.right(), y}, QColor(0xd0, 0xd0, 0xd0));
            label(tickTexts[i], {plot.left() - 3, y + m_font.size * 0.35}, TextAlign::Right, false);
        }
        line(plot.topLeft(), plot.bottomLeft(), Qt::black);
        line({plot.left(), yOf(0)}, {plot.right(), yOf(0)}, Qt::black);

        const qsizetype count = data.categories.size();
        // An empty data set still shows its grid and axes; going on would divide by a count of
        // zero.
        if (count == 0)
            return;
        const double slot = plot.width() / double(count);
        for (qsizetype i = 0; i < count; ++i)
            label(data.categories[i], {plot.left() + slot * (double(i) + 0.5), plot.bottom() + 2},
                  TextAlign::Center);
        const size_t seriesCount = data.values.size();
        for (size_t series = 0; series < seriesCount; ++series) {
            QPainterPath shape;
            const auto& values = data.values[series];
            for (qsizetype i = 0; i < count; ++i) {
                const double value = values[size_t(i)];
                if (bars) {
                    // The bars of a category share 80% of its slot, with 10% free on either side.
                    // In a slot of 60 with two series each bar is 24 wide, and they start at 6 and
                    // 30.
                    const double barWidth = slot * 0.8 / double(seriesCount);
                    const double x = plot.left() + slot * (double(i) + 0.1) + barWidth * double(series);
                    // Clamping against 0 puts the upper edge first for either sign: positive bars
                    // stand on the zero line and negative ones hang from it.
                    shape.addRect(QRectF(QPointF(x, yOf(std::max(value, 0.0))),
                                         QPointF(x + barWidth, yOf(std::min(value, 0.0)))));
                } else {
                    const QPointF point(plot.left() + slot * (double(i) + 0.5), yOf(value));
                    if (i == 0)
                        shape.moveTo(point);
                    else
                        shape.lineTo(point);
                }
            }
            if (bars)
                path(shape, std::nullopt, seriesColor(series));
            else
                path(shape, PenSpec{seriesColor(series), 1.5, Qt::SolidLine}, std::nullopt);
        }
    }

    // Negative values count as 0, in the total as well as in the slices. Without a positive total
    // nothing is drawn.
    void pie(const std::vector<double>& values, QRectF area) {
        double total = 0;
        for (double value : values)
            total += std::max(0.0, value);
        const double diameter = std::min(area.width(), area.height());
        if (!(total > 0) || diameter <= 0)
            return;
        QRectF circle(0, 0, diameter, diameter);
        circle.moveCenter(area.center());
        double angle = 90; // the first slice starts at twelve o'clock and runs clockwise
        for (size_t i = 0; i < values.size(); ++i) {
            // arcTo() takes positive angles counterclockwise, hence the minus sign. Values 1 and 3
            // give sweeps of -90 and -270, so the first slice runs from 90 to 0 degrees.
            const double sweep = -360 * std::max(0.0, values[i]) / total;
            if (sweep == 0)
                continue;
            QPainterPath slice;
            slice.moveTo(circle.center());
            slice.arcTo(circle, angle, sweep);
            slice.closeSubpath();
            // The colour follows the value's index, not the number of slices drawn, so skipped
            // values do not shift the colours away from the legend.
            path(slice, PenSpec{Qt::white, 0.75, Qt::SolidLine}, seriesColor(i));
            angle += sweep;
        }
    }

private:
    RenderContext& m_context;
    QString m_owner;
    FontSpec m_font;
};

} // namespace

ChartObject::ChartObject() {
    defineProperty(QStringLiteral("ChartType"), QStringLiteral("Bar"),
                   choiceOf({QStringLiteral("Bar"), QStringLiteral("Line"), QStringLiteral("Pie")}));
    defineProperty(QStringLiteral("DataSet"), QString(), kDataSetName);
    defineProperty(QStringLiteral("CategoryField"), QString());
    defineProperty(QStringLiteral("ValueFields"), QString());
    defineProperty(QStringLiteral("Title"), QString());
    defineProperty(QStringLiteral("ShowLegend"), true);
    defineProperty(QStringLiteral("Font.Name"), QStringLiteral("Arial"), kFontPart);
    defineProperty(QStringLiteral("Font.Size"), 8.0, kFontPart);
    setProperty(QStringLiteral("Width"), 250.0);
    setProperty(QStringLiteral("Height"), 150.0);
}

PreparedContent ChartObject::prepare(RenderContext& context) const {
    const QRectF box(QPointF(0, 0), rect().size());
    PreparedContent content{{}, box.height(), {}};
    const QString datasetName = text(QStringLiteral("DataSet"));
    data::Dataset* dataset = context.findDataset(datasetName);
    if (!dataset) {
        context.addError(QStringLiteral("%1: data set '%2' not found").arg(name(), datasetName));
        return content;
    }
    // Empty parts are skipped, so "A;;B;" names two fields and a list of only semicolons counts as
    // empty.
    const QStringList valueFields = text(QStringLiteral("ValueFields")).split(u';', Qt::SkipEmptyParts);
    if (valueFields.isEmpty()) {
        context.addError(QStringLiteral("%1: no value fields").arg(name()));
        return content;
    }
    ChartData data;
    try {
        data = readData(*dataset, text(QStringLiteral("CategoryField")), valueFields);
    } catch (const EDatabaseError& error) {
        context.addError(QStringLiteral("%1: %2").arg(name(), error.message()));
        return content;
    }
    const QString type = text(QStringLiteral("ChartType"));
    const bool pie = type.compare(QStringLiteral("Pie"), Qt::CaseInsensitive) == 0;

    ChartPainter painter(context, name(),
                         {text(QStringLiteral("Font.Name")), number(QStringLiteral("Font.Size"))});
    QRectF area = box.adjusted(4, 4, -4, -4);
    const QString title = text(QStringLiteral("Title"));
    if (!title.isEmpty()) {
        painter.label(title, {area.center().x(), area.top()}, TextAlign::Center);
        area.setTop(area.top() + painter.lineHeight() + 4);
    }
    // A pie has one colour per category, the other types one per series. A single series needs no
    // legend, while a pie shows one whatever its number of slices.
    const QStringList legendNames = pie ? data.categories : data.seriesNames;
    if (flag(QStringLiteral("ShowLegend")) && (pie || legendNames.size() > 1)) {
        double legendWidth = 0;
        for (const QString& entry : legendNames)
            legendWidth = std::max(legendWidth, painter.width(entry));
        // The added line height and 4 points make room for the swatch and its gap. The cap of a
        // third keeps long names from taking the plot's space.
        legendWidth = std::min(legendWidth + painter.lineHeight() + 4, area.width() / 3);
        painter.legend(legendNames,
                       QRectF(area.right() - legendWidth, area.top(), legendWidth, area.height()));
        area.setRight(area.right() - legendWidth - 8);
    }
    // front() exists because valueFields was checked to be non-empty and readData() makes one
    // vector per field. Any type other than Pie or Line is drawn as bars.
    if (pie)
        painter.pie(data.values.front(), area);
    else
        painter.axesChart(data, area, type.compare(QStringLiteral("Line"), Qt::CaseInsensitive) != 0);
    content.items = std::move(painter.items);
    return content;
}

} // namespace ordexa::engine
