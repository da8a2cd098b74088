/*
 * Translates band types to and from their stored names and gives a band its properties, its
 * quick-access copy of them and its list of objects. The constructor defines each property with
 * its default; makeLook later copies the often-read ones into a Look, which the accessors in the
 * header go through. The layout reader and writer depend on both the type names and the property
 * names. A band owns its objects, and lookups hand out plain pointers to them.
 */
#include "engine/model/band.h"

#include "engine/model/ownedlist.h"

#include <array>

namespace ordexa::engine {

namespace {
// Layout files store these names as the band's type, so renaming one makes existing files fail
// with an unknown band type. A new BandType needs an entry here and a larger array size.
constexpr std::array<std::pair<BandType, const char*>, 19> kBandNames{{
    {BandType::ReportTitle, "ReportTitle"},
    {BandType::ReportSummary, "ReportSummary"},
    {BandType::PageHeader, "PageHeader"},
    {BandType::PageFooter, "PageFooter"},
    {BandType::ColumnHeader, "ColumnHeader"},
    {BandType::ColumnFooter, "ColumnFooter"},
    {BandType::MasterHeader, "MasterHeader"},
    {BandType::MasterData, "MasterData"},
    {BandType::MasterFooter, "MasterFooter"},
    {BandType::DetailHeader, "DetailHeader"},
    {BandType::DetailData, "DetailData"},
    {BandType::DetailFooter, "DetailFooter"},
    {BandType::SubDetailHeader, "SubDetailHeader"},
    {BandType::SubDetailData, "SubDetailData"},
    {BandType::SubDetailFooter, "SubDetailFooter"},
    {BandType::GroupHeader, "GroupHeader"},
    {BandType::GroupFooter, "GroupFooter"},
    {BandType::Overlay, "Overlay"},
    {BandType::Child, "Child"},
}};
} // namespace

QString bandTypeName(BandType type) {
    for (const auto& [t, name] : kBandNames)
        if (t == type)
            return QString::fromLatin1(name);
    // A type without a table entry gives a null string, which bandTypeFromName does not turn back
    // into a type.
    return {};
}

// The whole name must match, in any letter case: "masterdata" gives MasterData, "Master" gives
// nothing.
std::optional<BandType> bandTypeFromName(const QString& name) {
    for (const auto& [t, n] : kBandNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

bool isDataBand(BandType type) {
    return type == BandType::MasterData || type == BandType::DetailData || type == BandType::SubDetailData;
}

// The defaults are part of the file format: a property at its default is normally left out of a
// layout, so a band without a stored Height gets 20 when read. Changing a default therefore
// changes existing layouts.
Band::Band(BandType type) : m_type(type) {
    defineProperty(QStringLiteral("Top"), 0.0, kLength); // position in the designer only
    defineProperty(QStringLiteral("Height"), 20.0, kLength);
    defineProperty(QStringLiteral("DataSet"), QString(), kDataSetName);
    defineProperty(QStringLiteral("MasterFields"), QString());
    defineProperty(QStringLiteral("Condition"), QString(), kExpression);
    defineProperty(QStringLiteral("Stretched"), false);
    defineProperty(QStringLiteral("KeepTogether"), false);
    defineProperty(QStringLiteral("StartNewPage"), false);
    defineProperty(QStringLiteral("ReprintOnNewPage"), false);
    defineProperty(QStringLiteral("PrintOnFirstPage"), true);
    defineProperty(QStringLiteral("Visible"), true);
    defineProperty(QStringLiteral("Child"), QString(), componentOf({QStringLiteral("Band")}));
    defineProperty(QStringLiteral("OnBeforePrint"), QString(), kScript);
}

// A property served by an accessor through look() must be copied here, or the accessor keeps
// returning the initial value in Look.
Band::Look Band::makeLook() const {
    Look look;
    look.height = number(QStringLiteral("Height"));
    look.dataSet = text(QStringLiteral("DataSet"));
    look.condition = text(QStringLiteral("Condition"));
    look.stretched = flag(QStringLiteral("Stretched"));
    look.keepTogether = flag(QStringLiteral("KeepTogether"));
    look.startNewPage = flag(QStringLiteral("StartNewPage"));
    look.visible = flag(QStringLiteral("Visible"));
    look.reprintOnNewPage = flag(QStringLiteral("ReprintOnNewPage"));
    look.childBand = text(QStringLiteral("Child"));
    look.beforePrintScript = text(QStringLiteral("OnBeforePrint"));
    return look;
}

ReportObject* Band::addObject(std::unique_ptr<ReportObject> object) {
    return insertObject(m_objects.size(), std::move(object));
}

ReportObject* Band::insertObject(size_t index, std::unique_ptr<ReportObject> object) {
    return insertOwned(m_objects, index, std::move(object));
}

std::unique_ptr<ReportObject> Band::takeObject(const ReportObject* object) {
    return takeOwned(m_objects, object);
}

// With duplicate names the first object in list order wins. The band stays the owner; the pointer
// holds until the object is taken out or the band is destroyed.
ReportObject* Band::findObject(const QString& name) const {
    for (const auto& object : m_objects)
        if (object->name().compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    return nullptr;
}

} // namespace ordexa::engine
