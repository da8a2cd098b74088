/*
 * Runs the query builder's session against real databases and compares the rows that come back, so
 * a wrongly quoted or folded name shows up as a failed statement or a different result. A session
 * is connected first, which sets the dialect of its design; tables are then dropped or SQL is
 * parsed into the design, the design writes SQL, and the session runs it. initTestCase fills the
 * databases before any rows are made, and rows for a server that is absent are skipped with the
 * reason kept in m_missing. The last two tests carry the builder's state through a query object
 * and a saved layout.
 */
#include "../../runtime/dataobjects/databasefixture.h"
#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/querybuildersession.h"
#include "design/querybuilder/querysqledit.h"
#include "design/querybuilder/sqlgenerator.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::querybuilder;

namespace {

// Beside the fixture's tables, names that only stand quoted: a blank in one, mixed case in the
// other (on PostgreSQL, "Shippers" is no shippers).
const char* const kQuotedTables[] = {
    "DROP TABLE IF EXISTS \"Order Details\"",
    "DROP TABLE IF EXISTS \"Shippers\"",
    "CREATE TABLE \"Order Details\" (nummer INTEGER, aantal INTEGER)",
    "CREATE TABLE \"Shippers\" (id INTEGER, \"Naam\" VARCHAR(40), \"Land\" VARCHAR(40))",
    "INSERT INTO \"Order Details\" VALUES (101, 2)",
    "INSERT INTO \"Order Details\" VALUES (101, 3)",
    "INSERT INTO \"Order Details\" VALUES (301, 1)",
    "INSERT INTO \"Shippers\" VALUES (1, 'Snel', 'BE')",
    "INSERT INTO \"Shippers\" VALUES (2, 'Traag', 'NL')",
    "INSERT INTO \"Shippers\" VALUES (3, 'Vlot', 'BE')",
};

// Can be run again on a database that already has these tables, because the drops come first. That
// matters on the server, where the database remains from one run to the next.
void fillQuotedTables(const QString& connectionString) {
    // The fixture's own tables go in first; the quoted ones are added through a connection of
    // their own.
    dbfixture::fill(connectionString);
    SqlConnection connection;
    connection.open(connectionString);
    for (const char* statement : kQuotedTables)
        connection.execute(QString::fromLatin1(statement));
}

// The rows of a result as text, its field names first.
QStringList resultLines(const data::MemoryDataset& rows) {
    // One column gives lines such as "Naam", "Snel", "Vlot"; two columns give "klant_id|totaal",
    // "1|5". A result without rows still has its header line, so the field names are compared too.
    QStringList names;
    for (int i = 0; i < rows.fieldCount(); ++i)
        names << rows.fieldDef(i).name;
    QStringList lines{names.join('|')};
    for (int record = 0; record < rows.recordCount(); ++record) {
        QStringList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.valueAt(record, i).toString();
        lines << values.join('|');
    }
    return lines;
}

} // namespace

// The query builder's work on real databases: SQLite with the fixture's tables and view, and
// for the dialects the same file through ODBC and the private PostgreSQL server, directly and
// through ODBC.
class TestQueryBuilderSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase; the other tests connect with it directly or by way of databases().
    QString m_connection;
    const TfrKVNComponents m_dataObjects;
    QString m_postgres;     // empty without a server
    QString m_postgresOdbc; // empty without the server or its ODBC driver
    QString m_missing;      // why a server's rows are skipped

    // Points at the same k.db file as the direct SQLite connection, so both routes must give the
    // same rows. The driver name is the one registered in initTestCase.
    QString odbcConnection() const { return "Driver=SQLite3;Database=" + m_dir.filePath("k.db"); }

    // Each database by name, in the data rows' order.
    QList<std::pair<QString, QString>> databases() const {
        // A server that is not available stays in the list with an empty connection string, so its
        // rows are reported as skipped and do not silently vanish. The names matter as well: the
        // data functions select rows by how a name starts.
        return {{"SQLite", m_connection},
                {"ODBC", odbcConnection()},
                {"PostgreSQL", m_postgres},
                {"PostgreSQL through ODBC", m_postgresOdbc}};
    }
    // Works in two stages. If the server cannot be used, both strings stay empty; if just the ODBC
    // route fails, the direct PostgreSQL rows still run.
    void openPostgres() {
        const QString server = dbfixture::postgresConnectionString();
        if (server.isEmpty()) {
            m_missing = "No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)";
            return;
        }
        try {
            SqlConnection admin;
            admin.open(server);
            // PostgreSQL has no "if not exists" for creating a database, so its catalogue is asked
            // first.
            if (admin.select("SELECT 1 FROM pg_database WHERE datname = 'ordexa_querybuilder'").isEmpty())
                admin.execute("CREATE DATABASE ordexa_querybuilder");
            m_postgres = dbfixture::postgresConnectionString("ordexa_querybuilder");
            fillQuotedTables(m_postgres);
        } catch (const Exception& error) {
            // The string was set before the tables were filled, so it has to be emptied again;
            // otherwise the rows would run on a half-filled database.
            m_postgres.clear();
            m_missing = "PostgreSQL server not usable: " + error.message();
            return;
        }
        // The three values are filled in by one call, so a percent sign in one of them cannot be
        // mistaken for a later placeholder.
        const QString odbc =
            QString("Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=ordexa_querybuilder;UID=%3")
                .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"),
                     qEnvironmentVariable("PGUSER", "ordexa_test"));
        try {
            // A throwaway connection tries the driver first; the string is kept once that has
            // worked, and until then the ODBC rows count as unavailable.
            SqlConnection().open(odbc);
            m_postgresOdbc = odbc;
        } catch (const Exception& error) {
            m_missing = "PostgreSQL through ODBC (odbc-postgresql): " + error.message();
        }
    }

private Q_SLOTS:
    // Qt Test calls this before it asks any data function for rows, so databases() already knows
    // which servers there are.
    void initTestCase() {
        m_connection = "Provider=SQLite;Data Source=" + m_dir.filePath("k.db");
        fillQuotedTables(m_connection);
        SqlConnection connection;
        connection.open(m_connection);
        // Exists in the SQLite file alone. Together with its index it serves the test of the table
        // list, where the table must appear and the index must not.
        connection.execute("CREATE TABLE Adressen (klant_id INTEGER, straat VARCHAR(40))");
        connection.execute("CREATE INDEX adressen_klant ON Adressen (klant_id)");
        // Has to come before any ODBC connection is opened, the one tried in openPostgres
        // included.
        dbfixture::registerSqliteOdbcDriver(m_dir);
        // A database of its own on the server: other tests fill the fixture's tables meanwhile.
        openPostgres();
    }

    void dialectOfEachDatabase_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("quotes");
        QTest::addColumn<bool>("lowerCase");
        // The start of the name covers both PostgreSQL rows, direct and through ODBC: the dialect
        // has to follow the database and not the route to it.
        for (const auto& [name, connection] : databases())
            QTest::newRow(qPrintable(name)) << connection << "\"\"" << name.startsWith("PostgreSQL");
    }
    void dialectOfEachDatabase() {
        QFETCH(QString, connectionString);
        QFETCH(QString, quotes);
        QFETCH(bool, lowerCase);
        if (connectionString.isEmpty())
            QSKIP(qPrintable(m_missing));
        QueryBuilderSession session;
        QCOMPARE(session.design().dialect(), SqlDialect::sqlServer()); // until connected
        session.connect(connectionString);
        const SqlDialect& dialect = session.design().dialect();
        // The opening and closing quote are joined to one text, so the expected value is two
        // double quotes.
        QCOMPARE(QString(dialect.open) + dialect.close, quotes);
        // PostgreSQL folds names without quotes to lower case, which decides when the builder has
        // to quote a name.
        QCOMPARE(dialect.plainCase == SqlDialect::PlainCase::Lower, lowerCase);
    }

    // Tables dropped from the list and edited in the grids give SQL that runs there.
    void builderSqlRunsOnEachDatabase_data() {
        QTest::addColumn<QString>("connectionString");
        for (const auto& [name, connection] : databases())
            QTest::newRow(qPrintable(name)) << connection;
    }
    void builderSqlRunsOnEachDatabase() {
        QFETCH(QString, connectionString);
        if (connectionString.isEmpty())
            QSKIP(qPrintable(m_missing));
        QueryBuilderSession session;
        session.connect(connectionString);
        QVERIFY(session.tableNames().contains("Order Details"));
        QVERIFY(session.tableNames().contains("Shippers"));
        QueryDesign& design = session.design();

        // Dropping a table also reads its fields and returns its index in the design, which the
        // calls below use to address it.
        const int shippers = session.dropTable("Shippers");
        QCOMPARE(design.tableFields(shippers), QStringList({"id", "Naam", "Land"}));
        design.setFieldOutput(shippers, "Naam", true);
        QueryColumn land;
        // The qualifier is what the SQL calls this table, so it is asked from the design and not
        // typed in.
        land.qualifier = design.table(shippers).reference();
        land.field = "Land";
        // The column is written in the connected dialect: on PostgreSQL a bare Land would be read
        // as land, which the table does not have. The value is SQL as well, hence the quotes
        // inside the text.
        design.addCondition(
            {0, columnSql(land, design.dialect()), findConditionOperator("="), "'BE'", "", 0});
        QCOMPARE(session.run(design.sql()), QueryBuilderSession::RunResult::Ran);
        QCOMPARE(resultLines(session.rows()), QStringList({"Naam", "Snel", "Vlot"}));

        // Grouped over a table whose name has a blank, joined to another.
        design.clear();
        // Clearing drops the earlier tables, so the index kept in shippers may not be used from
        // here on.
        const int orders = session.dropTable("orders");
        const int details = session.dropTable("Order Details");
        QCOMPARE(design.tableFields(details), QStringList({"nummer", "aantal"}));
        design.addJoin({orders, "nummer"}, {details, "nummer"});
        design.setFieldOutput(orders, "klant_id", true);
        design.setFieldOutput(details, "aantal", true);
        // Columns follow the order in which the fields were switched on, so 1 is aantal. It is
        // changed as a copy, and the design sees nothing of it until setColumn.
        QueryColumn total = design.model().columns[1];
        total.aggregate = Aggregate::Sum;
        total.alias = "totaal";
        total.sort = SortDirection::Descending;
        total.sortOrder = 1;
        design.setColumn(1, total);
        QCOMPARE(session.run(design.sql()), QueryBuilderSession::RunResult::Ran);
        // Order 101 belongs to customer 1 and has lines of 2 and 3, together 5; order 301 belongs
        // to customer 3 and has one line of 1. Sorted descending, the 5 comes first.
        QCOMPARE(resultLines(session.rows()), QStringList({"klant_id|totaal", "1|5", "3|1"}));
        // The condition is on the sum, which exists after grouping, so it must go into HAVING and
        // not into WHERE. Of the totals 5 and 1, just the 5 is more than 1.
        design.addCondition({0, columnSql(design.model().columns[1], design.dialect()),
                             findConditionOperator(">"), "1", "", 0},
                            ConditionClause::Having);
        QCOMPARE(session.run(design.sql()), QueryBuilderSession::RunResult::Ran);
        QCOMPARE(resultLines(session.rows()), QStringList({"klant_id|totaal", "1|5"}));
    }

    // OK in the builder writes the diagram's SQL: what ran before runs after, with the same rows.
    void workingSqlKeepsWorking_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("sql");
        // Adds the statement once for each database whose name starts with the prefix. An empty
        // prefix matches all four, "ODBC" matches SQLite through ODBC but not "PostgreSQL through
        // ODBC", and "PostgreSQL" matches both of its routes.
        const auto on = [this](const QString& databasePrefix, const char* what, const char* sql) {
            for (const auto& [name, connection] : databases())
                if (name.startsWith(databasePrefix))
                    QTest::newRow(qPrintable(name + ": " + what)) << connection << sql;
        };
        const auto everywhere = [&on](const char* what, const char* sql) { on(QString(), what, sql); };
        everywhere("a name with a blank", "SELECT \"Order Details\".nummer, \"Order Details\".aantal "
                                          "FROM \"Order Details\" ORDER BY \"Order Details\".aantal");
        everywhere("mixed case", "SELECT s.\"Naam\", s.\"Land\" FROM \"Shippers\" s "
                                 "WHERE s.\"Land\" = 'BE' ORDER BY s.\"Naam\"");
        everywhere("quoted alias, lower-case name quoted", "SELECT naam AS \"Klant\" FROM \"klanten\" "
                                                           "WHERE \"plaats\" IN ('Gent') ORDER BY naam");
        everywhere("group by and having",
                   "SELECT k.plaats, COUNT(*) AS aantal, SUM(o.nummer) AS totaal FROM klanten k "
                   "INNER JOIN orders o ON k.id = o.klant_id GROUP BY k.plaats HAVING COUNT(*) > 1 "
                   "ORDER BY aantal DESC");
        // The alias is a reserved word, so the builder has to keep its quotes when it writes the
        // SQL. The grouping column is not among the output, and must not be lost for that.
        everywhere("group by a column not shown, a reserved word as alias",
                   "SELECT MAX(nummer) AS \"order\" FROM orders GROUP BY klant_id ORDER BY MAX(nummer)");
        // These forms depend on how SQLite reads quotes, so they run on its two routes and not on
        // PostgreSQL.
        for (const char* sqlite : {"SQLite", "ODBC"}) {
            on(sqlite, "brackets",
               "SELECT [Order Details].aantal FROM [Order Details] ORDER BY [Order Details].aantal");
            // SQLite takes a double-quoted name that matches no column as a text. So "Jansen" is a
            // value here, and writing it back as a column of klanten would break the statement.
            on(sqlite, "double quotes SQLite reads as a text",
               "SELECT \"Jansen\" AS tekst, naam FROM klanten WHERE naam = \"Jansen\" ORDER BY \"x\"");
            on(sqlite, "back-quotes", "SELECT `naam` FROM `klanten` WHERE `plaats` = 'Gent' ORDER BY `naam`");
        }
        // Without quotes PostgreSQL reads K.Naam as k.naam. Were the builder to quote these names
        // as they are spelled, the tables and columns would no longer be found.
        on("PostgreSQL", "plain names in mixed case",
           "SELECT K.Naam FROM Klanten K WHERE K.Plaats = 'Gent' ORDER BY K.Naam");
        on("PostgreSQL", "mixed case joined",
           "SELECT \"Shippers\".\"Naam\", k.naam FROM \"Shippers\" INNER JOIN klanten k "
           "ON k.id = \"Shippers\".id WHERE \"Shippers\".\"Naam\" LIKE 'S%'");
    }
    void workingSqlKeepsWorking() {
        QFETCH(QString, connectionString);
        QFETCH(QString, sql);
        if (connectionString.isEmpty())
            QSKIP(qPrintable(m_missing));
        QueryBuilderSession session;
        session.connect(connectionString);
        // The statement has to work before the builder touches it; without that, the comparison
        // below would say nothing.
        QCOMPARE(session.run(sql), QueryBuilderSession::RunResult::Ran);
        // Taken as text now, because the second run replaces the session's rows.
        const QStringList before = resultLines(session.rows());
        QVERIFY(session.design().setSql(sql));
        const QString written = session.design().sql();
        // Checked with a message of its own, so that a failure shows the SQL the builder wrote
        // beside the database's error.
        QVERIFY2(session.run(written) == QueryBuilderSession::RunResult::Ran,
                 qPrintable(written + ": " + session.lastError()));
        // The SQL may be worded differently; what counts is the outcome, with field names, aliases
        // and row order included.
        QCOMPARE(resultLines(session.rows()), before);
    }

    void connectListsTablesAndViewsSorted() {
        QueryBuilderSession session;
        // Puts a table in the design beforehand, so that the check at the end can show that
        // connecting removed it.
        session.design().setSql("SELECT * FROM klanten");
        int entries = 0;
        session.connect(m_connection, [&] { ++entries; });
        // Letter case does not count in the sorting: gentenaars stands between Adressen and
        // klanten. "Order Details" comes before orders because the blank sorts before the s. The
        // index on Adressen is absent.
        QCOMPARE(session.tableNames(),
                 QStringList({"Adressen", "gentenaars", "klanten", "Order Details", "orders", "Shippers"}));
        // The function passed to connect is called once for each table or view listed.
        QCOMPARE(entries, 6);
        QCOMPARE(session.design().tableCount(), 0); // connecting clears the design
    }

    void connectFailureIsADatabaseError() {
        QueryBuilderSession session;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, session.connect("Provider=Nothing;Data Source=x"));
    }

    // The condition 0 = 1 is never true, so the statement returns the field names without reading
    // a row; it works for views in the same way.
    void fieldQueryNamesTheTable() {
        QCOMPARE(QueryBuilderSession::fieldQuery("dbo.klanten"),
                 QString("SELECT * FROM dbo.klanten WHERE 0 = 1"));
        QueryBuilderSession session;
        session.connect(m_connection);
        QCOMPARE(session.fieldsOf("gentenaars"), QStringList({"naam"}));
        // A name that cannot stand plainly in the statement is quoted for the database.
        QCOMPARE(session.fieldsOf("Order Details"), QStringList({"nummer", "aantal"}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, session.fieldsOf("bestaat_niet"));
    }

    void dropPlacesTheBox_data() {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<bool>("moved");
        // The position is used when both coordinates are above zero. A drop on either edge gets
        // the automatic place, just like a double click, whose empty point is (0, 0).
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
        // Another table goes in first, so that klanten becomes number 1 and its automatic place is
        // worked out with a box already present.
        session.dropTable("orders");
        const int index = session.dropTable("klanten", drop);
        QCOMPARE(index, 1);
        QCOMPARE(session.design().tableFields(index), QStringList({"id", "naam", "plaats"}));
        const QPoint placed = session.design().tableGeometry(index).topLeft();
        QCOMPARE(placed == drop, moved);
        // A box that was not moved to the drop point stands at the automatic height of 16.
        QVERIFY(moved || placed.y() == 16);
    }

    void tablesOfParsedSqlGetTheirFields() {
        QueryBuilderSession session;
        session.connect(m_connection);
        // The parser does not look whether the tables exist, so a statement with an unknown table
        // is accepted.
        QVERIFY(session.design().setSql("SELECT * FROM klanten k INNER JOIN weg w ON k.id = w.id"));
        QCOMPARE(session.design().tableFields(0), QStringList({"id", "naam", "plaats"}));
        QVERIFY(session.design().tableFields(1).isEmpty()); // no such table: a box without fields
    }

    void runShowsRowsOrRefuses() {
        QueryBuilderSession session;
        session.connect(m_connection);
        // A statement with parameters is not sent at all: the result says so, and no query is left
        // open.
        QCOMPARE(session.run("SELECT naam FROM klanten WHERE plaats = :plaats"),
                 QueryBuilderSession::RunResult::HasParameters);
        QVERIFY(!session.isQueryOpen());
        QCOMPARE(session.run("SELECT naam FROM weg"), QueryBuilderSession::RunResult::Failed);
        QVERIFY(session.lastError().contains("weg"));
        QVERIFY(!session.isQueryOpen());
        QCOMPARE(session.run("SELECT naam FROM gentenaars ORDER BY naam"),
                 QueryBuilderSession::RunResult::Ran);
        QCOMPARE(session.rows().recordCount(), 2);
        // The view holds two customers; ordered by name, Claes is the record the rows stand on
        // after the run.
        QCOMPARE(session.rows().fieldByName("naam").asString(), QString("Claes"));
        // Refreshing after a close brings the same rows back, so the session has to remember the
        // last statement.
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
        // Takes the place of the person waiting and gives up, as the endless statement would not
        // finish by itself.
        dbfixture::GivingUpWaiter waiter;
        {
            // The inner braces end the waiting scope before the next run; left in force, the
            // waiter could cancel that one too.
            const SqlWaitScope waiting(waiter);
            QCOMPARE(session.run(dbfixture::kEndless), QueryBuilderSession::RunResult::Failed);
        }
        QVERIFY(waiter.gaveUp);
        QCOMPARE(session.lastError(), QString("The statement failed: cancelled"));
        QVERIFY(!session.isQueryOpen());
        // Runs without a new connect call from the test: after a cancelled statement the session
        // has to be usable again by itself.
        QCOMPARE(session.run("SELECT naam FROM klanten"), QueryBuilderSession::RunResult::Ran);
        QCOMPARE(session.rows().recordCount(), 3);
        QCOMPARE(session.fieldsOf("orders"), QStringList({"klant_id", "nummer"}));
    }

    void editStepsOnAQueryObject() {
        engine::Report report;
        auto* page = report.addPage(std::make_unique<engine::ReportPage>(engine::ReportPage::Kind::Dialog));
        // The page takes ownership of the object and hands back a plain pointer, valid as long as
        // the report lives. The cast is sound because the type was created on the same line.
        auto* query = static_cast<TfrKVNQuery*>(page->addObject(std::make_unique<TfrKVNQuery>()));
        query->setName("ADOQuery1");
        query->setProperty("SQL", "SELECT naam FROM klanten k\nWHERE plaats = 'Gent'");
        // No value comes back until the query names a database and a component of that name is in
        // the report.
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
        // The text passed here differs from the builder's own SQL on purpose: the state keeps the
        // diagram's SQL, the query's property gets this text.
        storeEditedSql(*query, builder, "SELECT naam FROM klanten");
        const QStringList lines = query->builderState().split("\r\n");
        QCOMPARE(lines.size(), 2);
        // Line breaks in the SQL become character 1, so that each entry of the state stays on one
        // line. The literals are split after \x01 because the F of FROM is a hexadecimal digit and
        // would be read as part of the escape.
        QCOMPARE(lines[0], "SQL=SELECT naam\x01"
                           "FROM klanten k\x01"
                           "WHERE plaats = 'Gent'");
        // The rectangle was given as left 40, top 30, width 150, height 100; the state writes the
        // height before the width, so the line ends in 100,150.
        QCOMPARE(lines[1], QString("TABLE_0=klanten,40,30,100,150"));
        QCOMPARE(query->sql(), QString("SELECT naam FROM klanten"));

        // The next edit shows the diagram as it was left, the text as it was stored.
        QueryBuilderSession next;
        next.connect(m_connection);
        next.restoreBuilderState(query->builderState());
        QCOMPARE(next.design().sql(), builderStateSql(query->builderState()));
        QCOMPARE(next.design().tableGeometry(0), QRect(40, 30, 150, 100));

        // Any colon is taken for a parameter, even inside a quoted text, so the third statement is
        // refused although it has none.
        QVERIFY(builderAccepts("SELECT * FROM klanten"));
        QVERIFY(!builderAccepts("SELECT * FROM klanten WHERE id = :id"));
        QVERIFY(!builderAccepts("SELECT '10:30' FROM klanten")); // any ":" at all
    }

    // A diagram of two joined tables, moved and resized, with its SQL over several lines: the
    // layout file keeps its state character for character, and the next edit reads it without a
    // parser error and shows the boxes where they were left.
    void builderStateSurvivesSaveAndLoad() {
        engine::Report report;
        auto* page = report.addPage(std::make_unique<engine::ReportPage>(engine::ReportPage::Kind::Dialog));
        page->setName("DialogPage1");
        auto* database = page->addObject(std::make_unique<TfrKVNDatabase>());
        database->setName("Database1");
        database->setProperty("DatabaseName", m_connection);
        // Cast to its own type, unlike the database above, because builderState is read from it
        // later.
        auto* query = static_cast<TfrKVNQuery*>(page->addObject(std::make_unique<TfrKVNQuery>()));
        query->setName("ADOQuery1");
        query->setProperty("Database", "Database1");

        QueryBuilderSession builder;
        builder.connect(m_connection);
        QCOMPARE(builder.dropTable("klanten", QPoint(40, 30)), 0);
        QCOMPARE(builder.dropTable("orders", QPoint(300, 60)), 1);
        builder.design().addJoin({0, "id"}, {1, "klant_id"});
        builder.design().setFieldOutput(0, "naam", true);
        builder.design().setFieldOutput(1, "nummer", true);
        // Just orders gets a size of its own, so its whole rectangle is compared after loading;
        // for klanten it is the corner alone.
        builder.design().setTableGeometry(1, QRect(300, 60, 210, 140));
        const QString sql = builder.design().sql();
        // Guards the test itself: with the SQL on one line, there would be no line breaks whose
        // survival could be checked.
        QVERIFY2(sql.count(u'\n') >= 2 && sql.contains("JOIN"), qPrintable(sql));
        storeEditedSql(*query, builder, sql);
        const QString state = query->builderState();

        const QString path = m_dir.filePath("diagram.kvf");
        report.SaveToFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Character 1 is not allowed in XML 1.0, so the file must hold it in escaped form, as a
        // backslash sequence spelled out in plain characters.
        QVERIFY2(written.contains("encoding=\"escaped\"") && written.contains("\\u0001FROM"),
                 written.constData());
        engine::Report loaded;
        QVERIFY(loaded.LoadFromFile(path));
        auto* reloaded = dynamic_cast<TfrKVNQuery*>(loaded.findComponent("ADOQuery1"));
        QVERIFY(reloaded);
        // Compared as a whole, so a changed line end or a lost character 1 would be noticed.
        QCOMPARE(reloaded->builderState(), state);

        QueryBuilderSession next;
        next.connect(m_connection);
        // Attached before the state is restored, because a spy records nothing that was emitted
        // earlier.
        QSignalSpy parserErrors(&next.design(), &QueryDesign::parserError);
        next.restoreBuilderState(reloaded->builderState());
        QVERIFY(next.design().parsed());
        QCOMPARE(parserErrors.count(), 0);
        QCOMPARE(next.design().sql(), sql);
        QCOMPARE(next.design().tableCount(), 2);
        QCOMPARE(next.design().tableGeometry(0).topLeft(), QPoint(40, 30));
        QCOMPARE(next.design().tableGeometry(1), QRect(300, 60, 210, 140));
        QCOMPARE(next.design().model().joins.size(), size_t(1));
        // The join must also keep its direction: klant_id of orders was given as the right side.
        QCOMPARE(next.design().model().joins.front().right.field, "klant_id");
    }
};

QTEST_MAIN(TestQueryBuilderSession)
#include "test_querybuildersession.moc"
