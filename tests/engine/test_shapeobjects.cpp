/*
 * Checks the paths that check boxes and rounded rectangles put on a prepared page. Each case
 * places one object in a fresh report, sets its properties, prepares the report and then looks at
 * the number, order and bounds of the items named "Object1". The expected coordinates include a
 * page margin of 20 on the left and at the top.
 */
#include "engine/objects/checkboxobject.h"
#include "engine/objects/roundrectobject.h"
#include "objectfixture.h"

#include <QTest>

using namespace fixture;

class TestShapeObjects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkBoxFollowsItsExpression_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("checked");
        QTest::newRow("true") << "1 < 2" << true;
        QTest::newRow("false") << "1 > 2" << false;
        // The inner quotes make the value a text. The texts '0', 'n', 'False' and the empty text
        // leave the box unchecked, while '1' checks it.
        QTest::newRow("text one") << "'1'" << true;
        QTest::newRow("text zero") << "'0'" << false;
        QTest::newRow("text N") << "'n'" << false;
        QTest::newRow("text False") << "'False'" << false;
        QTest::newRow("empty text") << "''" << false;
        QTest::newRow("number") << "3" << true;
        QTest::newRow("no expression") << "" << false;
    }

    void checkBoxFollowsItsExpression() {
        QFETCH(QString, expression);
        QFETCH(bool, checked);
        for (const char* style : {"Cross", "Check"}) {
            Report report;
            auto* box = titleObject<CheckBoxObject>(report, QRectF(0, 0, 20, 12));
            box->setProperty("Expression", expression);
            box->setProperty("CheckStyle", QString(style));
            report.PrepareReport();
            const auto items = itemsOf(report.prepared().pages[0], "Object1");
            // The first item is the box itself; a second one, the mark, exists only when the box
            // is checked.
            QCOMPARE(items.size(), size_t(checked ? 2 : 1));
            // The box is square, centred in the object.
            const QRectF square = std::get<PathItem>(items.front()->element).path.boundingRect();
            // The side is the smaller object dimension, 12. Centring leaves (20 - 12) / 2 = 4 on
            // the left, so x = 20 + 4 and y = 20.
            QCOMPARE(square, QRectF(24, 20, 12, 12));
            if (checked)
                QVERIFY(square.contains(std::get<PathItem>(items.back()->element).path.boundingRect()));
        }
    }

    void roundRectangleWithShadow() {
        Report report;
        auto* shape = titleObject<RoundRectObject>(report, QRectF(0, 0, 100, 50));
        shape->setProperty("ShadowWidth", 4.0);
        shape->setProperty("Color", QColor(Qt::yellow));
        report.PrepareReport();
        const auto items = itemsOf(report.prepared().pages[0], "Object1");
        QCOMPARE(items.size(), size_t(2));
        // The shadow comes first in the list and the body second.
        const auto& shadow = std::get<PathItem>(items[0]->element);
        const auto& body = std::get<PathItem>(items[1]->element);
        // Both shapes give up the shadow width and measure 96 by 46. The shadow lies 4 further
        // right and down, so it ends at (120, 70), the corner of the 100 by 50 object.
        QCOMPARE(shadow.path.boundingRect(), QRectF(24, 24, 96, 46));
        QCOMPARE(body.path.boundingRect(), QRectF(20, 20, 96, 46));
        QCOMPARE(*body.fill, QColor(Qt::yellow));
        QVERIFY(body.pen.has_value());
        // Without a shadow only the body is left after preparing the same report again.
        shape->setProperty("ShadowWidth", 0.0);
        report.PrepareReport();
        QCOMPARE(itemsOf(report.prepared().pages[0], "Object1").size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestShapeObjects)
#include "test_shapeobjects.moc"
