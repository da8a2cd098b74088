/*
 * Turns a drop on the canvas into changes of the layout document and returns the component to
 * select. dropDataItem() decides in a fixed order: a data set makes a band wherever it lands,
 * other items extend a memo under the point, and what remains becomes a new memo on the band
 * there. Changes go through the document, and the canvas layout only translates the point into a
 * page, object or strip. Refusals are thrown before the document is touched.
 */
#include "design/designercore/datadrops.h"

#include "design/designercore/bandplacement.h"
#include "design/designercore/designgeometry.h"
#include "design/designercore/layoutdocument.h"

#include <algorithm>

namespace ordexa::designer {

using namespace engine;

namespace {

// About the width of an average character of a 10-point sans-serif font, and the memo's
// padding on both sides, in points.
constexpr double kCharacterWidth = 6;
constexpr double kPadding = 4;

// Judged by the property rather than the class name: an object with a writable Text of the
// expression kind takes dropped text.
bool isMemo(const ReportObject& object) {
    const ReportComponent::PropertyDef* text = object.propertyDef(QStringLiteral("Text"));
    return text && !text->readOnly && text->type.kind == PropertyKind::ExpressionText;
}

// Picks the first level the page lacks: with only master data present it gives detail data. Once
// all three levels exist it starts again with master data.
BandType dataBandTypeFor(const ReportPage& page) {
    for (BandType type : {BandType::MasterData, BandType::DetailData, BandType::SubDetailData}) {
        const bool present = std::any_of(page.bands().begin(), page.bands().end(),
                                         [type](const auto& band) { return band->type() == type; });
        if (!present)
            return type;
    }
    return BandType::MasterData;
}

Band* dropDataset(LayoutDocument& document, ReportPage& page, const QString& dataset) {
    QUndoStack& undo = document.undoStack();
    // The macro joins the new band and its DataSet into one undo step.
    undo.beginMacro(QStringLiteral("Data band for %1").arg(dataset));
    try {
        Band* band = document.insertBand(page, dataBandTypeFor(page));
        document.setProperties({{band, QStringLiteral("DataSet"), dataset}});
        undo.endMacro();
        return band;
    } catch (...) {
        // The macro has to be closed first, since QUndoStack does not undo while one is open. The
        // undo then takes back the band if setting its DataSet failed.
        undo.endMacro();
        undo.undo();
        throw;
    }
}

// The memo gets its place and text before it enters the document, so a single insertion carries
// the whole drop.
ReportObject* dropMemo(LayoutDocument& document, const CanvasLayout& layout, const CanvasLayout::Strip& strip,
                       QPointF point, const DataItem& item, double grid) {
    auto memo = createObject(QStringLiteral("Memo"));
    if (!memo)
        throw Exception(QStringLiteral("There is no memo object to show %1").arg(item.name));
    // The object's default size stays for variables, values and functions, and for a field the
    // dictionary does not know.
    QSizeF size = memo->rect().size();
    if (item.kind == DataItem::Kind::Field)
        if (const auto field =
                DataDictionary(document.report(), document.sampleJob()).field(item.dataset, item.name))
            size.setWidth(fieldMemoWidth(*field));
    // The strip is measured in canvas units; dividing by the scale gives points, the unit of the
    // memo's size.
    const QSizeF room = strip.body.size() / layout.scale();
    size.setWidth(std::min(size.width(), room.width()));
    const QPointF at = layout.pointsIn(strip, point);
    // Keeps the memo inside the band, even off the grid: with 500 points of room and a width of
    // 128, a drop at 450 ends at 372. The inner max keeps the upper limit from going below 0 when
    // the memo is higher than the band, as std::clamp needs ordered limits.
    const double left = std::clamp(snapped(at.x(), grid), 0.0, std::max(0.0, room.width() - size.width()));
    const double top = std::clamp(snapped(at.y(), grid), 0.0, std::max(0.0, room.height() - size.height()));
    memo->setProperty(QStringLiteral("Left"), roundedPoints(left));
    memo->setProperty(QStringLiteral("Top"), roundedPoints(top));
    memo->setProperty(QStringLiteral("Width"), roundedPoints(size.width()));
    memo->setProperty(QStringLiteral("Height"), roundedPoints(size.height()));
    memo->setProperty(QStringLiteral("Text"), item.memoText());
    std::vector<std::unique_ptr<ReportObject>> objects;
    objects.push_back(std::move(memo));
    return document.insertObjects(strip.holder, std::move(objects), {}).front();
}

} // namespace

// A text field of size 20 gives 20 * 6 + 2 * 4 = 128 points; sizes of 60 and more stop at 368. A
// text without a size uses the table, which is indexed by the type's value and so needs an entry
// for each type.
double fieldMemoWidth(const data::FieldDef& field) {
    // Characters a value of each type needs, in the order of data::FieldType; a text as many
    // as its size allows (within reason).
    constexpr int characters[] = {20, 10, 19, 12, 12, 5, 19, 10, 8, 20};
    const int shown = field.type == data::FieldType::String && field.size > 0 ? std::clamp(field.size, 4, 60)
                                                                              : characters[int(field.type)];
    return shown * kCharacterWidth + 2 * kPadding;
}

QList<ReportComponent*> dropDataItem(LayoutDocument& document, const CanvasLayout& layout, QPointF point,
                                     const DataItem& item, double grid) {
    ReportPage& page = layout.page();
    if (page.kind() != ReportPage::Kind::Report)
        throw Exception(QStringLiteral("Data goes on a report page"));
    if (item.kind == DataItem::Kind::Dataset)
        return {dropDataset(document, page, item.name)};
    // The memo's present text is kept and the item follows it directly, with no blank between. An
    // object that is no memo falls through, and the new memo goes on the band under the point.
    if (ReportObject* object = layout.objectAt(point); object && isMemo(*object)) {
        const QString text = object->property(QStringLiteral("Text")).toString();
        document.setProperties({{object, QStringLiteral("Text"), text + item.memoText()}},
                               QStringLiteral("Insert %1").arg(item.memoText()));
        return {object};
    }
    const CanvasLayout::Strip* strip = layout.stripAt(point);
    if (!strip || !strip->band)
        throw Exception(QStringLiteral("Drop data on a band, or insert a band first"));
    return {dropMemo(document, layout, *strip, point, item, grid)};
}

} // namespace ordexa::designer
