/*
 * Registers the four data object classes with the report engine and supplies their pictures as SVG
 * text. One set of shapes serves both sizes: kvnPicture picks the shape and the size from the
 * requested name, and svg wraps the shape in a document of that size. The constructor asks for the
 * small palette pictures by name and passes a factory for each class.
 */
#include "runtime/dataobjects/kvncomponents.h"

#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnfile.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/kvntable.h"

namespace ordexa::dataobjects {

namespace {

// The shape holds only the inner SVG elements; colour, line width and size come from svg.
struct Picture {
    const char16_t* name; // the object picture; the palette picture adds "CONTROL"
    const char16_t* shape;
};

// Drawn on a 16 by 16 grid.
constexpr Picture kPictures[] = {
    {u"FR_ADODB",
     u"<ellipse cx='8' cy='4' rx='6' ry='2.5'/><path d='M2 4v8c0 1.4 2.7 2.5 6 2.5s6-1.1 6-2.5V4'/>"},
    {u"FR_ADOTABLE",
     u"<rect x='1.5' y='2.5' width='13' height='11'/><path d='M1.5 6h13M1.5 9.5h13M6 2.5v11'/>"},
    {u"FR_ADOFILE", u"<path d='M3 1.5h7l3 3v10H3z'/><path d='M5 7h6M5 9.5h6M5 12h6'/>"},
    {u"FR_ADOQUERY",
     u"<rect x='1.5' y='2.5' width='13' height='11'/><path d='M6 6.5a2 2 0 1 1 2 2v1.5M8 11.5v.5'/>"},
};

// The viewBox stays 16 by 16 whatever the size, so at 32 every unit of a shape covers two pixels.
// The first arg fills both %1 markers, width and height; the second puts the shape in place of %2.
QString svg(const char16_t* shape, int size) {
    return QStringLiteral(
               "<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%1' viewBox='0 0 16 16' "
               "fill='none' stroke='#205080' stroke-width='1'>%2</svg>")
        .arg(size)
        .arg(QString::fromUtf16(shape));
}

// Instantiated once for each class, this gives the engine a plain function that creates an object
// and hands over its ownership.
template <typename T> std::unique_ptr<engine::ReportObject> make() {
    return std::make_unique<T>();
}

} // namespace

// "FR_ADODB" gives the 32 pixel picture and "FR_ADODBCONTROL" the same shape at 16. Names must
// match in full, apart from case.
QString kvnPicture(const QString& name) {
    for (const Picture& picture : kPictures) {
        const QString objectName = QString::fromUtf16(picture.name);
        if (name.compare(objectName, Qt::CaseInsensitive) == 0)
            return svg(picture.shape, 32);
        if (name.compare(objectName + QStringLiteral("CONTROL"), Qt::CaseInsensitive) == 0)
            return svg(picture.shape, 16);
    }
    return {};
}

// The class names must equal what className() returns for the created object, as TfrKVNDatabase
// does. All four classes are placed on dialog pages only.
TfrKVNComponents::TfrKVNComponents() {
    engine::registerObjectClass({QStringLiteral("TfrKVNDatabase"), QStringLiteral("Database"),
                                 kvnPicture(QStringLiteral("FR_ADODBCONTROL")),
                                 QStringLiteral("Insert database"), make<TfrKVNDatabase>,
                                 engine::ObjectPlacement::DialogPage});
    engine::registerObjectClass({QStringLiteral("TfrKVNTable"), QStringLiteral("ADOTable"),
                                 kvnPicture(QStringLiteral("FR_ADOTABLECONTROL")),
                                 QStringLiteral("Insert table"), make<TfrKVNTable>,
                                 engine::ObjectPlacement::DialogPage});
    engine::registerObjectClass({QStringLiteral("TfrKVNFile"), QStringLiteral("ADOFileTable"),
                                 kvnPicture(QStringLiteral("FR_ADOFILECONTROL")),
                                 QStringLiteral("Insert table"), make<TfrKVNFile>,
                                 engine::ObjectPlacement::DialogPage});
    engine::registerObjectClass({QStringLiteral("TfrKVNQuery"), QStringLiteral("ADOQuery"),
                                 kvnPicture(QStringLiteral("FR_ADOQUERYCONTROL")),
                                 QStringLiteral("Insert query"), make<TfrKVNQuery>,
                                 engine::ObjectPlacement::DialogPage});
}

} // namespace ordexa::dataobjects
