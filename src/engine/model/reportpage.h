#pragma once

#include "engine/model/band.h"

#include <QMarginsF>

namespace ordexa::engine {

// A page of a layout: a report page (paper and bands) or a dialog page (controls shown before
// the report is prepared, and the layout's own data objects).
class ReportPage : public ReportComponent {
public:
    enum class Kind { Report, Dialog };
    explicit ReportPage(Kind kind);

    QString className() const override {
        return m_kind == Kind::Report ? QStringLiteral("ReportPage") : QStringLiteral("DialogPage");
    }
    Kind kind() const { return m_kind; }

    // Paper in points: PaperWidth and PaperHeight as the sheet stands upright, turned for landscape.
    QSizeF paperSize() const { return geometry().paperSize; }
    QMarginsF margins() const { return geometry().margins; }
    int columns() const { return geometry().columns; }
    double columnGap() const { return geometry().columnGap; }

    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }
    Band* addBand(std::unique_ptr<Band> band);
    Band* insertBand(size_t index, std::unique_ptr<Band> band);
    std::unique_ptr<Band> takeBand(const Band* band); // nullptr when not here
    Band* findBand(const QString& name) const;
    // Objects of a dialog page (controls and data objects).
    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return m_objects; }
    ReportObject* addObject(std::unique_ptr<ReportObject> object);
    ReportObject* insertObject(size_t index, std::unique_ptr<ReportObject> object);
    std::unique_ptr<ReportObject> takeObject(const ReportObject* object); // nullptr when not here

private:
    // A report page's paper, margins and columns, which the builder asks for with every band.
    struct Geometry {
        QSizeF paperSize;
        QMarginsF margins;
        int columns = 1;
        double columnGap = 0;
    };
    // Inline: the builder asks for it many times per record, and it is nearly always kept.
    const Geometry& geometry() const {
        return m_geometry.get(propertyVersion(), [this] { return makeGeometry(); });
    }
    Geometry makeGeometry() const;

    PropertyDerived<Geometry> m_geometry;
    Kind m_kind;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

} // namespace ordexa::engine
