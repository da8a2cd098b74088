#include "../../runtime/dataobjects/databasefixture.h"
#include "design/querybuilder/querybuildersession.h"
#include "design/querybuilder/tablecatalog.h"
#include "support/exceptions.h"

#include <QTest>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::querybuilder;

namespace {

// A small shop with keys, the same on every database: a table with a blank in its name, a
// mixed-case table, a key naming its columns, one naming only the table (its primary key) and
// one of two columns.
const char* const kShop[] = {
    "CREATE TABLE klanten (id INTEGER PRIMARY KEY, naam VARCHAR(40))",
    "CREATE TABLE bestellingen (nummer INTEGER PRIMARY KEY, klant_id INTEGER REFERENCES klanten (id),"
    " datum DATE)",
    "CREATE TABLE \"Order Details\" (bestelling INTEGER REFERENCES bestellingen, product VARCHAR(20),"
    " aantal INTEGER, PRIMARY KEY (bestelling, product))",
    "CREATE TABLE \"Leveranciers\" (code INTEGER PRIMARY KEY)",
    "CREATE TABLE leveringen (bestelling INTEGER, product VARCHAR(20), datum DATE,"
    " FOREIGN KEY (bestelling, product) REFERENCES \"Order Details\" (bestelling, product))",
};

// Columns as "name type marks" lines, to compare and to read in a failure.
QStringList described(const std::vector<ColumnInfo>& columns) {
    QStringList lines;
    for (const ColumnInfo& column : columns)
        lines << QString("%1 %2%3%4")
                     .arg(column.name, column.type, column.primaryKey ? " PK" : "",
                          column.foreignKey ? " FK" : "");
    return lines;
}

// A join as "table.field = table.field", the ends in the model's order.
QStringList joins(const QueryDesign& design) {
    QStringList result;
    for (const QueryJoin& join : design.model().joins)
        result << design.table(join.left.table).fullName() + "." + join.left.field + " = " +
                      design.table(join.right.table).fullName() + "." + join.right.field;
    return result;
}

} // namespace

// What the diagram reads of the database's keys and types, on SQLite, through ODBC (the SQLite
// driver) and on the private PostgreSQL server.
class TestTableCatalog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sqlite;

    // Puts the shop on the database of the current row into `connection`; why it cannot (no
    // server) otherwise.
    QString shop(QString& connection) {
        QFETCH(QString, connectionString);
        connection = connectionString;
        if (QTest::currentDataTag() != QString("PostgreSQL"))
            return {};
        if (connectionString.isEmpty())
            return "No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)";
        // A database of its own: the other tests' tables on the server have the same names.
        try {
            SqlConnection server;
            server.open(connectionString);
            server.execute("DROP DATABASE IF EXISTS catalogtest");
            server.execute("CREATE DATABASE catalogtest");
        } catch (const Exception& error) {
            return "PostgreSQL server not reachable: " + error.message();
        }
        connection.replace("Database=postgres", "Database=catalogtest");
        fill(connection);
        return {};
    }

    static void fill(const QString& connectionString) {
        SqlConnection connection;
        connection.open(connectionString);
        for (const char* statement : kShop)
            connection.execute(QString::fromLatin1(statement));
    }

    // The types as each database writes them: integer, text of 40, date, text of 20.
    void databases() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QStringList>("types");
        const QStringList sqlite{"INTEGER", "VARCHAR(40)", "DATE", "VARCHAR(20)"};
        QTest::newRow("SQLite") << "Provider=SQLite;Data Source=" + m_sqlite << sqlite;
        QTest::newRow("ODBC") << "Driver=SQLite3;Database=" + m_sqlite << sqlite;
        QTest::newRow("PostgreSQL") << dbfixture::postgresConnectionString()
                                    << QStringList{"integer", "character varying(40)", "date",
                                                   "character varying(20)"};
    }

private Q_SLOTS:
    void initTestCase() {
        dbfixture::registerSqliteOdbcDriver(m_dir);
        m_sqlite = m_dir.filePath("winkel.db");
        dbfixture::createSqliteFile(m_sqlite);
        fill("Provider=SQLite;Data Source=" + m_sqlite);
    }

    void columnsShowTypesAndKeys_data() { databases(); }
    void columnsShowTypesAndKeys() {
        QString connection;
        if (const QString why = shop(connection); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QStringList, types);
        QueryBuilderSession session;
        session.connect(connection);
        QCOMPARE(
            described(session.columnsOf("bestellingen")),
            QStringList({"nummer " + types[0] + " PK", "klant_id " + types[0] + " FK", "datum " + types[2]}));
        QCOMPARE(described(session.columnsOf("Order Details")),
                 QStringList({"bestelling " + types[0] + " PK FK", "product " + types[3] + " PK",
                              "aantal " + types[0]}));
        // What a box shows once the table is in the diagram, also when it comes from SQL.
        session.design().setSql("SELECT * FROM klanten");
        QCOMPARE(described(session.design().tableColumns(0)),
                 QStringList({"id " + types[0] + " PK", "naam " + types[1]}));
    }

    void catalogTakesNamesAsData_data() { databases(); }
    void catalogTakesNamesAsData() {
        QString connectionString;
        if (const QString why = shop(connectionString); !why.isEmpty())
            QSKIP(qPrintable(why));
        SqlConnection connection;
        connection.open(connectionString);
        const TableCatalog catalog(connection);
        for (const QString& hostile : {QString("klanten'); DROP TABLE klanten; --"), QString("x' OR '1'='1"),
                                       QString("klanten\"; DROP TABLE klanten; --")}) {
            QCOMPARE(described(catalog.describe(hostile, {"id"})), QStringList({"id "}));
            QVERIFY(catalog.foreignKeys(hostile).empty());
        }
        QCOMPARE(connection.select("SELECT COUNT(*) FROM klanten").valueAt(0, 0).toInt(), 0); // still there
        QVERIFY(catalog.foreignKeys("klanten").empty());
        QCOMPARE(described(catalog.describe("geen_tabel", {"a"})), QStringList({"a "}));
        // The name as the catalog lists it, in its own letter case, and in another.
        QFETCH(QStringList, types);
        QCOMPARE(described(catalog.describe("Leveranciers", {"code"})),
                 QStringList({"code " + types[0] + " PK"}));
        QCOMPARE(described(catalog.describe("leveranciers", {"code"})),
                 QStringList({"code " + types[0] + " PK"}));
    }

    void droppedTablesAreJoinedOnTheirKeys_data() { databases(); }
    void droppedTablesAreJoinedOnTheirKeys() {
        QString connection;
        if (const QString why = shop(connection); !why.isEmpty())
            QSKIP(qPrintable(why));
        QueryBuilderSession session;
        session.connect(connection);
        const QueryDesign& design = session.design();
        // Not related: no join. Then the table between them: joined to both, by its own key and
        // by the key pointing at it.
        session.dropTable("klanten");
        session.dropTable("Order Details");
        QVERIFY(joins(design).isEmpty());
        session.dropTable("bestellingen", QPoint(200, 150));
        QCOMPARE(joins(design), QStringList({"klanten.id = bestellingen.klant_id",
                                             "bestellingen.nummer = Order Details.bestelling"}));
        // A second box of a table is not joined on a key whose columns are joined already.
        session.dropTable("klanten");
        QCOMPARE(design.tableCount(), 4);
        QCOMPARE(joins(design).size(), 2);
        // A join that came this way is the user's as any other.
        QVERIFY(design.sql().contains("INNER JOIN"));
        session.design().removeJoin(0);
        QCOMPARE(joins(design).size(), 1);

        // The other way round: the referenced table dropped last.
        session.clearDesign();
        session.dropTable("Order Details");
        session.dropTable("bestellingen");
        QCOMPARE(joins(design), QStringList({"bestellingen.nummer = Order Details.bestelling"}));
        // A key of two columns: joined on both.
        session.dropTable("leveringen");
        QCOMPARE(joins(design), QStringList({"bestellingen.nummer = Order Details.bestelling",
                                             "Order Details.bestelling = leveringen.bestelling",
                                             "Order Details.product = leveringen.product"}));
    }

    void sqliteBuilderSqlRunsWithProposedJoins() {
        QueryBuilderSession session;
        session.connect("Provider=SQLite;Data Source=" + m_sqlite);
        session.dropTable("klanten");
        session.dropTable("bestellingen");
        session.dropTable("Order Details");
        QCOMPARE(session.run(session.design().sql()), QueryBuilderSession::RunResult::Ran);
        QCOMPARE(session.rows().fieldCount(), 8);
    }
};

QTEST_GUILESS_MAIN(TestTableCatalog)
#include "test_tablecatalog.moc"
