/*
 * Turns a name into an icon, drawing it from SVG text when there is any. designerIcon looks the
 * name up in the command table, then among the engine's object classes, and falls back to a plain
 * box. Table entries hold bare shapes, which svg wraps into a complete document with the shared
 * colours, and render paints SVG text at several sizes. Finished icons stay in a cache for the
 * life of the program.
 */
#include "design/designer/designericons.h"

#include "engine/model/reportobject.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace ordexa::designer {

namespace {

// One table entry. The shapes are only the inner elements of an SVG, without a root or colours,
// and rely on the classes a and f that svg defines. Both pointers refer to string literals, so
// nothing has to be freed.
struct Picture {
    const char16_t* name;
    const char16_t* shapes; // on a 16 by 16 grid
};

// Blue strokes for objects and outlines, the accent for what a command acts on.
constexpr Picture kCommands[] = {
    {u"new", u"<path d='M3.5 1.5h6l3 3v10h-9z'/><path d='M9.5 1.5v3h3'/>"},
    {u"open", u"<path d='M1.5 3.5h4l1.5 1.5h6.5v8h-12z'/><path d='M1.5 7.5h12' class='a'/>"},
    {u"save", u"<path d='M2.5 2.5h9l2 2v9h-11z'/><rect x='5' y='2.5' width='5' height='3.5'/><rect x='4.5' "
              u"y='9' width='7' height='4.5' class='a'/>"},
    {u"preview", u"<path d='M3.5 1.5h9v13h-9z'/><circle cx='8' cy='8' r='2.5' class='a'/><path d='M10 10l2.5 "
                 u"2.5' class='a'/>"},
    {u"undo", u"<path d='M5 3.5L2 6.5l3 3'/><path d='M2.5 6.5h7a4 4 0 0 1 0 8h-3'/>"},
    {u"redo", u"<path d='M11 3.5l3 3-3 3'/><path d='M13.5 6.5h-7a4 4 0 0 0 0 8h3'/>"},
    {u"cut", u"<circle cx='4.5' cy='12' r='2'/><circle cx='11.5' cy='12' r='2'/><path d='M6 10.5l6-9M10 "
             u"10.5l-6-9'/>"},
    {u"copy", u"<rect x='5.5' y='5.5' width='8' height='9'/><path d='M10.5 5.5v-3h-8v9h3'/>"},
    {u"paste", u"<path d='M5.5 2.5h-3v12h11v-12h-3'/><rect x='5.5' y='1.5' width='5' height='2.5'/><path "
               u"d='M5 8h6M5 11h4' class='a'/>"},
    {u"delete", u"<path d='M3.5 4.5h9M6 4.5v-2h4v2M4.5 4.5l1 10h5l1-10'/>"},
    {u"select", u"<path d='M4 2v11l3-3 2 4.5 1.5-.7-2-4.3h4z'/>"},
    {u"band",
     u"<rect x='1.5' y='2.5' width='13' height='3' class='a'/><rect x='1.5' y='5.5' width='13' height='8'/>"},
    {u"page-add", u"<path d='M2.5 1.5h6l3 3v10h-9z'/><path d='M12.5 9v6M9.5 12h6' class='a'/>"},
    {u"dialog-add", u"<rect x='1.5' y='2.5' width='11' height='9'/><path d='M1.5 4.5h11'/><path d='M12.5 "
                    u"9v6M9.5 12h6' class='a'/>"},
    {u"front",
     u"<rect x='1.5' y='1.5' width='8' height='8'/><rect x='6.5' y='6.5' width='8' height='8' class='f'/>"},
    {u"back",
     u"<rect x='6.5' y='6.5' width='8' height='8'/><rect x='1.5' y='1.5' width='8' height='8' class='f'/>"},
    {u"align-left", u"<path d='M2.5 1v14' class='a'/><rect x='3.5' y='3.5' width='9' height='3'/><rect "
                    u"x='3.5' y='9.5' width='5' height='3'/>"},
    {u"align-center", u"<path d='M8 1v14' class='a'/><rect x='3.5' y='3.5' width='9' height='3'/><rect "
                      u"x='5.5' y='9.5' width='5' height='3'/>"},
    {u"align-right", u"<path d='M13.5 1v14' class='a'/><rect x='3.5' y='3.5' width='9' height='3'/><rect "
                     u"x='7.5' y='9.5' width='5' height='3'/>"},
    {u"align-top", u"<path d='M1 2.5h14' class='a'/><rect x='3.5' y='3.5' width='3' height='9'/><rect "
                   u"x='9.5' y='3.5' width='3' height='5'/>"},
    {u"align-middle", u"<path d='M1 8h14' class='a'/><rect x='3.5' y='3.5' width='3' height='9'/><rect "
                      u"x='9.5' y='5.5' width='3' height='5'/>"},
    {u"align-bottom", u"<path d='M1 13.5h14' class='a'/><rect x='3.5' y='3.5' width='3' height='9'/><rect "
                      u"x='9.5' y='7.5' width='3' height='5'/>"},
    {u"distribute-horizontally",
     u"<path d='M1.5 1v14M14.5 1v14' class='a'/><rect x='3.5' y='4.5' width='2' "
     u"height='7'/><rect x='7' y='4.5' width='2' height='7'/><rect x='10.5' y='4.5' "
     u"width='2' height='7'/>"},
    {u"distribute-vertically",
     u"<path d='M1 1.5h14M1 14.5h14' class='a'/><rect x='4.5' y='3.5' width='7' "
     u"height='2'/><rect x='4.5' y='7' width='7' height='2'/><rect x='4.5' y='10.5' "
     u"width='7' height='2'/>"},
    {u"same-width", u"<rect x='2.5' y='2.5' width='11' height='4'/><rect x='2.5' y='9.5' width='11' "
                    u"height='4'/><path d='M1 8h14' class='a'/>"},
    {u"same-height", u"<rect x='2.5' y='2.5' width='4' height='11'/><rect x='9.5' y='2.5' width='4' "
                     u"height='11'/><path d='M8 1v14' class='a'/>"},
    {u"same-size",
     u"<rect x='1.5' y='1.5' width='6' height='6'/><rect x='8.5' y='8.5' width='6' height='6' class='f'/>"},
    {u"zoom-in",
     u"<circle cx='6.5' cy='6.5' r='4.5'/><path d='M10 10l4.5 4.5M4.5 6.5h4M6.5 4.5v4' class='a'/>"},
    {u"zoom-out", u"<circle cx='6.5' cy='6.5' r='4.5'/><path d='M10 10l4.5 4.5M4.5 6.5h4' class='a'/>"},
    {u"grid", u"<path d='M1.5 5.5h13M1.5 10.5h13M5.5 1.5v13M10.5 1.5v13'/><rect x='1.5' y='1.5' width='13' "
              u"height='13'/>"},
    {u"page-setup",
     u"<path d='M2.5 1.5h8l3 3v10h-11z'/><path d='M4.5 4.5h4M4.5 12.5h7M4.5 4.5v8M11.5 6.5v6' class='a'/>"},
};

// Wraps shapes in a root whose view box is 16 by 16, so their coordinates scale to whatever size
// is painted. Elements without a class get a blue outline and no fill; class a changes the stroke
// to the accent colour and class f adds a pale fill. Strokes are one unit wide, which is why most
// coordinates end in .5: a vertical line at 2.5 covers 2 to 3, exactly one pixel column at size
// 16.
QString svg(const QString& shapes) {
    return QStringLiteral(
               "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 16 16'>"
               "<style>*{fill:none;stroke:#2d4f73;stroke-width:1;stroke-linejoin:round}"
               ".a{stroke:#d0772b}.f{fill:#dce8f6}</style>%1</svg>")
        .arg(shapes);
}

// Paints the SVG once for each size instead of letting the icon scale one bitmap. From the 16-unit
// grid the factors are 1, 1.5, 2 and 3, and QIcon picks the best match for the size a widget asks
// for.
QIcon render(const QByteArray& svgText) {
    QSvgRenderer renderer(svgText);
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, so it must be cleared before the shapes are drawn
        // over it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The command table is asked before the object registry, so a command's picture wins if an object
// class has the same name.
QIcon designerIcon(const QString& name) {
    // The cache has no lock and the icons are built from pixmaps, so this belongs to the GUI
    // thread.
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QString text;
    for (const Picture& picture : kCommands)
        if (name == QStringView(picture.name))
            text = svg(QString::fromUtf16(picture.shapes));
    // Class pictures are used as they come, without svg around them, so SVG text from the registry
    // must be a complete document with its own colours.
    if (text.isEmpty())
        if (const engine::ObjectClassInfo* info = engine::findObjectClass(name))
            text = info->paletteIcon;
    if (text.isEmpty())
        text = svg(QStringLiteral("<rect x='2.5' y='2.5' width='11' height='11'/>"));
    // An add-in may name a picture file or resource instead of giving SVG text.
    const QIcon icon = text.trimmed().startsWith(u'<') ? render(text.toUtf8()) : QIcon(text);
    // The fallback box is cached as well, so object classes have to be registered before their
    // icon is first asked for.
    cache.insert(name, icon);
    return icon;
}

} // namespace ordexa::designer
