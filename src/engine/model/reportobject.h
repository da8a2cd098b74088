#pragma once

#include "engine/model/reportcomponent.h"
#include "engine/output/displaylist.h"

#include <QRectF>
#include <QVarLengthArray>
#include <functional>
#include <memory>

namespace ordexa::engine {

class RenderContext;
class Report;

// What an object produced for one print of its band, in the object's own coordinates.
// Most objects print one item (a memo of one line) and at most one break point: both stay inside,
// and a band's print allocates nothing for them.
struct PreparedContent {
    QVarLengthArray<DisplayItem, 1> items;
    double height = 0;                      // the height the contents need
    QVarLengthArray<double, 1> breakPoints; // ascending y values where the contents may be split across pages
};

// An object placed on a band: memo, line, shape, picture, sub-report, or an add-in's kind.
// Geometry in points relative to the band's top left. Frame and fill are common to all objects
// and drawn by the band around the object's final size.
class ReportObject : public ReportComponent {
public:
    ReportObject();

    QRectF rect() const { return look().rect; }
    bool visible() const { return look().visible; }
    // Grows downwards with its contents.
    bool stretched() const { return look().stretched; }
    // Read for every print of the object: referred to, not copied.
    const QString& beforePrintScript() const { return look().beforePrintScript; }

    // Evaluates the object's contents for the current record.
    virtual PreparedContent prepare(RenderContext& context) const = 0;
    // Frame lines and fill of the object at the given size, in object coordinates. Most objects
    // have neither, and every slice of every print asks.
    std::vector<DisplayItem> frameAndFill(QSizeF size) const {
        return look().framedOrFilled ? drawFrameAndFill(size) : std::vector<DisplayItem>();
    }

    // Expressions the object evaluates (for finding aggregates and TOTALPAGES).
    virtual QStringList memoTexts() const { return {}; }

    // A value the object needs while it prints that no property of its own holds as an
    // expression (a query's parameter): what it is called, its expression, and what it lacks
    // when it has no value to print with (empty: nothing).
    struct Input {
        QString name;
        QString expression;
        QString missing;
    };
    // What the layout check judges besides the properties.
    virtual QList<Input> inputs() const { return {}; }

    // The whole layout has been read and every object exists: objects that name others (data
    // objects linked by name) resolve those names here.
    virtual void finishLoading(Report& report) { (void)report; }
    // The object is taken out of the layout (the designer deleted it): whatever it registered
    // with the report goes.
    virtual void leavingReport(Report& report) { (void)report; }
    // PrepareReport is starting (`context` answers expressions for the run) or, with nullptr,
    // has ended. Must not throw when `context` is nullptr.
    virtual void preparing(Report& report, RenderContext* context) {
        (void)report;
        (void)context;
    }

private:
    // What every object's properties say of its place, frame and fill.
    struct Look {
        QRectF rect;
        bool visible = true;
        bool stretched = false;
        QString beforePrintScript;
        QColor fill;
        PenSpec pen;
        bool frameLeft = false;
        bool frameTop = false;
        bool frameRight = false;
        bool frameBottom = false;
        bool filled = false;         // a fill that shows
        bool framedOrFilled = false; // that, or any side drawn
    };
    // Inline: the builder asks for it many times per record, and it is nearly always kept.
    const Look& look() const {
        return m_look.get(propertyVersion(), [this] { return makeLook(); });
    }
    Look makeLook() const;
    std::vector<DisplayItem> drawFrameAndFill(QSizeF size) const;

    PropertyDerived<Look> m_look;
};

// Where objects of a kind live: on the bands of report pages, or on dialog pages (the dialog
// controls and the data objects).
enum class ObjectPlacement { Band, DialogPage };

// The kinds of object a layout may hold; add-ins register theirs the same way.
struct ObjectClassInfo {
    QString className;
    QString baseName;    // names of new objects: base name + number ("Memo1")
    QString paletteIcon; // resource path or SVG text of the designer's palette picture
    QString hint;
    std::function<std::unique_ptr<ReportObject>()> create;
    ObjectPlacement placement = ObjectPlacement::Band;
};

void registerObjectClass(ObjectClassInfo info);
const ObjectClassInfo* findObjectClass(const QString& className);
QList<ObjectClassInfo> objectClasses();
std::unique_ptr<ReportObject> createObject(const QString& className); // nullptr for an unknown class

} // namespace ordexa::engine
