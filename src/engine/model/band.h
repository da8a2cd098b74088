#pragma once

#include "engine/model/reportobject.h"

#include <memory>
#include <vector>

namespace ordexa::engine {

enum class BandType {
    ReportTitle,
    ReportSummary,
    PageHeader,
    PageFooter,
    ColumnHeader,
    ColumnFooter,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    SubDetailHeader,
    SubDetailData,
    SubDetailFooter,
    GroupHeader,
    GroupFooter,
    Overlay,
    Child,
};

QString bandTypeName(BandType type);
std::optional<BandType> bandTypeFromName(const QString& name);

// A horizontal strip of a report page printed once, per page, per record or per group.
class Band : public ReportComponent {
public:
    explicit Band(BandType type);

    QString className() const override { return QStringLiteral("Band"); }
    BandType type() const { return m_type; }

    double height() const { return look().height; }
    // Data bands: the data set they run over (its name in the report's data sets).
    QString dataSet() const { return look().dataSet; }
    // Group headers: the expression whose change starts a new group.
    const QString& condition() const { return look().condition; }
    bool stretched() const { return look().stretched; }
    bool keepTogether() const { return look().keepTogether; }
    bool startNewPage() const { return look().startNewPage; }
    bool visible() const { return look().visible; }
    bool reprintOnNewPage() const { return look().reprintOnNewPage; }
    // Read for every print of the band: referred to, not copied.
    const QString& childBand() const { return look().childBand; }
    const QString& beforePrintScript() const { return look().beforePrintScript; }

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return m_objects; }
    ReportObject* addObject(std::unique_ptr<ReportObject> object);
    ReportObject* insertObject(size_t index, std::unique_ptr<ReportObject> object);
    std::unique_ptr<ReportObject> takeObject(const ReportObject* object); // nullptr when not here
    ReportObject* findObject(const QString& name) const;

private:
    // What the builder asks of the band for every record.
    struct Look {
        double height = 0;
        QString dataSet;
        QString condition;
        bool stretched = false;
        bool keepTogether = false;
        bool startNewPage = false;
        bool visible = true;
        bool reprintOnNewPage = false;
        QString childBand;
        QString beforePrintScript;
    };
    // Inline: the builder asks for it many times per record, and it is nearly always kept.
    const Look& look() const {
        return m_look.get(propertyVersion(), [this] { return makeLook(); });
    }
    Look makeLook() const;

    PropertyDerived<Look> m_look;
    BandType m_type;
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

bool isDataBand(BandType type);

} // namespace ordexa::engine
