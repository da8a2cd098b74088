#include "../../runtime/dataobjects/databasefixture.h"
#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/querybuildersession.h"
#include "design/querybuilder/querysqledit.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"

#include <QRegularExpression>
#include <QTest>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::querybuilder;

// The query builder's work on a real database (SQLite, with the fixture's tables and view).
class TestQueryBuilderSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_connection;

private Q_SLOTS:
    void initTestCase() {
        m_connection = "Provider=SQLite;Data Source=" + m_dir.filePath("k.db");
        dbfixture::fill(m_connection);
        SqlConnection connection;
        connection.open(m_connection);
        connection.execute("CREATE TABLE Adressen (klant_id INTEGER, straat VARCHAR(40))");
        connection.execute("CREATE INDEX adressen_klant ON Adressen (klant_id)");
        connection.execute("CREATE TABLE [Order Details] (nummer INTEGER)");
    }

    void connectListsTablesAndViewsSorted() {
        QueryBuilderSession session;
        session.design().setSql("SELECT * FROM klanten");
        int entries = 0;
        session.connect(m_connection, [&] { ++entries; });
        QCOMPARE(session.tableNames(),
                 QStringList({"Adressen", "gentenaars", "klanten", "Order Details", "orders"}));
        QCOMPARE(entries, 5);
        QCOMPARE(session.design().tableCount(), 0); // connecting clears the design
    }

    void connectFailureIsADatabaseError() {
        QueryBuilderSession session;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, session.connect("Provider=Nothing;Data Source=x"));
    }

    void fieldQueryNamesTheTable() {
        QCOMPARE(QueryBuilderSession::fieldQuery("dbo.klanten"),
                 QString("SELECT * FROM dbo.klanten WHERE 0 = 1"));
        QueryBuilderSession session;
        session.connect(m_connection);
        QCOMPARE(session.fieldsOf("gentenaars"), QStringList({"naam"}));
        // A name that cannot stand plainly in the statement is quoted for the database.
        QCOMPARE(session.fieldsOf("Order Details"), QStringList({"nummer"}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, session.fieldsOf("bestaat_niet"));
    }

    void dropPlacesTheBox_data() {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<bool>("moved");
        QTest::newRow("inside") << QPoint(300, 120) << true;
        QTest::newRow("on the left edge") << QPoint(0, 120) << false;
        QTest::newRow("on the top edge") << QPoint(300, 0) << false;
        QTest::newRow("double click: no position") << QPoint() << false;
    }
    void dropPlacesTheBox() {
        QFETCH(QPoint, drop);
        QFETCH(bool, moved);
        QueryBuilderSession session;
        session.connect(m_connection);
        session.dropTable("orders");
        const int index = session.dropTable("klanten", drop);
        QCOMPARE(index, 1);
        QCOMPARE(session.design().tableFields(index), QStringList({"id", "naam", "plaats"}));
        const QPoint placed = session.design().tableGeometry(index).topLeft();
        QCOMPARE(placed == drop, moved);
        QVERIFY(moved || placed.y() == 16);
    }

    void tablesOfParsedSqlGetTheirFields() {
        QueryBuilderSession session;
        session.connect(m_connection);
        QVERIFY(session.design().setSql("SELECT * FROM klanten k INNER JOIN weg w ON k.id = w.id"));
        QCOMPARE(session.design().tableFields(0), QStringList({"id", "naam", "plaats"}));
        QVERIFY(session.design().tableFields(1).isEmpty()); // no such table: a box without fields
    }

    void runShowsRowsOrRefuses() {
        QueryBuilderSession session;
        session.connect(m_connection);
        QCOMPARE(session.run("SELECT naam FROM klanten WHERE plaats = :plaats"),
                 QueryBuilderSession::RunResult::HasParameters);
        QVERIFY(!session.isQueryOpen());
        QCOMPARE(session.run("SELECT naam FROM weg"), QueryBuilderSession::RunResult::Failed);
        QVERIFY(session.lastError().contains("weg"));
        QVERIFY(!session.isQueryOpen());
        QCOMPARE(session.run("SELECT naam FROM gentenaars ORDER BY naam"),
                 QueryBuilderSession::RunResult::Ran);
        QCOMPARE(session.rows().recordCount(), 2);
        QCOMPARE(session.rows().fieldByName("naam").asString(), QString("Claes"));
        session.closeQuery();
        session.refresh();
        QCOMPARE(session.rows().recordCount(), 2);
        session.clearDesign();
        QVERIFY(!session.isQueryOpen());
    }

    // A run the person waiting gives up on fails with its message; the next one connects again.
    void cancelledRunFailsAndTheNextRuns() {
        QueryBuilderSession session;
        session.connect(m_connection);
        dbfixture::GivingUpWaiter waiter;
        {
            const SqlWaitScope waiting(waiter);
            QCOMPARE(session.run(dbfixture::kEndless), QueryBuilderSession::RunResult::Failed);
        }
        QVERIFY(waiter.gaveUp);
        QCOMPARE(session.lastError(), QString("The statement failed: cancelled"));
        QVERIFY(!session.isQueryOpen());
        QCOMPARE(session.run("SELECT naam FROM klanten"), QueryBuilderSession::RunResult::Ran);
        QCOMPARE(session.rows().recordCount(), 3);
        QCOMPARE(session.fieldsOf("orders"), QStringList({"klant_id", "nummer"}));
    }

    void editStepsOnAQueryObject() {
        engine::Report report;
        auto* page = report.addPage(std::make_unique<engine::ReportPage>(engine::ReportPage::Kind::Dialog));
        auto* query = static_cast<TfrKVNQuery*>(page->addObject(std::make_unique<TfrKVNQuery>()));
        query->setName("ADOQuery1");
        query->setProperty("SQL", "SELECT naam FROM klanten k\nWHERE plaats = 'Gent'");
        QVERIFY(!queryConnectionString(report, *query));
        query->setProperty("Database", "Database1");
        QVERIFY(!queryConnectionString(report, *query)); // named, but not there
        auto* database = static_cast<TfrKVNDatabase*>(page->addObject(std::make_unique<TfrKVNDatabase>()));
        database->setName("Database1");
        database->setProperty("DatabaseName", m_connection);
        QCOMPARE(queryConnectionString(report, *query), m_connection);

        // Without a builder state the builder starts from the SQL.
        QueryBuilderSession builder;
        builder.connect(m_connection);
        builder.design().setSql(query->sql());
        QCOMPARE(builder.design().tableCount(), 1);
        builder.design().setTableGeometry(0, QRect(40, 30, 150, 100));
        storeEditedSql(*query, builder, "SELECT naam FROM klanten");
        const QStringList lines = query->builderState().split("\r\n");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "SQL=SELECT naam\x01"
                           "FROM klanten k\x01"
                           "WHERE plaats = 'Gent'");
        QCOMPARE(lines[1], QString("TABLE_0=klanten,40,30,100,150"));
        QCOMPARE(query->sql(), QString("SELECT naam FROM klanten"));

        // The next edit shows the diagram as it was left, the text as it was stored.
        QueryBuilderSession next;
        next.connect(m_connection);
        next.restoreBuilderState(query->builderState());
        QCOMPARE(next.design().sql(), builderStateSql(query->builderState()));
        QCOMPARE(next.design().tableGeometry(0), QRect(40, 30, 150, 100));

        QVERIFY(builderAccepts("SELECT * FROM klanten"));
        QVERIFY(!builderAccepts("SELECT * FROM klanten WHERE id = :id"));
        QVERIFY(!builderAccepts("SELECT '10:30' FROM klanten")); // any ":" at all
    }
};

QTEST_MAIN(TestQueryBuilderSession)
#include "test_querybuildersession.moc"
