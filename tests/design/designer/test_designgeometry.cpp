/*
 * Checks the geometry the designer uses for objects on a page: plain rectangle arithmetic first,
 * then the canvas layout and the mouse and keyboard gestures built on it. The rectangle tests run
 * from data tables against one fixed starting rectangle. The canvas tests build a small page, lay
 * it out at a given zoom, and compare canvas pixels with points inside a band. The gesture
 * functions under test only return rectangles and holders, so the page stays as built throughout.
 */
#include "design/designercore/canvasgestures.h"
#include "design/designercore/designgeometry.h"
#include "engine/objects/standardobjects.h"

#include <QTest>

using namespace ordexa::designer;
using namespace ordexa::engine;

namespace {

// A page with a 50-point title holding a memo and a line, and a 20-point data band holding a memo.
struct Page {
    // The report owns the page and everything on it; the raw pointers below only borrow, so they
    // hold as long as this struct lives.
    Report report;
    ReportPage* page;
    Band* title;
    Band* data;
    ReportObject* heading;
    ReportObject* rule;
    ReportObject* field;

    Page() {
        page = report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Report));
        title = page->addBand(std::make_unique<Band>(BandType::ReportTitle));
        title->setProperty("Height", 50.0);
        data = page->addBand(std::make_unique<Band>(BandType::MasterData));
        heading = add(title, "Heading", {10, 5, 100, 20});
        rule = add(title, "Rule", {0, 40, 200, 0});
        field = add(data, "Field", {10, 2, 60, 15});
    }
    // The rectangle is relative to the band's top left corner, in points. Ownership passes to the
    // band, and the returned pointer is what the tests compare with.
    ReportObject* add(Band* band, const QString& name, const QRectF& rect) {
        auto object = createObject(name == "Rule" ? "Line" : "Memo");
        object->setName(name);
        object->setProperty("Left", rect.left());
        object->setProperty("Top", rect.top());
        object->setProperty("Width", rect.width());
        object->setProperty("Height", rect.height());
        return band->addObject(std::move(object));
    }
};

} // namespace

// Test data columns carry their values by metatype, so both enums are declared as one. The macro
// has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(Handle)
Q_DECLARE_METATYPE(Alignment)

// The arithmetic of moving, resizing and aligning objects on the grid.
class TestDesignGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A value goes to the nearest multiple of the grid, also below zero: 7.4 / 5 is 1.48 and gives
    // one step, -2.6 / 5 is -0.52 and gives minus one step. A grid of 0 leaves the value as it is.
    void snapping() {
        QCOMPARE(snapped(7.4, 5), 5.0);
        QCOMPARE(snapped(7.6, 5), 10.0);
        QCOMPARE(snapped(-2.6, 5), -5.0);
        QCOMPARE(snapped(7.4, 0), 7.4); // grid off
        // A 2 mm grid gives positions with two decimals at most.
        const double grid = 2 * 72 / 25.4;
        // 5.9 is nearest to one step of about 5.6693, which is then rounded to 5.67.
        QCOMPARE(moved(QRectF(0, 0, 10, 10), QPointF(5.9, 0), grid).left(), 5.67);
    }

    // All rows start from (10, 10, 40, 20), so the edges lie at 10 and 50 across and 10 and 30
    // down. A side handle uses one part of the delta only: the 99 in the first row has no effect.
    void resizing_data() {
        QTest::addColumn<Handle>("handle");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("grid");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("right edge") << Handle::Right << QPointF(12, 99) << 0.0 << QRectF(10, 10, 52, 20);
        // The bottom edge would go from 30 to 37; the grid brings it to 35, so the height becomes
        // 25.
        QTest::newRow("bottom edge snapped")
            << Handle::Bottom << QPointF(0, 7) << 5.0 << QRectF(10, 10, 40, 25);
        QTest::newRow("top left") << Handle::TopLeft << QPointF(-5, -5) << 0.0 << QRectF(5, 5, 45, 25);
        // The left edge goes to 60, past the right edge at 50. The result is turned over to run
        // from 50 to 60, so a width never comes out negative.
        QTest::newRow("left past right turns over")
            << Handle::Left << QPointF(50, 0) << 0.0 << QRectF(50, 10, 10, 20);
        // The top lands exactly on the bottom edge at 30. Height 0 is a valid result, since a
        // horizontal line has just that.
        QTest::newRow("top to a zero height line")
            << Handle::Top << QPointF(0, 20) << 0.0 << QRectF(10, 30, 40, 0);
    }

    void resizing() {
        QFETCH(Handle, handle);
        QFETCH(QPointF, delta);
        QFETCH(double, grid);
        QFETCH(QRectF, expected);
        QCOMPARE(resized(QRectF(10, 10, 40, 20), handle, delta, grid), expected);
    }

    // Corner handles lie on the corners, side handles halfway along their side: the right one at y
    // = 10 + 20 / 2 = 20.
    void handlesSitOnTheRectangle() {
        const QRectF r(10, 10, 40, 20);
        QCOMPARE(handlePoint(r, Handle::TopLeft), QPointF(10, 10));
        QCOMPARE(handlePoint(r, Handle::Right), QPointF(50, 20));
        QCOMPARE(handlePoint(r, Handle::Bottom), QPointF(30, 30));
        QCOMPARE(allHandles().size(), 8);
    }

    void aligning_data() {
        QTest::addColumn<Alignment>("alignment");
        QTest::addColumn<QRectF>("second");
        // The first rectangle is the reference: (10, 10, 40, 20); the second starts at (60, 50, 20, 10).
        QTest::newRow("lefts") << Alignment::Lefts << QRectF(10, 50, 20, 10);
        // Moving keeps the second rectangle's own size: its right edge goes to 50, so its left is
        // 50 - 20 = 30.
        QTest::newRow("rights") << Alignment::Rights << QRectF(30, 50, 20, 10);
        QTest::newRow("centres") << Alignment::HorizontalCenters << QRectF(20, 50, 20, 10);
        QTest::newRow("tops") << Alignment::Tops << QRectF(60, 10, 20, 10);
        QTest::newRow("bottoms") << Alignment::Bottoms << QRectF(60, 20, 20, 10);
        // The reference's middle is at y = 20, so a height of 10 starts at 15.
        QTest::newRow("middles") << Alignment::VerticalCenters << QRectF(60, 15, 20, 10);
        QTest::newRow("same width") << Alignment::SameWidth << QRectF(60, 50, 40, 10);
        QTest::newRow("same height") << Alignment::SameHeight << QRectF(60, 50, 20, 20);
        QTest::newRow("same size") << Alignment::SameSize << QRectF(60, 50, 40, 20);
    }

    void aligning() {
        QFETCH(Alignment, alignment);
        QFETCH(QRectF, second);
        const QList<QRectF> result = aligned({QRectF(10, 10, 40, 20), QRectF(60, 50, 20, 10)}, alignment);
        QCOMPARE(result.front(), QRectF(10, 10, 40, 20));
        QCOMPARE(result.back(), second);
    }

    // Where the parts of a page lie on the canvas, and what the mouse finds there.
    void canvasLayout() {
        Page p;
        const CanvasLayout layout(*p.page, 2);
        QCOMPARE(layout.strips().size(), 2);
        const auto& title = layout.strips()[0];
        const auto& data = layout.strips()[1];
        // Page distances scale with the zoom of 2, while kMargin and kGap are added as they are.
        QCOMPARE(title.caption.top(), CanvasLayout::kMargin + 28.35 * 2);
        QCOMPARE(title.body.height(), 100.0);
        QCOMPARE(data.caption.top(), title.body.bottom() + CanvasLayout::kGap);
        // The field's (10, 2, 60, 15) in points is doubled and then shifted to its band's body.
        QCOMPARE(layout.objectRect(*p.field), QRectF(data.body.left() + 20, data.body.top() + 4, 120, 30));
        QCOMPARE(layout.objectAt(layout.objectRect(*p.field).center()), p.field);
        // A line has no area: it is found within grip.
        QCOMPARE(layout.objectAt(layout.objectRect(*p.rule).center() + QPointF(0, 3)), p.rule);
        QCOMPARE(layout.objectAt(data.body.bottomRight() - QPointF(2, 2)), nullptr);
        // The edge is also found 2 pixels outside the body, which leaves room to grab it. The
        // result is compared by address, so it points into the layout's own strips.
        QCOMPARE(layout.bottomEdgeAt(QPointF(data.body.center().x(), data.body.bottom() + 2)), &data);
        // A band's caption counts as part of that band, which lets a drop on it work.
        QCOMPARE(layout.bodyAt(data.caption.center()), &data);
        QCOMPARE(layout.pointsIn(data, data.body.topLeft() + QPointF(20, 10)), QPointF(10, 5));
    }

    void gestures() {
        Page p;
        const CanvasLayout layout(*p.page, 1);
        // Dragged onto the next band's caption: into that band, at its top.
        const QRectF onCanvas = layout.objectRect(*p.heading);
        // Moves the heading's top to the middle of the data band's caption, above the body. Its
        // top would be negative there and is held at 0.
        const QPointF down(0, layout.strips()[1].caption.center().y() - onCanvas.top());
        const auto moved = draggedPlacements(layout, {p.heading}, down, 0);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].holder.band, p.data);
        QCOMPARE(moved[0].rect, QRectF(10, 0, 100, 20));
        // Objects of two bands each stay in their own and move by the anchor's step.
        const auto both = draggedPlacements(layout, {p.field, p.heading}, QPointF(12, 0), 5);
        QCOMPARE(both[0].holder.band, p.data);
        // The step comes from snapping 10 + 12 = 22 to 20, so both objects move by 10.
        QCOMPARE(both[0].rect.left(), 20.0);
        QCOMPARE(both[1].holder.band, p.title);
        QCOMPARE(both[1].rect.left(), 20.0);

        const auto& data = layout.strips()[1];
        const QPointF at = data.body.topLeft() + QPointF(31, 4);
        // A drag of one pixel counts as a click and gives the default size. The start (31, 4)
        // snaps to (30, 0).
        QCOMPARE(insertionRect(layout, data, at, at + QPointF(1, 1), QSizeF(100, 20), 10),
                 QRectF(30, 0, 100, 20));
        // A real drag snaps both ends: (89, 16) becomes (90, 20), which leaves 60 by 20.
        QCOMPARE(insertionRect(layout, data, at, at + QPointF(58, 12), QSizeF(100, 20), 10),
                 QRectF(30, 0, 60, 20));

        // The selection ends at the middle of the line, so touching is enough; an object need not
        // lie inside completely.
        QCOMPARE(
            objectsTouching(layout, QRectF(layout.paper().topLeft(), layout.objectRect(*p.rule).center())),
            QList<ReportObject*>({p.heading, p.rule}));
        // The order is heading, rule, field, and it wraps at both ends. The flag goes backwards,
        // and starting from the page gives the first object.
        QCOMPARE(cycledObject(*p.page, p.field, false), p.heading);
        QCOMPARE(cycledObject(*p.page, p.heading, true), p.field);
        QCOMPARE(cycledObject(*p.page, p.page, false), p.heading);

        // With the flag set, the step changes the size instead of the position: the height goes
        // from 15 to 12 and the top stays at 2.
        const auto stepped = steppedPlacements(p.report, {p.field}, QPointF(0, -3), true);
        QCOMPARE(stepped[0].rect, QRectF(10, 2, 60, 12));
    }
};

// The tests only calculate, so an application without a GUI will do.
QTEST_GUILESS_MAIN(TestDesignGeometry)
#include "test_designgeometry.moc"
