#include "engine/objects/standardobjects.h"

#include <QTest>

using namespace ordexa::engine;

namespace {

// Defines what a memo defines, then a property of its own and another default for one of the
// memo's.
class WideMemo : public MemoObject {
public:
    WideMemo() {
        defineProperty(QStringLiteral("Caption"), QStringLiteral("Breed"));
        defineProperty(QStringLiteral("Width"), 300.0, kLength);
    }
    QString className() const override { return QStringLiteral("WideMemo"); }
};

// Another kind on the same base with a property of the same name as WideMemo's, but another
// type, default and access.
class NumberedMemo : public MemoObject {
public:
    NumberedMemo() { defineProperty(QStringLiteral("Caption"), 7, true); }
    QString className() const override { return QStringLiteral("NumberedMemo"); }
};

} // namespace

// Components of a class share their property definitions; their values stay their own.
class TestReportComponent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void componentsOfAClassShareDefinitionsButNotValues() {
        MemoObject first;
        MemoObject second;
        QCOMPARE(&first.propertyDefs(), &second.propertyDefs());
        first.setProperty("Font.Size", 14.0);
        second.setProperty(QString("font.size"), 9.0); // a name built at run time, in another case
        QCOMPARE(first.property(QStringLiteral("Font.Size")).toDouble(), 14.0);
        QCOMPARE(second.property(QStringLiteral("Font.Size")).toDouble(), 9.0);
        QCOMPARE(MemoObject().property("FONT.SIZE").toDouble(), 10.0);
        QVERIFY(first.isDefault("Text"));
        QVERIFY(!first.isDefault("Font.Size"));
    }

    void eachClassKeepsItsOwnDefinitions() {
        const WideMemo wide;
        const MemoObject memo;
        const NumberedMemo numbered;
        // A redefinition keeps the property's place and takes the new default.
        QCOMPARE(wide.propertyDefs().size(), memo.propertyDefs().size() + 1);
        QCOMPARE(wide.property("Width").toDouble(), 300.0);
        QCOMPARE(memo.property("Width").toDouble(), 100.0);
        QCOMPARE(wide.property("Text").toString(), QString());
        // The same name in two classes: each its own type, default and access.
        QCOMPARE(wide.property("Caption").toString(), QStringLiteral("Breed"));
        QVERIFY(!wide.propertyDef("Caption")->readOnly);
        QCOMPARE(numbered.property("Caption").typeId(), QMetaType::Int);
        QCOMPARE(numbered.property("Caption").toInt(), 7);
        QVERIFY(numbered.propertyDef("Caption")->readOnly);
        QCOMPARE(numbered.property("Width").toDouble(), 100.0);
        QVERIFY(!memo.hasProperty("Caption"));
    }
};

QTEST_GUILESS_MAIN(TestReportComponent)
#include "test_reportcomponent.moc"
