#include "engine/model/reportpage.h"

#include <QMarginsF>

namespace ordexa::engine {

ReportPage::ReportPage(Kind kind) : m_kind(kind) {
    if (kind == Kind::Report) {
        defineProperty(QStringLiteral("PaperWidth"), 595.28); // A4
        defineProperty(QStringLiteral("PaperHeight"), 841.89);
        defineProperty(QStringLiteral("Orientation"), QStringLiteral("Portrait"));
        defineProperty(QStringLiteral("MarginLeft"), 28.35);
        defineProperty(QStringLiteral("MarginTop"), 28.35);
        defineProperty(QStringLiteral("MarginRight"), 28.35);
        defineProperty(QStringLiteral("MarginBottom"), 28.35);
        defineProperty(QStringLiteral("Columns"), 1);
        defineProperty(QStringLiteral("ColumnGap"), 0.0);
    } else {
        defineProperty(QStringLiteral("Caption"), QString());
        defineProperty(QStringLiteral("Width"), 300.0);
        defineProperty(QStringLiteral("Height"), 200.0);
    }
}

QSizeF ReportPage::paperSize() const {
    QSizeF size(number(QStringLiteral("PaperWidth")), number(QStringLiteral("PaperHeight")));
    if (text(QStringLiteral("Orientation")).compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0)
        size.transpose();
    return size;
}

QMarginsF ReportPage::margins() const {
    return {number(QStringLiteral("MarginLeft")), number(QStringLiteral("MarginTop")),
            number(QStringLiteral("MarginRight")), number(QStringLiteral("MarginBottom"))};
}

Band* ReportPage::addBand(std::unique_ptr<Band> band) {
    m_bands.push_back(std::move(band));
    return m_bands.back().get();
}

Band* ReportPage::findBand(const QString& name) const {
    for (const auto& band : m_bands)
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band.get();
    return nullptr;
}

ReportObject* ReportPage::addObject(std::unique_ptr<ReportObject> object) {
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

} // namespace ordexa::engine
