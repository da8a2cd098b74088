/*
 * Supplies what a property editor needs besides the values themselves: a description for a
 * property name, the decision whether a component's property is worth showing, and ready-made
 * display formats with a sample of each. The three public functions are independent of each other
 * and change no component. propertyShown() picks a rule by the kind of component, bandUses() for
 * bands and dataObjectUses() for objects placed on dialog pages, and then makes an exception for
 * properties that already hold a value of their own.
 */
#include "design/designercore/propertyguide.h"

#include "engine/expressions/formatdatetime.h"
#include "engine/expressions/formatfloat.h"
#include "engine/model/band.h"
#include "engine/model/reportobject.h"
#include "support/formatsettings.h"

#include <QHash>

namespace ordexa::designer {

using engine::BandType;

// Looks the name up in a table built once, on the first call. The match is exact, including letter
// case, and sub-properties are listed under their full dotted name, such as Font.Size. The
// component is not known here, so a text has to suit every kind that has a property of that name.
QString propertyDescription(const QString& name) {
    static const QHash<QString, const char*> descriptions{
        {QStringLiteral("Name"), "The name expressions and scripts use for it"},
        {QStringLiteral("Left"), "Distance from the left edge of its band (or form)"},
        {QStringLiteral("Top"), "Distance from the top of its band (or form)"},
        {QStringLiteral("Width"), "How wide it is"},
        {QStringLiteral("Height"), "Height; a band grows to hold what is placed in it"},
        {QStringLiteral("Visible"), "Printed (or shown) at all; a script may switch it"},
        {QStringLiteral("Stretched"), "Grows downwards to hold all its text"},
        {QStringLiteral("FrameLeft"), "Line along the left edge"},
        {QStringLiteral("FrameTop"), "Line along the top edge"},
        {QStringLiteral("FrameRight"), "Line along the right edge"},
        {QStringLiteral("FrameBottom"), "Line along the bottom edge"},
        {QStringLiteral("FrameWidth"), "Thickness of the frame lines, in points"},
        {QStringLiteral("FrameColor"), "Colour of the frame lines"},
        {QStringLiteral("FrameStyle"), "Solid, dashed or dotted frame lines"},
        {QStringLiteral("FillColor"), "Background colour (transparent: none)"},
        {QStringLiteral("OnBeforePrint"), "Script run just before it prints"},
        {QStringLiteral("OnClick"), "Script run when the button is clicked"},
        {QStringLiteral("Text"), "What it prints; [expressions] in brackets are filled in"},
        {QStringLiteral("Font.Name"), "Font family (one not installed prints in a replacement)"},
        {QStringLiteral("Font.Size"), "Font size in points"},
        {QStringLiteral("Font.Bold"), "Bold text"},
        {QStringLiteral("Font.Italic"), "Italic text"},
        {QStringLiteral("Font.Underline"), "Underlined text"},
        {QStringLiteral("Font.StrikeOut"), "Struck-out text"},
        {QStringLiteral("Font.Color"), "Colour of the text"},
        {QStringLiteral("Alignment"), "Horizontal place of the text in its box"},
        {QStringLiteral("VAlignment"), "Vertical place of the text in its box"},
        {QStringLiteral("WordWrap"), "Long lines break at word boundaries"},
        {QStringLiteral("LineSpacing"), "Extra space between lines, in points"},
        {QStringLiteral("Padding"), "Space between the frame and the text, in points"},
        {QStringLiteral("DisplayFormat"), "How numbers and dates show: #,##0.00 or dd-mm-yyyy"},
        {QStringLiteral("HideZeros"), "A value of 0 prints nothing"},
        {QStringLiteral("Expression"), "The expression whose value it shows"},
        {QStringLiteral("Picture"), "The picture, kept inside the layout"},
        {QStringLiteral("KeepAspect"), "The picture keeps its proportions"},
        {QStringLiteral("Center"), "The picture sits in the middle of its box"},
        {QStringLiteral("Shape"), "Rectangle, ellipse, triangle, ..."},
        {QStringLiteral("ShapeColor"), "Colour the shape is filled with"},
        {QStringLiteral("Radius"), "Roundness of the corners, in points"},
        {QStringLiteral("ShadowColor"), "Colour of the shadow"},
        {QStringLiteral("ShadowWidth"), "Width of the shadow, in points"},
        {QStringLiteral("Symbology"), "Kind of barcode"},
        {QStringLiteral("ShowText"), "The barcode's text is printed under it"},
        {QStringLiteral("BarColor"), "Colour of the bars"},
        {QStringLiteral("Rotation"), "Turned by 0, 90, 180 or 270 degrees"},
        {QStringLiteral("Checked"), "Ticked"},
        {QStringLiteral("CheckStyle"), "Tick or cross"},
        {QStringLiteral("CheckColor"), "Colour of the tick"},
        {QStringLiteral("ChartType"), "Bars, lines or pie"},
        {QStringLiteral("CategoryField"), "Field whose values label the chart's categories"},
        {QStringLiteral("ValueFields"), "Fields whose values the chart shows"},
        {QStringLiteral("ShowLegend"), "A legend beside the chart"},
        {QStringLiteral("Title"), "Title above the chart"},
        {QStringLiteral("Page"), "The report page printed in its place"},
        {QStringLiteral("Caption"), "Text on the control or the form's title bar"},
        {QStringLiteral("Items"), "The choices, one a line"},
        {QStringLiteral("ModalResult"), "What clicking the button does to the form"},
        {QStringLiteral("Color"), "Colour"},
        {QStringLiteral("DataSet"),
         "The data set whose records the band prints, one band a record (a number: that "
         "many times)"},
        {QStringLiteral("MasterFields"), "Fields that tie each record to its master's current one"},
        {QStringLiteral("Condition"), "Expression whose change starts a new group"},
        {QStringLiteral("KeepTogether"), "A stretched band is not split over two pages"},
        {QStringLiteral("StartNewPage"), "Starts on a new page (or column)"},
        {QStringLiteral("ReprintOnNewPage"), "The group header prints again at the top of a new page"},
        {QStringLiteral("PrintOnFirstPage"), "Also on the first page (under the title)"},
        {QStringLiteral("Child"), "Band printed right after this one"},
        {QStringLiteral("PaperWidth"), "Width of the paper"},
        {QStringLiteral("PaperHeight"), "Height of the paper"},
        {QStringLiteral("Orientation"), "Portrait or landscape"},
        {QStringLiteral("MarginLeft"), "Left margin"},
        {QStringLiteral("MarginTop"), "Top margin"},
        {QStringLiteral("MarginRight"), "Right margin"},
        {QStringLiteral("MarginBottom"), "Bottom margin"},
        {QStringLiteral("Columns"), "Number of columns the data bands fill"},
        {QStringLiteral("ColumnGap"), "Space between the columns"},
        {QStringLiteral("Active"), "Open: its fields show while designing"},
        {QStringLiteral("Database"), "The database object it reads from"},
        {QStringLiteral("DatabaseName"), "How to reach the database (connection string)"},
        {QStringLiteral("Connected"), "Connected while designing"},
        {QStringLiteral("Filter"), "Only the records that match, e.g. Amount > 100"},
        {QStringLiteral("Fields"), "The persistent fields, with lookups"},
        {QStringLiteral("TableName"),
         "The table, or for a file object the job file it always reads (empty: the job's "
         "own)"},
        {QStringLiteral("IndexName"), "Kept for older layouts; no effect"},
        {QStringLiteral("MasterSource"), "The data object this table follows as its detail"},
        {QStringLiteral("DataSource"), "The data object whose fields fill master parameters"},
        {QStringLiteral("SQL"), "The query's SQL, with :parameters"},
        {QStringLiteral("Params"), "Each parameter's type and value"},
        {QStringLiteral("RecordCount"), "Records read (while open)"},
        {QStringLiteral("FieldCount"), "Fields offered (while open)"},
        {QStringLiteral("EOF"), "Past the last record"},
        {QStringLiteral("IsEmpty"), "No records"},
        {QStringLiteral("SQL.Count"), "Number of SQL lines"},
    };
    // A name missing from the table gives a null pointer, which becomes an empty string instead of
    // an error. A new property thus works without a description until one is added above.
    const char* text = descriptions.value(name);
    return text ? QString::fromUtf8(text) : QString();
}

namespace {

// The two band types for which MasterFields is offered; other data bands have a DataSet only.
bool isDetailBand(BandType type) {
    return type == BandType::DetailData || type == BandType::SubDetailData;
}

// Bands the builder places itself rather than in the flow of the page.
bool isPlacedBand(BandType type) {
    return type == BandType::PageFooter || type == BandType::Overlay;
}

// Tells whether a property has a use on this type of band. Names without a rule count as used, so
// a new band property is shown on all bands until a rule here restricts it.
bool bandUses(BandType type, const QString& name) {
    if (name == u"DataSet")
        return engine::isDataBand(type);
    if (name == u"MasterFields")
        return isDetailBand(type);
    if (name == u"Condition" || name == u"ReprintOnNewPage")
        return type == BandType::GroupHeader;
    if (name == u"PrintOnFirstPage")
        return type == BandType::PageHeader;
    // Other bands get their vertical position from the builder, so a Top would mean nothing for
    // them.
    if (name == u"Top")
        return type == BandType::Overlay;
    // A page header is excluded by name because isPlacedBand() does not cover it: it hides
    // StartNewPage like a page footer does, yet keeps Stretched, KeepTogether and Child.
    if (name == u"StartNewPage")
        return !isPlacedBand(type) && type != BandType::PageHeader;
    if (name == u"Stretched" || name == u"KeepTogether" || name == u"Child")
        return !isPlacedBand(type);
    return true;
}

// What the SQL editors keep of a query's diagram is theirs alone: a value typed in (a marker of
// 0) would drop the diagram at the next load. It is still stored.
bool keptByTheSqlEditors(const QString& name) {
    return name == u"BuilderState" || name == u"BuilderStateMarker";
}

// Leaves out the looks and print settings that objects on a dialog page do not use. The prefixes
// cover whole families, so FrameLeft and FrameColor are both hidden, and so is any later property
// whose name begins with Frame or Shadow. Color is not affected, only FillColor.
bool dataObjectUses(const QString& name) {
    return !name.startsWith(u"Frame") && name != u"FillColor" && name != u"Stretched" &&
           !name.startsWith(u"Shadow") && name != u"OnBeforePrint";
}

} // namespace

// Pages, objects of bands and objects of an unknown class match neither branch below, so all their
// properties are shown.
bool propertyShown(const engine::ReportComponent& component,
                   const engine::ReportComponent::PropertyDef& def) {
    bool used = true;
    if (const auto* band = dynamic_cast<const engine::Band*>(&component))
        used = bandUses(band->type(), def.name);
    else if (const engine::ObjectClassInfo* info = engine::findObjectClass(component.className());
             info && info->placement == engine::ObjectPlacement::DialogPage) {
        // Returns at once instead of setting used to false, because the exception at the end would
        // show these properties as soon as they hold a value.
        if (keptByTheSqlEditors(def.name))
            return false;
        used = dataObjectUses(def.name);
    }
    // A property without a use still appears when it can be set and differs from its default, so
    // that a value stored in the layout can be seen and reset. A page footer whose Child names a
    // band shows Child; once that is back at its default, the property disappears from the list.
    // Read-only properties get no such exception.
    return used || (!def.readOnly && component.property(def.name) != def.defaultValue);
}

// Builds the list anew on each call, numbers first and then dates, so it follows the format
// settings in force at that moment. Each preset pairs the format with what it makes of a fixed
// sample value.
QList<FormatPreset> displayFormatPresets() {
    // The settings' short date written the way display formats write dates (m for months, n for
    // minutes).
    QString date = formatSettings().shortDateFormat;
    // Works on a copy, so the settings keep their own notation. The search is case-sensitive and
    // leaves the day and year letters alone: dd-MM-yyyy becomes dd-mm-yyyy and d/M/yyyy becomes
    // d/m/yyyy.
    date.replace(QStringLiteral("MM"), QStringLiteral("mm"))
        .replace(QStringLiteral("M"), QStringLiteral("m"));
    // The last format has three sections separated by semicolons, for positive, negative and zero
    // values, so a zero shows as a dash.
    const QStringList numbers{QStringLiteral("#,##0.00"), QStringLiteral("0.00"), QStringLiteral("#,##0"),
                              QStringLiteral("€ #,##0.00"), QStringLiteral("€ #,##0.00;€ -#,##0.00;-")};
    // The third format adds the time to the user's own short date. Minutes are written nn, since
    // mm already means the month.
    const QStringList dates{date, QStringLiteral("d mmmm yyyy"), date + QStringLiteral(" hh:nn"),
                            QStringLiteral("hh:nn")};
    QList<FormatPreset> presets;
    // 1234.5 is large enough to show the thousands separator and has a single decimal, so 0.00
    // visibly adds a zero. Being positive, it shows only the first section of a format that has
    // several.
    for (const QString& format : numbers)
        presets << FormatPreset{format, engine::formatFloat(format, 1234.5)};
    // A fixed moment keeps the samples the same from day to day. Day 7 and month 3 show whether a
    // format adds leading zeros (07-03-2024 against 7-3-2024), and 14:30 shows the 24-hour clock,
    // with minutes that cannot be mistaken for the month.
    const QDateTime moment(QDate(2024, 3, 7), QTime(14, 30));
    for (const QString& format : dates)
        presets << FormatPreset{format, engine::formatDateTime(format, moment)};
    return presets;
}

} // namespace ordexa::designer
