/*
 * Builds the SVG text of a palette icon from a constant table that pairs a class name with the
 * shapes to draw. A lookup scans the table and puts the matching row's shapes into one common svg
 * element, from which they inherit stroke, line width and the absence of a fill. No state changes
 * between calls.
 */
#include "engine/objects/palettepictures.h"

namespace ordexa::engine {

namespace {

// Both pointers refer to zero-terminated literals; QString::fromUtf16 gets no length and relies on
// that zero.
struct Picture {
    const char16_t* className;
    const char16_t* shapes; // drawn on a 16 by 16 grid
};

constexpr Picture kPictures[] = {
    {u"Memo", u"<rect x='1.5' y='2.5' width='13' height='11'/><path d='M4 6h8M4 8.5h8M4 11h5'/>"},
    {u"Line", u"<path d='M2.5 13.5l11-11'/>"},
    {u"Shape", u"<rect x='1.5' y='2.5' width='8' height='7'/><circle cx='10.5' cy='10.5' r='4'/>"},
    {u"Picture", u"<rect x='1.5' y='2.5' width='13' height='11'/><path d='M2 12l4-4 3 3 2-2 3 3'/>"
                 u"<circle cx='11' cy='6' r='1.3'/>"},
    {u"SubReport",
     u"<rect x='1.5' y='1.5' width='13' height='13'/><rect x='4.5' y='5.5' width='7' height='6'/>"
     u"<path d='M4.5 3.5h7'/>"},
    {u"BarCode", u"<path d='M2 3v10M4 3v10M5.5 3v10M8 3v10M10 3v10M11.5 3v10M14 3v10'/>"},
    {u"RichText", u"<path d='M2.5 3h7M6 3v10M9 8h5M9 10.5h5M9 13h3.5'/>"},
    {u"CheckBox", u"<rect x='2.5' y='2.5' width='11' height='11'/><path d='M4.5 8l2.5 3 4.5-6'/>"},
    {u"RoundRect", u"<path d='M4 14.5h8.5a2 2 0 0 0 2-2V6' stroke-opacity='0.45'/>"
                   u"<rect x='1.5' y='2.5' width='11' height='10' rx='3'/>"},
    {u"Chart", u"<path d='M1.5 14.5h13M3.5 14V9h2v5M7 14V4h2v10M10.5 14V7h2v7'/>"},
    {u"OLE", u"<path d='M8.5 2.5h-7v11h11v-5'/><path d='M5 10l9-8.5M10 1.5h4v4'/>"},
    {u"LabelControl", u"<path d='M3 13l3.5-10L10 13M4.3 9.5h4.4M11.5 13h3'/>"},
    {u"EditControl", u"<rect x='1.5' y='4.5' width='13' height='7'/><path d='M4 6.5v3'/>"},
    {u"CheckBoxControl",
     u"<rect x='1.5' y='4.5' width='6' height='6'/><path d='M2.5 7.5l1.5 2 2.5-4M9.5 7.5h5'/>"},
    {u"ComboBoxControl",
     u"<rect x='1.5' y='4.5' width='13' height='7'/><path d='M10.5 4.5v7M11.5 7l1 1.2 1-1.2'/>"},
    {u"ButtonControl", u"<rect x='1.5' y='4' width='13' height='8' rx='2'/><path d='M5 8h6'/>"},
};

} // namespace

// The comparison is exact and case-sensitive: "Memo" finds its row, "memo" gets the empty string.
QString palettePicture(const QString& className) {
    for (const Picture& picture : kPictures)
        if (className == QStringView(picture.className))
            return QStringLiteral(
                       "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' "
                       "viewBox='0 0 16 16' fill='none' stroke='#2d4f73' stroke-width='1'>%1</svg>")
                .arg(QString::fromUtf16(picture.shapes));
    return {};
}

} // namespace ordexa::engine
