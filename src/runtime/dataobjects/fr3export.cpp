/*
 * Streams the report as XML under version-3 element names, converting the layout's points on the
 * way: places and sizes become pixels, paper and margins become millimetres. exportFr3 writes the
 * variables and hands each page to writePage, which places the bands one below another and passes
 * their objects, then the page's own, to writeObject. Two name tables translate band types and
 * object classes; they differ in how they treat an entry that is not listed.
 */
#include "runtime/dataobjects/fr3export.h"

#include "engine/model/report.h"
#include "runtime/dataobjects/fr3attributes.h"

#include <QXmlStreamWriter>
#include <map>

namespace ordexa::dataobjects {

namespace {

using engine::BandType;

// Points are 1/72 inch and screen pixels 1/96 inch, so 72 points become 96 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// An inch is 25.4 mm, so paper 595 points wide is written as about 209.9.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// Ten significant digits, with no trailing zeros: 10 points in pixels give "13.33333333", 72
// points give "96". QString::number ignores the locale, so the decimal sign is always a dot.
QString number(double value) {
    return QString::number(value, 'g', 10);
}

// Reads the property in points. A value that does not convert to a number counts as 0.
QString pixels(const engine::ReportComponent& component, const QString& property) {
    return number(component.property(property).toDouble() * kPixelsPerPoint);
}

// Headers and footers of the master, detail and subdetail levels share TfrxHeader and TfrxFooter,
// so their level shows only in the data bands around them; this makes the order of bands in the
// output matter.
QString bandElement(BandType type) {
    static const std::map<BandType, QString> names{
        {BandType::ReportTitle, QStringLiteral("TfrxReportTitle")},
        {BandType::ReportSummary, QStringLiteral("TfrxReportSummary")},
        {BandType::PageHeader, QStringLiteral("TfrxPageHeader")},
        {BandType::PageFooter, QStringLiteral("TfrxPageFooter")},
        {BandType::ColumnHeader, QStringLiteral("TfrxColumnHeader")},
        {BandType::ColumnFooter, QStringLiteral("TfrxColumnFooter")},
        {BandType::MasterHeader, QStringLiteral("TfrxHeader")},
        {BandType::MasterData, QStringLiteral("TfrxMasterData")},
        {BandType::MasterFooter, QStringLiteral("TfrxFooter")},
        {BandType::DetailHeader, QStringLiteral("TfrxHeader")},
        {BandType::DetailData, QStringLiteral("TfrxDetailData")},
        {BandType::DetailFooter, QStringLiteral("TfrxFooter")},
        {BandType::SubDetailHeader, QStringLiteral("TfrxHeader")},
        {BandType::SubDetailData, QStringLiteral("TfrxSubdetailData")},
        {BandType::SubDetailFooter, QStringLiteral("TfrxFooter")},
        {BandType::GroupHeader, QStringLiteral("TfrxGroupHeader")},
        {BandType::GroupFooter, QStringLiteral("TfrxGroupFooter")},
        {BandType::Overlay, QStringLiteral("TfrxOverlay")},
        {BandType::Child, QStringLiteral("TfrxChild")},
    };
    // at() throws std::out_of_range for a type without an entry, which ends the whole export. A
    // new band type therefore needs a row above.
    return names.at(type);
}

// Both the table and the file object become TfrxADOTable. A class that is not listed is no error,
// unlike a band type: it gets the prefix "Tfrx" before its own class name.
QString objectElement(const QString& className) {
    static const std::map<QString, QString> names{
        {QStringLiteral("Memo"), QStringLiteral("TfrxMemoView")},
        {QStringLiteral("Line"), QStringLiteral("TfrxLineView")},
        {QStringLiteral("Shape"), QStringLiteral("TfrxShapeView")},
        {QStringLiteral("Picture"), QStringLiteral("TfrxPictureView")},
        {QStringLiteral("SubReport"), QStringLiteral("TfrxSubreport")},
        {QStringLiteral("TfrKVNDatabase"), QStringLiteral("TfrxADODatabase")},
        {QStringLiteral("TfrKVNTable"), QStringLiteral("TfrxADOTable")},
        {QStringLiteral("TfrKVNFile"), QStringLiteral("TfrxADOTable")},
        {QStringLiteral("TfrKVNQuery"), QStringLiteral("TfrxADOQuery")},
    };
    const auto it = names.find(className);
    return it == names.end() ? QStringLiteral("Tfrx") + className : it->second;
}

void writeObject(QXmlStreamWriter& xml, const engine::ReportObject& object) {
    xml.writeStartElement(objectElement(object.className()));
    xml.writeAttribute(QStringLiteral("Name"), object.name());
    for (const char16_t* geometry : {u"Left", u"Top", u"Width", u"Height"})
        xml.writeAttribute(QString::fromUtf16(geometry), pixels(object, QString::fromUtf16(geometry)));
    if (!object.visible())
        xml.writeAttribute(QStringLiteral("Visible"), QStringLiteral("False"));
    if (object.className() == u"Memo") {
        xml.writeAttribute(QStringLiteral("Font.Name"),
                           object.property(QStringLiteral("Font.Name")).toString());
        // The height is negative, which in Windows font terms means the height of the characters
        // without the internal leading. A 10 point font gives -13.33333333.
        xml.writeAttribute(
            QStringLiteral("Font.Height"),
            number(-object.property(QStringLiteral("Font.Size")).toDouble() * kPixelsPerPoint));
        // One bit for each style: bold 1, italic 2, underline 4. Bold and underlined text is
        // written as 5.
        const int style = (object.property(QStringLiteral("Font.Bold")).toBool() ? 1 : 0) |
                          (object.property(QStringLiteral("Font.Italic")).toBool() ? 2 : 0) |
                          (object.property(QStringLiteral("Font.Underline")).toBool() ? 4 : 0);
        xml.writeAttribute(QStringLiteral("Font.Style"), QString::number(style));
        // The property's text is appended to "ha", so an Alignment of "Left" comes out as
        // "haLeft".
        xml.writeAttribute(QStringLiteral("HAlign"),
                           QStringLiteral("ha") + object.property(QStringLiteral("Alignment")).toString());
        xml.writeAttribute(QStringLiteral("Text"), object.property(QStringLiteral("Text")).toString());
    }
    // Objects that implement Fr3Exportable add their own attributes after the common ones; for
    // others the element ends with what was written above.
    if (const auto* exportable = dynamic_cast<const Fr3Exportable*>(&object))
        for (const auto& [name, value] : exportable->fr3Attributes())
            xml.writeAttribute(name, value);
    xml.writeEndElement();
}

void writePage(QXmlStreamWriter& xml, const engine::ReportPage& page) {
    const bool isReport = page.kind() == engine::ReportPage::Kind::Report;
    xml.writeStartElement(isReport ? QStringLiteral("TfrxReportPage") : QStringLiteral("TfrxDialogPage"));
    xml.writeAttribute(QStringLiteral("Name"), page.name());
    // Only report pages carry paper, margins and columns; a dialog page is written with its name
    // alone.
    if (isReport) {
        const QSizeF paper = page.paperSize();
        const QMarginsF margins = page.margins();
        xml.writeAttribute(QStringLiteral("PaperWidth"), number(paper.width() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("PaperHeight"), number(paper.height() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("LeftMargin"), number(margins.left() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("TopMargin"), number(margins.top() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("RightMargin"), number(margins.right() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("BottomMargin"), number(margins.bottom() * kMillimetresPerPoint));
        xml.writeAttribute(QStringLiteral("Columns"), QString::number(page.columns()));
    }
    // The running top edge of the next band, in points; it starts again at 0 for every page.
    double top = 0;
    for (const auto& band : page.bands()) {
        // Bands have no width of their own here: each spans the paper between the left and right
        // margins. Paper of 595 points with margins of 28 leaves 539 points, written as
        // 718.6666667 pixels.
        const double bandWidth = page.paperSize().width() - page.margins().left() - page.margins().right();
        xml.writeStartElement(bandElement(band->type()));
        xml.writeAttribute(QStringLiteral("Name"), band->name());
        xml.writeAttribute(QStringLiteral("Top"), number(top * kPixelsPerPoint));
        xml.writeAttribute(QStringLiteral("Width"), number(bandWidth * kPixelsPerPoint));
        xml.writeAttribute(QStringLiteral("Height"), number(band->height() * kPixelsPerPoint));
        if (engine::isDataBand(band->type()))
            xml.writeAttribute(QStringLiteral("DataSetName"), band->dataSet());
        if (band->type() == BandType::GroupHeader)
            xml.writeAttribute(QStringLiteral("Condition"), band->condition());
        // Leaves a gap of 20 points between bands. After a first band 100 points high the next one
        // starts at 120 points, written as Top 160. It has to follow the Top attribute above, or
        // each band would be moved down by its own height.
        top += band->height() + 20;
        for (const auto& object : band->objects())
            writeObject(xml, *object);
        xml.writeEndElement();
    }
    // Objects without a band follow the bands, directly under the page element.
    for (const auto& object : page.objects())
        writeObject(xml, *object);
    xml.writeEndElement();
}

} // namespace

// The result is complete only after the end calls below, which close the root element and the
// document; the bytes are returned after them.
QByteArray exportFr3(const engine::Report& report) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TfrxReport"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("3"));
    xml.writeAttribute(QStringLiteral("ReportOptions.Name"), report.Title());
    for (const auto& variable : report.dictionary().variables()) {
        xml.writeStartElement(QStringLiteral("Variable"));
        xml.writeAttribute(QStringLiteral("Name"), variable.name);
        xml.writeAttribute(QStringLiteral("Value"), variable.expression);
        xml.writeEndElement();
    }
    for (const auto& page : report.pages())
        writePage(xml, *page);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace ordexa::dataobjects
