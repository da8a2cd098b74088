/*
 * Walks the report from the top down and streams it as XML: variables first, then each page with
 * its bands, the objects inside those bands, and last the objects placed directly on the page.
 * Values go through the layout file's own text conversion, so no units are changed here. Each
 * level writes its attributes before its children, because QXmlStreamWriter accepts attributes
 * only right after a start element.
 */
#include "runtime/dataobjects/formexport.h"

#include "engine/model/layoutfile.h"
#include "engine/model/report.h"
#include "runtime/dataobjects/formattributes.h"

#include <QXmlStreamWriter>

namespace ordexa::dataobjects {

namespace {

constexpr int kFormVersion = 1;

// Writes the named properties of a component as attributes, as the layout file writes them.
void writeProperties(QXmlStreamWriter& xml, const engine::ReportComponent& component,
                     std::initializer_list<const char16_t*> names) {
    // The attributes come out in the order of the list, so the order at the call is the order in
    // the XML.
    for (const char16_t* name : names) {
        const QString property = QString::fromUtf16(name);
        xml.writeAttribute(property, engine::layoutfile::valueText(component.property(property)));
    }
}

void writeObject(QXmlStreamWriter& xml, const engine::ReportObject& object) {
    xml.writeStartElement(object.className());
    xml.writeAttribute(QStringLiteral("Name"), object.name());
    writeProperties(xml, object, {u"Left", u"Top", u"Width", u"Height"});
    // Written only for hidden objects; a reader has to take a missing Visible as true.
    if (!object.visible())
        xml.writeAttribute(QStringLiteral("Visible"), QStringLiteral("false"));
    if (object.className() == u"Memo")
        writeProperties(xml, object,
                        {u"Font.Name", u"Font.Size", u"Font.Bold", u"Font.Italic", u"Font.Underline",
                         u"Alignment", u"Text"});
    // Objects that implement FormExportable add their own attributes here. This must stay ahead of
    // the end element, while the start element still takes attributes.
    if (const auto* exportable = dynamic_cast<const FormExportable*>(&object))
        for (const auto& [name, value] : exportable->formAttributes())
            xml.writeAttribute(name, value);
    xml.writeEndElement();
}

void writePage(QXmlStreamWriter& xml, const engine::ReportPage& page) {
    const bool isReport = page.kind() == engine::ReportPage::Kind::Report;
    xml.writeStartElement(isReport ? QStringLiteral("ReportPage") : QStringLiteral("DialogPage"));
    xml.writeAttribute(QStringLiteral("Name"), page.name());
    // A report page is described by its paper, margins and columns, a dialog page by its caption
    // and window size.
    if (isReport)
        writeProperties(xml, page,
                        {u"PaperWidth", u"PaperHeight", u"Orientation", u"MarginLeft", u"MarginTop",
                         u"MarginRight", u"MarginBottom", u"Columns"});
    else
        writeProperties(xml, page, {u"Caption", u"Width", u"Height"});
    for (const auto& band : page.bands()) {
        xml.writeStartElement(engine::bandTypeName(band->type()));
        xml.writeAttribute(QStringLiteral("Name"), band->name());
        writeProperties(xml, *band, {u"Height"});
        // DataSet and Condition appear only on the kinds of band that use them, so their absence
        // says nothing about other bands.
        if (engine::isDataBand(band->type()))
            writeProperties(xml, *band, {u"DataSet"});
        if (band->type() == engine::BandType::GroupHeader)
            writeProperties(xml, *band, {u"Condition"});
        for (const auto& object : band->objects())
            writeObject(xml, *object);
        xml.writeEndElement();
    }
    // Objects that belong to the page and to no band, written as siblings of the band elements.
    for (const auto& object : page.objects())
        writeObject(xml, *object);
    xml.writeEndElement();
}

} // namespace

QByteArray exportForm(const engine::Report& report) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Report"));
    xml.writeAttribute(QStringLiteral("Version"), QString::number(kFormVersion));
    xml.writeAttribute(QStringLiteral("Title"), report.Title());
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
