/*
 * Gives layout objects their common geometry, frame and fill, and keeps the registry that creates
 * objects by class name. The constructor defines the properties, makeLook() gathers them into one
 * struct, and drawing works from that struct instead of reading properties by name. Lookups go
 * through a registry that first takes in the standard classes and add-ins, while registration
 * writes to the underlying map directly. Class names match without regard to case.
 */
#include "engine/model/reportobject.h"

#include "engine/objects/engineaddins.h"
#include "engine/objects/standardobjects.h"

#include <QColor>
#include <map>

namespace ordexa::engine {

namespace {
std::map<QString, ObjectClassInfo>& rawRegistry() // by upper-cased class name
{
    static std::map<QString, ObjectClassInfo> registry;
    return registry;
}

// The registry with the standard classes and the add-ins in it, whoever asks first.
std::map<QString, ObjectClassInfo>& classRegistry() {
    // The initialiser runs once, on the first lookup. A registration made during it has to go to
    // rawRegistry(): calling classRegistry() again from inside would re-enter an unfinished static
    // initialisation, which is undefined behaviour.
    static const bool standardRegistered = [] {
        registerStandardObjectClasses();
        registerEngineAddIns();
        return true;
    }();
    (void)standardRegistered;
    return rawRegistry();
}
} // namespace

ReportObject::ReportObject() {
    // The default also fixes the value's type, so 0.0 matters: a plain 0 would make the position
    // an integer despite kLength.
    defineProperty(QStringLiteral("Left"), 0.0, kLength);
    defineProperty(QStringLiteral("Top"), 0.0, kLength);
    defineProperty(QStringLiteral("Width"), 100.0, kLength);
    defineProperty(QStringLiteral("Height"), 20.0, kLength);
    defineProperty(QStringLiteral("Visible"), true);
    defineProperty(QStringLiteral("Stretched"), false);
    defineProperty(QStringLiteral("FrameLeft"), false);
    defineProperty(QStringLiteral("FrameTop"), false);
    defineProperty(QStringLiteral("FrameRight"), false);
    defineProperty(QStringLiteral("FrameBottom"), false);
    defineProperty(QStringLiteral("FrameWidth"), 1.0);
    defineProperty(QStringLiteral("FrameColor"), QColor(Qt::black));
    defineProperty(QStringLiteral("FrameStyle"), QStringLiteral("Solid"),
                   choiceOf({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")}));
    defineProperty(QStringLiteral("FillColor"), QColor(Qt::transparent));
    defineProperty(QStringLiteral("OnBeforePrint"), QString(), kScript);
}

ReportObject::Look ReportObject::makeLook() const {
    Look look;
    look.rect = {number(QStringLiteral("Left")), number(QStringLiteral("Top")),
                 number(QStringLiteral("Width")), number(QStringLiteral("Height"))};
    look.visible = flag(QStringLiteral("Visible"));
    look.stretched = flag(QStringLiteral("Stretched"));
    look.beforePrintScript = text(QStringLiteral("OnBeforePrint"));
    look.fill = property(QStringLiteral("FillColor")).value<QColor>();
    look.pen = framePen(*this);
    look.frameLeft = flag(QStringLiteral("FrameLeft"));
    look.frameTop = flag(QStringLiteral("FrameTop"));
    look.frameRight = flag(QStringLiteral("FrameRight"));
    look.frameBottom = flag(QStringLiteral("FrameBottom"));
    // The default Qt::transparent is a valid colour with alpha 0, so validity alone would not tell
    // an unfilled object from a filled one.
    look.filled = look.fill.isValid() && look.fill.alpha() > 0;
    look.framedOrFilled =
        look.filled || look.frameLeft || look.frameTop || look.frameRight || look.frameBottom;
    return look;
}

std::vector<DisplayItem> ReportObject::drawFrameAndFill(QSizeF size) const {
    std::vector<DisplayItem> items;
    const Look& look = this->look();
    // The fill goes into the list before the frame lines, so that drawing in list order leaves the
    // lines on top.
    if (look.filled) {
        QPainterPath path;
        path.addRect(QRectF(QPointF(0, 0), size));
        items.push_back({PathItem{path, std::nullopt, look.fill}, name()});
    }
    const auto side = [&](bool drawn, QPointF from, QPointF to) {
        if (drawn)
            items.push_back({LineItem{from, to, look.pen}, name()});
    };
    // Coordinates start at the object's own top left corner, and the extent is the size passed in,
    // not look.rect. For 100 by 20 the right side runs from (100, 0) to (100, 20).
    const double w = size.width();
    const double h = size.height();
    side(look.frameLeft, {0, 0}, {0, h});
    side(look.frameTop, {0, 0}, {w, 0});
    side(look.frameRight, {w, 0}, {w, h});
    side(look.frameBottom, {0, h}, {w, h});
    return items;
}

void registerObjectClass(ObjectClassInfo info) {
    // Taken before info is moved from. Registering a name again, in whatever case, replaces the
    // earlier entry.
    const QString key = info.className.toUpper();
    rawRegistry().insert_or_assign(key, std::move(info));
}

const ObjectClassInfo* findObjectClass(const QString& className) {
    const auto it = classRegistry().find(className.toUpper());
    // The pointer refers to the map's own entry and stays valid when other classes are registered
    // later.
    return it == classRegistry().end() ? nullptr : &it->second;
}

QList<ObjectClassInfo> objectClasses() {
    QList<ObjectClassInfo> list;
    for (const auto& [key, info] : classRegistry())
        list << info;
    return list;
}

std::unique_ptr<ReportObject> createObject(const QString& className) {
    const ObjectClassInfo* info = findObjectClass(className);
    if (!info)
        return nullptr;
    auto object = info->create();
    return object;
}

} // namespace ordexa::engine
