#include "design/designercore/designgeometry.h"

#include <QTest>

using namespace ordexa::designer;

Q_DECLARE_METATYPE(Handle)
Q_DECLARE_METATYPE(Alignment)

// The arithmetic of moving, resizing and aligning objects on the grid.
class TestDesignGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void snapping() {
        QCOMPARE(snapped(7.4, 5), 5.0);
        QCOMPARE(snapped(7.6, 5), 10.0);
        QCOMPARE(snapped(-2.6, 5), -5.0);
        QCOMPARE(snapped(7.4, 0), 7.4); // grid off
        // A 2 mm grid gives positions with two decimals at most.
        const double grid = 2 * 72 / 25.4;
        QCOMPARE(moved(QRectF(0, 0, 10, 10), QPointF(5.9, 0), grid).left(), 5.67);
    }

    void resizing_data() {
        QTest::addColumn<Handle>("handle");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("grid");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("right edge") << Handle::Right << QPointF(12, 99) << 0.0 << QRectF(10, 10, 52, 20);
        QTest::newRow("bottom edge snapped")
            << Handle::Bottom << QPointF(0, 7) << 5.0 << QRectF(10, 10, 40, 25);
        QTest::newRow("top left") << Handle::TopLeft << QPointF(-5, -5) << 0.0 << QRectF(5, 5, 45, 25);
        QTest::newRow("left past right turns over")
            << Handle::Left << QPointF(50, 0) << 0.0 << QRectF(50, 10, 10, 20);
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
        QTest::newRow("rights") << Alignment::Rights << QRectF(30, 50, 20, 10);
        QTest::newRow("centres") << Alignment::HorizontalCenters << QRectF(20, 50, 20, 10);
        QTest::newRow("tops") << Alignment::Tops << QRectF(60, 10, 20, 10);
        QTest::newRow("bottoms") << Alignment::Bottoms << QRectF(60, 20, 20, 10);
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
};

QTEST_GUILESS_MAIN(TestDesignGeometry)
#include "test_designgeometry.moc"
