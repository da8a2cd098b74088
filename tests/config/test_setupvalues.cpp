/*
 * Checks how loadSetupValues turns stored texts into typed settings and how databaseTimeoutsOf
 * derives whole seconds from them. The tests write through RegistryStore below the Lumexa key and
 * load the values back by that program name. The temporary configuration directory is shared by
 * all tests and not emptied in between, so the test of the defaults reads the name "Empty", under
 * which nothing is written.
 */
#include "config/registrystore.h"
#include "config/setupvalues.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

class TestSetupValues : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

    static void store(const QString& section, const QString& name, const QString& value) {
        RegistryStore().writeString(QStringLiteral("\\SOFTWARE\\Korvane\\Lumexa\\") + section, name, value);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void emptyStoreGivesTheDefaults() {
        const SetupValues v = loadSetupValues(QStringLiteral("Empty"));
        QVERIFY(v.toonFoutmeldingen);
        QVERIFY(v.kvtIsOem && v.kvcIsOem);
        QCOMPARE(v.picaSize, 11.0);
        // With no duplex text stored there is no choice to point at, which -1 stands for.
        QCOMPARE(v.duplexIndex, -1);
        QVERIFY(v.importPath.isEmpty() && v.printers[3].isEmpty());
        QCOMPARE(databaseTimeoutsOf(v).connectSeconds, 10);
        QCOMPARE(databaseTimeoutsOf(v).statementSeconds, 60);
    }

    void storedValuesUnderTheirNames() {
        store("Setup", "ImportPath_TEXT", "/jobs");
        store("KVX", "UseDefaultPrinter_CHECKED", "1");
        // Lower case here and "KVX" around it: both spellings must reach the same section.
        store("kvx", "LayoutPath_TEXT", "/layouts");
        // Stored names count from 1 and the array from 0, so Printer3 is expected in printers[2].
        store("KVX", "Printer3_TEXT", "Laser");
        store("KVC", "OEM_CHECKED", "0");
        // A decimal comma must be read as well: "12,5" becomes 12.5.
        store("Text", "PicaSize_VALUE", "12,5");
        // No index is stored. It follows from the position of Duplex_TEXT among the items, here
        // ITEMS_2 and so 2.
        store("KVT", "Duplex_ITEMS_0", "Enkelzijdig");
        store("KVT", "Duplex_ITEMS_1", "Dubbelzijdig  Verticaal");
        store("KVT", "Duplex_ITEMS_2", "Dubbelzijdig  Horizontaal");
        store("KVT", "Duplex_TEXT", "Dubbelzijdig  Horizontaal");
        store("Mail", "Host_TEXT", "smtp.example.org:587");
        const SetupValues v = loadSetupValues(QStringLiteral("Lumexa"));
        QCOMPARE(v.importPath, QStringLiteral("/jobs"));
        QVERIFY(v.useDefaultPrinter);
        QCOMPARE(v.layoutPath, QStringLiteral("/layouts"));
        QCOMPARE(v.printers[2], QStringLiteral("Laser"));
        QVERIFY(!v.kvcIsOem);
        QCOMPARE(v.duplexIndex, 2);
        QCOMPARE(v.picaSize, 12.5);
        QCOMPARE(v.mailHost, QStringLiteral("smtp.example.org:587"));
    }

    // The database waits whole seconds: a part of one counts as one, 0 (or less) is no limit.
    void databaseTimeoutsInWholeSeconds_data() {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("connectSeconds");
        QTest::addColumn<int>("statementSeconds");
        QTest::newRow("whole") << "3"
                               << "90" << 3 << 90;
        // Parts are rounded up, with either decimal sign: "0,2" gives 1 and "1.5" gives 2.
        QTest::newRow("parts") << "0,2"
                               << "1.5" << 1 << 2;
        QTest::newRow("no limit") << "0"
                                  << "-1" << 0 << 0;
    }
    void databaseTimeoutsInWholeSeconds() {
        QFETCH(QString, connect);
        QFETCH(QString, statement);
        // Each row overwrites both values, so the rows do not depend on their order.
        store("Database", "ConnectTimeout_VALUE", connect);
        store("Database", "StatementTimeout_VALUE", statement);
        const DatabaseTimeouts timeouts = databaseTimeoutsOf(loadSetupValues(QStringLiteral("Lumexa")));
        QTEST(timeouts.connectSeconds, "connectSeconds");
        QTEST(timeouts.statementSeconds, "statementSeconds");
    }
};

QTEST_GUILESS_MAIN(TestSetupValues)
#include "test_setupvalues.moc"
