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

    double height() const { return number(QStringLiteral("Height")); }
    // Data bands: the data set they run over (its name in the report's data sets).
    QString dataSet() const { return text(QStringLiteral("DataSet")); }
    // Group headers: the expression whose change starts a new group.
    QString condition() const { return text(QStringLiteral("Condition")); }
    bool stretched() const { return flag(QStringLiteral("Stretched")); }
    bool keepTogether() const { return flag(QStringLiteral("KeepTogether")); }
    bool startNewPage() const { return flag(QStringLiteral("StartNewPage")); }
    bool visible() const { return flag(QStringLiteral("Visible")); }
    QString childBand() const { return text(QStringLiteral("Child")); }
    QString beforePrintScript() const { return text(QStringLiteral("OnBeforePrint")); }

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return m_objects; }
    ReportObject* addObject(std::unique_ptr<ReportObject> object);
    ReportObject* insertObject(size_t index, std::unique_ptr<ReportObject> object);
    std::unique_ptr<ReportObject> takeObject(const ReportObject* object); // nullptr when not here
    ReportObject* findObject(const QString& name) const;

private:
    BandType m_type;
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

bool isDataBand(BandType type);

} // namespace ordexa::engine
