/*
 * Sets up a page's properties according to its kind, derives the paper geometry from them, and
 * owns the bands and objects placed on the page. A report page gets paper, margins and columns; a
 * dialog page gets a caption and a size. makeGeometry runs behind the cache in geometry(), which
 * is keyed by the property version, so the text lookups are not repeated on each read. Both lists
 * work alike: adding is inserting at the end, and taking hands ownership back to the caller.
 */
#include "engine/model/reportpage.h"

#include "engine/model/ownedlist.h"

#include <QMarginsF>

namespace ordexa::engine {

ReportPage::ReportPage(Kind kind) : m_kind(kind) {
    if (kind == Kind::Report) {
        defineProperty(QStringLiteral("PaperWidth"), 595.28, kLength); // A4
        defineProperty(QStringLiteral("PaperHeight"), 841.89, kLength);
        defineProperty(QStringLiteral("Orientation"), QStringLiteral("Portrait"),
                       choiceOf({QStringLiteral("Portrait"), QStringLiteral("Landscape")}));
        defineProperty(QStringLiteral("MarginLeft"), 28.35, kLength);
        defineProperty(QStringLiteral("MarginTop"), 28.35, kLength);
        defineProperty(QStringLiteral("MarginRight"), 28.35, kLength);
        defineProperty(QStringLiteral("MarginBottom"), 28.35, kLength);
        defineProperty(QStringLiteral("Columns"), 1);
        defineProperty(QStringLiteral("ColumnGap"), 0.0, kLength);
    } else {
        defineProperty(QStringLiteral("Caption"), QString());
        defineProperty(QStringLiteral("Width"), 300.0, kLength);
        defineProperty(QStringLiteral("Height"), 200.0, kLength);
    }
}

// Reads the names the constructor defines for Kind::Report.
ReportPage::Geometry ReportPage::makeGeometry() const {
    Geometry geometry;
    geometry.paperSize = {number(QStringLiteral("PaperWidth")), number(QStringLiteral("PaperHeight"))};
    // Width and height are stored for the upright sheet, so landscape swaps them here: 595.28 x
    // 841.89 becomes 841.89 x 595.28. The margins are not turned with the paper.
    if (text(QStringLiteral("Orientation")).compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0)
        geometry.paperSize.transpose();
    geometry.margins = {number(QStringLiteral("MarginLeft")), number(QStringLiteral("MarginTop")),
                        number(QStringLiteral("MarginRight")), number(QStringLiteral("MarginBottom"))};
    // Zero, a negative number or a value that does not convert (toInt gives 0) counts as one
    // column.
    geometry.columns = std::max(1, property(QStringLiteral("Columns")).toInt());
    geometry.columnGap = number(QStringLiteral("ColumnGap"));
    return geometry;
}

Band* ReportPage::addBand(std::unique_ptr<Band> band) {
    return insertBand(m_bands.size(), std::move(band));
}

Band* ReportPage::insertBand(size_t index, std::unique_ptr<Band> band) {
    return insertOwned(m_bands, index, std::move(band));
}

std::unique_ptr<Band> ReportPage::takeBand(const Band* band) {
    return takeOwned(m_bands, band);
}

// Names match without regard to case, and with duplicates the first band in page order wins.
Band* ReportPage::findBand(const QString& name) const {
    for (const auto& band : m_bands)
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band.get();
    return nullptr;
}

ReportObject* ReportPage::addObject(std::unique_ptr<ReportObject> object) {
    return insertObject(m_objects.size(), std::move(object));
}

ReportObject* ReportPage::insertObject(size_t index, std::unique_ptr<ReportObject> object) {
    return insertOwned(m_objects, index, std::move(object));
}

std::unique_ptr<ReportObject> ReportPage::takeObject(const ReportObject* object) {
    return takeOwned(m_objects, object);
}

} // namespace ordexa::engine
