/*
 * Tests helpers of the shared Tkor instance: closing a path, picking a field from separated text
 * and dividing the page height into lines. PageLineHeight also needs a height source, which has to
 * be set on the instance beforehand.
 */
#include "support/exceptions.h"
#include "support/kor.h"

#include <QTest>

using namespace ordexa;

class TestKor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addBackslash_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Despite the name a slash is added, and only when the path ends in neither a slash nor a
        // backslash.
        QTest::newRow("plain") << QStringLiteral("/tmp/jobs") << QStringLiteral("/tmp/jobs/");
        QTest::newRow("ends in slash") << QStringLiteral("/tmp/jobs/") << QStringLiteral("/tmp/jobs/");
        QTest::newRow("ends in backslash") << QStringLiteral("C:\\Jobs\\") << QStringLiteral("C:\\Jobs\\");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    }

    void addBackslash() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(Tkor::instance().AddBackslash(path), expected);
    }

    void fieldAt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("a;b;;c");
        QTest::newRow("first") << text << 0 << QStringLiteral("a");
        QTest::newRow("second") << text << 1 << QStringLiteral("b");
        QTest::newRow("empty between separators") << text << 2 << QString();
        QTest::newRow("last") << text << 3 << QStringLiteral("c");
        // Counting starts at 0. A field past the end gives an empty string, just as the empty
        // field 2 does, so callers cannot tell the two apart.
        QTest::newRow("beyond the last") << text << 4 << QString();
        QTest::newRow("no separator") << QStringLiteral("whole") << 0 << QStringLiteral("whole");
        QTest::newRow("trailing separator") << QStringLiteral("x;") << 1 << QString();
    }

    void fieldAt() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(Tkor::instance().FieldAt(text, u';', number), expected);
    }

    void pageLineHeight() {
        Tkor& kor = Tkor::instance();
        // The instance is shared and the first check needs the source to be absent, so it is
        // cleared here first.
        kor.setPrintableHeightSource(nullptr);
        QVERIFY_THROWS_EXCEPTION(EPrinter, kor.PageLineHeight(66));
        kor.setPrintableHeightSource([] { return 6814; });
        // 6814 / 66 is 103.2; the fraction is dropped, so 66 lines take 6798 of the 6814 units.
        QCOMPARE(kor.PageLineHeight(66), 103);
        QVERIFY_THROWS_EXCEPTION(EDivByZero, kor.PageLineHeight(0));
        kor.setPrintableHeightSource(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestKor)
#include "test_kor.moc"
