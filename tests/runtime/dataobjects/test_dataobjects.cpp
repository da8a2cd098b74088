/*
 * Runs the data objects of a report layout (database, table, query and file) against SQLite, ODBC
 * and, where a server is up, PostgreSQL, and checks the rows, texts and errors that come out. A
 * test typically builds a Report in memory, with data objects on a dialog page and bands bound to
 * a data set called "_" plus the object's name, then prepares it and compares the texts. Others
 * save the layout first and read it back, or hand it to ordexa-tool and look at its output. The
 * tests share one temporary directory, one SQLite file and one recording interaction, which
 * initTestCase sets up before the first test.
 */
#include "../../engine/reportfixture.h"
#include "data/recordsetwriter.h"
#include "databasefixture.h"
#include "dataobjectfixture.h"
#include "runtime/dataobjects/formexport.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnfile.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/kvntable.h"
#include "support/interaction.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::engine;

namespace {

// Remembers what the objects would have shown.
class RecordingInteraction : public Interaction {
public:
    // Goes to `shown` alone, so comparing the two lists tells an exception passed here from an
    // error box.
    void showException(const Exception& error) override { shown << error.message(); }
    void showMessage(const QString& text) override { shown << text; }
    void showError(const QString& text) override {
        shown << text;
        errorBoxes << text;
    }
    QStringList shown;
    QStringList errorBoxes; // of `shown`, those in an error box
};

using dofixture::addObject;
using dofixture::dialogPage;

// The database, the customers (Klanten) and their orders (Orders, a detail table).
void addCustomersWithOrders(ReportPage* dialog, const QString& connectionString) {
    addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", connectionString}});
    addObject<TfrKVNTable>(dialog, "Klanten", {{"Database", "Database1"}, {"TableName", "klanten"}});
    // The master link narrows Orders to the current Klanten record: the tests expect 101 and 102
    // under Jansen, nothing under Peeters and 301 under Claes.
    addObject<TfrKVNTable>(dialog, "Orders",
                           {{"Database", "Database1"},
                            {"TableName", "orders"},
                            {"MasterSource", "Klanten"},
                            {"MasterFields", "id"}});
}

// Customers with their orders (master table and detail table), then the customers of the city
// in the variable Stad (a query with an expression parameter).
void buildCustomerLayout(Report& report, const QString& connectionString) {
    // The value carries its own quotes because it is read as an expression; a number, such as the
    // "2" for Vanaf further down, needs none.
    report.dictionary().Set("Stad", "'Brugge'");
    ReportPage* dialog = dialogPage(report);
    addCustomersWithOrders(dialog, connectionString);
    auto* query =
        addObject<TfrKVNQuery>(dialog, "Stadgenoten",
                               {{"Database", "Database1"},
                                {"SQL", "SELECT naam\nFROM klanten\nWHERE plaats = :plaats\nORDER BY naam"}});
    // The name matches :plaats in the SQL. The expression is worked out when the report is
    // prepared, so a new value for Stad changes the rows of the next build without touching the
    // query.
    query->setParameters({{"plaats", ParamType::String, ParamKind::Expression, "[Stad]"}});

    // The order of the two report pages matters to callers: one takes the last prepared page for
    // the city list, another finds this customer page as Page2 and expects it in front.
    ReportPage* customers = fixture::reportPage(report);
    fixture::memo(fixture::band(customers, BandType::MasterData, 20, "_Klanten"), "[_Klanten.\"naam\"]");
    fixture::memo(fixture::band(customers, BandType::DetailData, 20, "_Orders"), "[_Orders.\"nummer\"]", 100);
    ReportPage* sameCity = fixture::reportPage(report);
    fixture::memo(fixture::band(sameCity, BandType::MasterData, 20, "_Stadgenoten"),
                  "[_Stadgenoten.\"naam\"]");
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. Files in the temporary directory and tables in
// the SQLite file stay from one test to the next, so a test must write what it reads or rely on
// what initTestCase filled.
class TestDataObjects : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Empty until initTestCase sets it. The _data slots that call sqliteConnection() run after
    // that, so they see the full path.
    QString m_sqlite;
    // Handed out by address in initTestCase and withdrawn in cleanupTestCase, so the pointer is
    // not left behind when this object goes.
    RecordingInteraction m_interaction;

    // One path serves the whole class and each save overwrites it, so a test cannot count on a
    // layout that an earlier test left here.
    QString layoutPath() const { return m_dir.filePath("layout.kvf"); }

    QString sqliteConnection() const { return "Provider=SQLite;Data Source=" + m_sqlite; }
    void addSqliteDatabase(ReportPage* dialog) {
        addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", sqliteConnection()}});
    }

    // What the layout prints, read back from the PDF that ordexa-tool makes of it; on failure the
    // tool's message, prefixed with "failed: ".
    QString printedText(Report& report) {
        report.SaveToFile(layoutPath());
        const QString pdf = m_dir.filePath("layout.pdf");
        // Without this, a PDF from an earlier call could be read as the result of this one.
        QFile::remove(pdf);
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", {"render", layoutPath(), "--pdf", pdf});
        // Covers a tool that did not start, ran longer than 60 seconds or ended abnormally. The
        // text lacks the "failed: " prefix, so a test that expects an orderly error does not pass
        // on a crash.
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
            return "crashed";
        if (tool.exitCode() != 0)
            return "failed: " + QString::fromUtf8(tool.readAllStandardError()).trimmed();
        QProcess pdftotext;
        // The -layout option keeps texts that stand side by side on one line, and the dash sends
        // the text to standard output instead of a file.
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // Makes the PDF text comparable: runs of white space shrink to one blank, so a test need not
    // know how far apart the memos stand. Order and line breaks are kept. A failure text from
    // printedText passes through as a line and shows up in the comparison.
    QStringList printedLines(Report& report) {
        QStringList lines = printedText(report).split('\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.simplified();
        // Lines with only blanks or a page's form feed get past SkipEmptyParts and become empty
        // only through simplified(), so they are removed here.
        lines.removeAll(QString());
        return lines;
    }

    // The object's data source and data set carry its new name; its old data set is gone.
    static void checkRenamed(const Report& report, const TfrKVNDataset& object, const QString& name,
                             const QString& oldName) {
        // An object called Orders has the data source SOrders and the data set _Orders. A check
        // that fails here returns from this helper only; the calling test is marked failed but
        // goes on.
        QCOMPARE(object.dataSourceName(), "S" + name);
        QCOMPARE(object.datasetName(), "_" + name);
        QVERIFY(report.findDataset("_" + name));
        QVERIFY(!report.findDataset("_" + oldName));
    }

    // Saves the report and reads it back, as the program meets a layout.
    std::unique_ptr<Report> reloaded(Report& report) {
        report.SaveToFile(layoutPath());
        // The result is a separate report with its own objects. Pointers into the saved report do
        // not refer to it, so callers look their components up again by name.
        auto loaded = std::make_unique<Report>();
        loaded->LoadFromFile(layoutPath());
        return loaded;
    }

private Q_SLOTS:
    void initTestCase() {
        // The ODBC driver registration and the SQLite file below both need the directory, so an
        // invalid one ends the setup here.
        QVERIFY(m_dir.isValid());
        TfrKVNComponents components;
        dbfixture::registerSqliteOdbcDriver(m_dir);
        m_sqlite = m_dir.filePath("klanten.db");
        // Needs the path set just above. The tests count on this content: three customers (Jansen
        // and Claes in Gent, Peeters in Brugge), the orders 101, 102 and 301, and the view
        // gentenaars.
        dbfixture::fill("Provider=SQLite;Data Source=" + m_sqlite);
        setInteraction(&m_interaction);
    }
    void cleanupTestCase() { setInteraction(nullptr); }
    // Runs before each test and each data row, so a check such as "exactly one message shown"
    // counts only what that row caused.
    void init() {
        m_interaction.shown.clear();
        m_interaction.errorBoxes.clear();
    }

    void preparesRowsFromEachDatabase_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("SQLite") << sqliteConnection();
        // Opens the same SQLite file as the row above, through the ODBC driver, so both rows read
        // identical data.
        QTest::newRow("ODBC") << "Driver=SQLite3;Database=" + m_sqlite;
        QTest::newRow("PostgreSQL") << dbfixture::postgresConnectionString();
    }
    void preparesRowsFromEachDatabase() {
        QFETCH(QString, connectionString);
        if (connectionString.isEmpty())
            QSKIP("No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)");
        // The SQLite and ODBC rows use the file filled in initTestCase; only the server still has
        // to be filled, once it is known to answer.
        if (QTest::currentDataTag() == QString("PostgreSQL")) {
            try {
                // A trial connection that is dropped at the end of the statement. It turns an
                // unreachable server into a skipped row, where the fill below would fail the test.
                SqlConnection().open(connectionString);
            } catch (const Exception& error) {
                QSKIP(qPrintable("PostgreSQL server not reachable: " + error.message()));
            }
            dbfixture::fill(connectionString);
        }
        Report built;
        buildCustomerLayout(built, connectionString);
        auto report = reloaded(built);
        report->PrepareReport();
        // The first page gives Jansen with 101 and 102, Peeters without orders and Claes with 301.
        // The last Peeters comes from the second page, where Stad is still 'Brugge'.
        QCOMPARE(fixture::allTexts(report->prepared()),
                 QStringList({"Jansen", "101", "102", "Peeters", "Claes", "301", "Peeters"}));
        // Same report, new value: the query has to run again with it. Gent has Jansen and Claes,
        // printed as Claes, Jansen because the SQL sorts by name.
        report->dictionary().Set("Stad", "'Gent'");
        report->PrepareReport();
        QCOMPARE(fixture::pageTexts(report->prepared().pages.back()), QStringList({"Claes", "Jansen"}));
    }

    // A parameter without value leaves the query empty: the report says so once, however often
    // the query runs, and the command line prints it as a warning.
    void parameterWithoutValueIsReportedOnce() {
        Report report;
        ReportPage* dialog = dialogPage(report);
        addCustomersWithOrders(dialog, sqliteConnection());
        auto* query = addObject<TfrKVNQuery>(
            dialog, "Stadgenoten",
            {{"Database", "Database1"},
             {"DataSource", "Klanten"},
             {"SQL", "SELECT naam FROM klanten WHERE plaats = :plaats AND id <> :id"}});
        // An expression of one blank counts as no value. The second parameter is a master value:
        // it takes id from the current record of Klanten, the query's DataSource, so the query
        // depends on each customer.
        query->setParameters({{"plaats", ParamType::String, ParamKind::Expression, " "},
                              {"id", ParamType::Integer, ParamKind::MasterValue, ""}});
        ReportPage* page = fixture::reportPage(report);
        fixture::memo(fixture::band(page, BandType::MasterData, 20, "_Klanten"), "[_Klanten.\"naam\"]");
        fixture::memo(fixture::band(page, BandType::DetailData, 20, "_Stadgenoten"),
                      "[_Stadgenoten.\"naam\"]", 100);
        report.PrepareReport();
        // The detail band prints nothing under any of the three customers, yet the customers
        // themselves still appear: the missing value does not stop the report.
        QCOMPARE(fixture::allTexts(report.prepared()), QStringList({"Jansen", "Peeters", "Claes"}));
        QCOMPARE(report.errors(), QStringList({"Stadgenoten: parameter :plaats has no value"}));

        report.SaveToFile(layoutPath());
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool",
                   {"render", layoutPath(), "--pdf", m_dir.filePath("leeg.pdf")});
        QVERIFY(tool.waitForFinished(60000));
        // The exit code stays 0, because a missing value is a warning. A render that fails gives
        // another code, which printedText relies on.
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QString("warning: Stadgenoten: parameter :plaats has no value\n"));
    }

    void catalogListsTablesAndViews() {
        SqlConnection connection;
        connection.open(sqliteConnection());
        QStringList entries;
        for (const auto& entry : connection.catalog())
            entries << entry.name + ":" + entry.type;
        // The order counts too: tables first, then the view. This test has to stay ahead of
        // tableNamesAreAlwaysQuoted, which leaves two more tables in the same SQLite file.
        QCOMPARE(entries, QStringList({"klanten:TABLE", "orders:TABLE", "gentenaars:VIEW"}));
    }

    void renamingRenamesDataSourceAndDataSet() {
        Report report;
        auto* table = addObject<TfrKVNTable>(dialogPage(report), "ADOTable1");
        // Ties the table to the report without a build, so that the report can find its data set
        // by name. No database is needed, since nothing is opened.
        table->attach(report);
        table->setName("Orders");
        checkRenamed(report, *table, "Orders", "ADOTable1");
    }

    void filterAppliesOnlyWhenNotBlank_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("records");
        QTest::newRow("blank") << "   " << 3;
        QTest::newRow("empty") << "" << 3;
        // The stored value is Gent and the filter says 'gent', so comparing text must ignore case
        // to find the two customers.
        QTest::newRow("city") << "plaats = 'gent'" << 2;
        // Brugge gives Peeters and the pattern gives Jansen, so each side of the OR adds one
        // record.
        QTest::newRow("or with like") << "(plaats = 'Brugge') OR naam LIKE 'J%'" << 2;
    }
    void filterAppliesOnlyWhenNotBlank() {
        QFETCH(QString, filter);
        QFETCH(int, records);
        Report built;
        ReportPage* dialog = dialogPage(built);
        addSqliteDatabase(dialog);
        // Active is stored in the layout, so loading it back opens the table. That is why the
        // checks below can read the record count without preparing the report.
        addObject<TfrKVNTable>(
            dialog, "Klanten",
            {{"Database", "Database1"}, {"TableName", "klanten"}, {"Filter", filter}, {"Active", true}});
        auto report = reloaded(built);
        auto* table = dynamic_cast<TfrKVNTable*>(report->findComponent("Klanten"));
        // The text comes back as it was written, even the three blanks; a blank filter is ignored
        // when opening, not erased.
        QCOMPARE(table->property("Filter").toString(), filter);
        QVERIFY(table->isOpen());
        QCOMPARE(table->property("RecordCount").toInt(), records);
        QCOMPARE(table->property("IsEmpty").toBool(), false);
    }

    void builderStateFollowsOnlyMarkerOne_data() {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("state");
        // A layout that lacks the marker is treated as if it said 1, so its builder state is kept.
        QTest::newRow("no marker: 1") << ""
                                      << "diagram";
        QTest::newRow("marker 1") << "BuilderStateMarker=\"1\""
                                  << "diagram";
        QTest::newRow("marker 0") << "BuilderStateMarker=\"0\""
                                  << "";
        QTest::newRow("marker 2") << "BuilderStateMarker=\"2\""
                                  << "";
    }
    void builderStateFollowsOnlyMarkerOne() {
        QFETCH(QString, marker);
        QFETCH(QString, state);
        QFile file(layoutPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written by hand so that the marker can be left out or given a value other than 1. %1
        // takes the whole attribute, or nothing in the first row.
        file.write(
            QString("<layout version=\"1\"><page class=\"DialogPage\" name=\"D\">"
                    "<object class=\"TfrKVNQuery\" name=\"Q\" %1 BuilderState=\"diagram\"/></page></layout>")
                .arg(marker)
                .toUtf8());
        file.close();
        Report report;
        QVERIFY(report.LoadFromFile(layoutPath()));
        auto* query = dynamic_cast<TfrKVNQuery*>(report.findComponent("Q"));
        QCOMPARE(query->builderState(), state);
        // A second round trip: a state that was kept must survive saving, and one that was dropped
        // must not come back with the next load.
        report.SaveToFile(layoutPath());
        Report again;
        again.LoadFromFile(layoutPath());
        QCOMPARE(dynamic_cast<TfrKVNQuery*>(again.findComponent("Q"))->builderState(), state);
    }

    void queryStoredOpenReopensWithPlaceholdersThenValues() {
        Report built;
        built.dictionary().Set("Vanaf", "2");
        ReportPage* dialog = dialogPage(built);
        addSqliteDatabase(dialog);
        auto* query = addObject<TfrKVNQuery>(
            dialog, "Q", {{"Database", "Database1"}, {"SQL", "SELECT naam FROM klanten WHERE id > :vanaf"}});
        query->setParameters({{"vanaf", ParamType::Integer, ParamKind::Expression, "[Vanaf]"}});
        fixture::memo(fixture::band(fixture::reportPage(built), BandType::MasterData, 20, "_Q"),
                      "[_Q.\"naam\"]");
        built.PrepareReport(); // opens it, so that it is stored open
        QVERIFY(query->isOpen());

        auto report = reloaded(built);
        auto* loaded = dynamic_cast<TfrKVNQuery*>(report->findComponent("Q"));
        // Nothing has been prepared in this report yet; the query is open because the layout
        // stored it so.
        QVERIFY(loaded->isOpen());
        QCOMPARE(loaded->property("RecordCount").toInt(), 3); // placeholder 0: every id is above it
        // The build must run the open query again with the real value. Vanaf is 2, so `id > 2`
        // leaves Claes; keeping the rows read with the placeholder would print three names.
        report->PrepareReport();
        QCOMPARE(fixture::allTexts(report->prepared()), QStringList({"Claes"}));
    }

    void sqlCountReadsInAnyCase_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("as written") << "[Q.SQL.Count]";
        QTest::newRow("lower case") << "[q.sql.count]";
        QTest::newRow("mixed") << "[Q.Sql.COUNT]";
    }
    void sqlCountReadsInAnyCase() {
        QFETCH(QString, expression);
        Report report;
        // The line break at the end does not count as an extra empty line: the text has two lines,
        // and the one added below makes three. The query has no Database, so Count must come from
        // the text alone, without opening anything.
        auto* query = addObject<TfrKVNQuery>(dialogPage(report), "Q", {{"SQL", "SELECT 1\nFROM klanten\n"}});
        query->callMethod("sql.add", {"WHERE id = 1"});
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::ReportTitle, 20), expression);
        report.PrepareReport();
        QCOMPARE(fixture::allTexts(report.prepared()), QStringList({"3"}));
    }

    void passwordStaysOutOfErrors_data() {
        QTest::addColumn<QString>("connectionString");
        // Uses port 1 on the local machine, where no server is expected, so that the connection
        // fails at once.
        QTest::newRow("PostgreSQL")
            << "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=Geheim42";
        // ODBC lets a value stand in braces, so the masking has to recognise this form as well as
        // the plain one in the next row.
        QTest::newRow("ODBC") << "DSN=nergens;UID=u;PWD={Geheim42}";
        QTest::newRow("ODBC driver") << "Driver=GeenDriver;Database=x;PWD=Geheim42;";
    }
    void passwordStaysOutOfErrors() {
        QFETCH(QString, connectionString);
        Report report;
        ReportPage* dialog = dialogPage(report);
        addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", connectionString}});
        auto* table = addObject<TfrKVNTable>(dialog, "T", {{"Database", "Database1"}, {"TableName", "x"}});
        table->attach(report);
        try {
            // Setting Active opens the table, and with it the connection of Database1, which
            // cannot succeed for these rows.
            table->setProperty("Active", true);
            QFAIL("the connection should fail");
        } catch (const EDatabaseError& error) {
            QVERIFY2(!error.message().contains("Geheim42"), qPrintable(error.message()));
            // The stars show that the message does quote the connection string with the password
            // masked. Without this check, a message that left the string out would pass as well.
            QVERIFY2(error.message().contains("***"), qPrintable(error.message()));
        }
        // The failure is both thrown to the caller and shown to the user, and shown once only. The
        // next check makes sure that it came in an error box.
        QCOMPARE(m_interaction.shown.size(), 1);
        QCOMPARE(m_interaction.errorBoxes, m_interaction.shown);
        QVERIFY(m_interaction.shown.first().startsWith("Error:\n"));
        QVERIFY(!m_interaction.shown.first().contains("Geheim42"));
        // After the failed attempt the table must report itself closed, not keep the value that
        // was just set.
        QVERIFY(!table->property("Active").toBool());
    }

    void lookupFieldTakesValueFromOtherDataSet() {
        Report built;
        ReportPage* dialog = dialogPage(built);
        addSqliteDatabase(dialog);
        addObject<TfrKVNTable>(dialog, "Klanten", {{"Database", "Database1"}, {"TableName", "klanten"}});
        auto* orders =
            addObject<TfrKVNTable>(dialog, "Orders", {{"Database", "Database1"}, {"TableName", "orders"}});
        // The second field is a lookup: klant_id of the order is searched in id of Klanten and
        // gives back naam. klant_id works as the key although it is not in this list, and Klanten
        // needs no band of its own.
        orders->setPersistentFields(
            {{data::FieldType::Integer, "nummer", false, 0, {}, {}, {}, {}},
             {data::FieldType::String, "klant", true, 40, "klant_id", "Klanten", "id", "naam"}});
        fixture::memo(fixture::band(fixture::reportPage(built), BandType::MasterData, 20, "_Orders"),
                      "[_Orders.\"nummer\"] [_Orders.\"klant\"]");
        auto report = reloaded(built);
        report->PrepareReport();
        // Orders 101 and 102 hold the key of Jansen and 301 that of Claes, so two orders may share
        // one looked-up record.
        QCOMPARE(fixture::allTexts(report->prepared()),
                 QStringList({"101 Jansen", "102 Jansen", "301 Claes"}));
    }

    // The state a detail reports follows its master's current record, also when no band reads the
    // detail's rows.
    void detailStateFollowsTheMaster() {
        Report report;
        ReportPage* dialog = dialogPage(report);
        addCustomersWithOrders(dialog, sqliteConnection());
        auto* query = addObject<TfrKVNQuery>(dialog, "Bestellingen",
                                             {{"Database", "Database1"},
                                              {"DataSource", "Klanten"},
                                              {"SQL", "SELECT nummer FROM orders WHERE klant_id = :id"}});
        // A master value needs no expression: id is taken from the current record of Klanten,
        // named by DataSource.
        query->setParameters({{"id", ParamType::Integer, ParamKind::MasterValue, {}}});
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_Klanten"),
                      "[_Klanten.\"naam\"] table [Orders.RecordCount] [Orders.IsEmpty] [Orders.EOF] "
                      "query [Bestellingen.RecordCount] [Bestellingen.IsEmpty] [Bestellingen.EOF]",
                      0, 500);
        // Only Klanten has a band, so reading these properties must itself bring the details up to
        // date. Jansen has two orders, Peeters none (empty and at the end) and Claes one; the
        // table and the query must agree on each line.
        QCOMPARE(printedLines(report), QStringList({"Jansen table 2 False False query 2 False False",
                                                    "Peeters table 0 True True query 0 True True",
                                                    "Claes table 1 False False query 1 False False"}));
    }

    // Lookup fields that need their own value: the report fails naming the field, the program lives.
    void lookupCycleIsRefused_data() {
        QTest::addColumn<QString>("orderKeys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("klantenLookBack");
        // The key of the field klant is klant itself, so its value would be needed to find its
        // value.
        QTest::newRow("its own name as key") << "klant"
                                             << "naam" << false;
        // klant in Orders asks for bestelling in Klanten, which looks in Orders for klant again.
        // Neither object refers to itself, so the circle shows only when the lookups are followed
        // across both.
        QTest::newRow("a circle through another object") << "klant_id"
                                                         << "bestelling" << true;
    }
    void lookupCycleIsRefused() {
        QFETCH(QString, orderKeys);
        QFETCH(QString, result);
        QFETCH(bool, klantenLookBack);
        Report report;
        ReportPage* dialog = dialogPage(report);
        addSqliteDatabase(dialog);
        auto* klanten =
            addObject<TfrKVNTable>(dialog, "Klanten", {{"Database", "Database1"}, {"TableName", "klanten"}});
        auto* orders =
            addObject<TfrKVNTable>(dialog, "Orders", {{"Database", "Database1"}, {"TableName", "orders"}});
        orders->setPersistentFields(
            {{data::FieldType::Integer, "klant_id", false, 0, {}, {}, {}, {}},
             {data::FieldType::String, "klant", true, 40, orderKeys, "Klanten", "id", result}});
        if (klantenLookBack)
            klanten->setPersistentFields(
                {{data::FieldType::Integer, "id", false, 0, {}, {}, {}, {}},
                 {data::FieldType::String, "bestelling", true, 40, "id", "Orders", "klant_id", "klant"}});
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_Orders"),
                      "[_Orders.\"klant\"]");
        // Rendered by the tool in a process of its own: endless recursion would end that process
        // and come back as "crashed", while this test program carries on.
        const QString printed = printedText(report);
        QVERIFY2(printed.startsWith("failed: ") && printed.contains("Lookup field 'klant'"),
                 qPrintable(printed));
    }

    // Masters chained further than any layout needs end in an error, not in a stack overflow.
    void longMasterChainFails() {
        Report report;
        ReportPage* dialog = dialogPage(report);
        addSqliteDatabase(dialog);
        addObject<TfrKVNTable>(dialog, "T0", {{"Database", "Database1"}, {"TableName", "klanten"}});
        // T1 has T0 as its master, T2 has T1, and so on up to T99, which makes 100 tables in one
        // chain.
        for (int i = 1; i < 100; ++i)
            addObject<TfrKVNTable>(dialog, QString("T%1").arg(i),
                                   {{"Database", "Database1"},
                                    {"TableName", "klanten"},
                                    {"MasterSource", QString("T%1").arg(i - 1)},
                                    {"MasterFields", "id"}});
        // The only band reads the last table, so preparing it has to walk up the whole chain and
        // passes the limit of 64 on the way.
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_T99"),
                      "[_T99.\"naam\"]");
        try {
            report.PrepareReport();
            QFAIL("a chain of 100 masters was followed");
        } catch (const EDatabaseError& error) {
            QVERIFY2(error.message().contains("more than 64 deep"), qPrintable(error.message()));
        }
    }

    // A script renames a table object (its data set follows) and reads fields through Fields[...];
    // the page count's second pass, as every build, starts from the names the layout gives.
    void scriptRenamesAndReadsFieldsByName() {
        Report report;
        ReportPage* dialog = dialogPage(report);
        addSqliteDatabase(dialog);
        addObject<TfrKVNTable>(dialog, "Klanten", {{"Database", "Database1"}, {"TableName", "klanten"}});
        ReportPage* page = fixture::reportPage(report);
        Band* title = fixture::band(page, BandType::ReportTitle, 20);
        // Runs before the title's memo is worked out, so that the memo can already use the new
        // name Klant.
        title->setProperty("OnBeforePrint", "Klanten.name := 'Klant'");
        fixture::memo(title, "[Klant.FIELDS['naam']] of [TOTALPAGES]");
        // No data set is called _Klant when the layout is built; it exists once the title's script
        // has run. The index may be any expression: 'pl' + 'aats' reads the field plaats.
        fixture::memo(fixture::band(page, BandType::MasterData, 20, "_Klant"),
                      "[Klant.Fields['naam']] in [Klant.Fields['pl' + 'aats']]");
        // TOTALPAGES takes a second pass, in which the script runs again. It asks for Klanten, so
        // it would fail if the first pass left the object named Klant.
        QCOMPARE(printedLines(report),
                 QStringList({"Jansen of 1", "Jansen in Gent", "Peeters in Brugge", "Claes in Gent"}));

        // Built again in this process, so that the objects can be inspected afterwards. The rename
        // belongs to the build only: the table is found under its layout name and the data set
        // _Klant is gone.
        report.PrepareReport();
        auto* table = dynamic_cast<TfrKVNTable*>(report.findComponent("Klanten"));
        QVERIFY(table);
        checkRenamed(report, *table, "Klanten", "Klant");
    }

    void scriptRenameAndFieldsErrors_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken") << "Klanten.Name := 'Database1'"
                                    << "a component named Database1 already exists";
        QTest::newRow("blank name") << "Klanten.Name := '  '"
                                    << "blank name";
        // Only the refusal is checked: a table object accepts a new Name from a script, a database
        // object does not.
        QTest::newRow("database not renamable") << "Database1.Name := 'Db'"
                                                << "cannot set Database1.Name";
        QTest::newRow("unknown field") << "x := Klanten.Fields['nergens']"
                                       << "nergens";
        QTest::newRow("empty index") << "x := Klanten.Fields[]"
                                     << "an index is missing";
    }
    void scriptRenameAndFieldsErrors() {
        QFETCH(QString, script);
        QFETCH(QString, message);
        Report report;
        ReportPage* dialog = dialogPage(report);
        addSqliteDatabase(dialog);
        addObject<TfrKVNTable>(dialog, "Klanten", {{"Database", "Database1"}, {"TableName", "klanten"}});
        Band* title = fixture::band(fixture::reportPage(report), BandType::ReportTitle, 20);
        title->setProperty("OnBeforePrint", script);
        try {
            report.PrepareReport();
            QFAIL("the script ran");
        } catch (const Exception& error) {
            // Compares a part of the message, so the rest of the wording may change; the part has
            // to name the cause.
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    // Table names reach the database quoted, whatever they hold.
    void tableNamesAreAlwaysQuoted_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("schema");
        QTest::newRow("SQLite") << sqliteConnection() << "main";
        QTest::newRow("ODBC") << "Driver=SQLite3;Database=" + m_sqlite << "main";
        QTest::newRow("PostgreSQL") << dbfixture::postgresConnectionString() << "public";
    }
    void tableNamesAreAlwaysQuoted() {
        QFETCH(QString, connectionString);
        QFETCH(QString, schema);
        if (connectionString.isEmpty())
            QSKIP("No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)");
        SqlConnection connection;
        try {
            connection.open(connectionString);
        } catch (const Exception& error) {
            QSKIP(qPrintable("database not reachable: " + error.message()));
        }
        dbfixture::fill(connectionString);
        // Placed in a statement unquoted, this text would read from klanten and add a row
        // 'gestolen'. Quoted, it is one long name of a table that does not exist yet.
        const QString injection = "klanten WHERE 0 UNION SELECT 9, 'gestolen', 'x' --\"";
        // The same name as SQL writes it: double quotes around it, and the quote inside doubled.
        // In the same way, weird "name" becomes "weird ""name""".
        const QString injectionTable = "\"klanten WHERE 0 UNION SELECT 9, 'gestolen', 'x' --\"\"\"";
        // The drops come first because these tables outlive a data row: ODBC uses the same file as
        // SQLite, and a server keeps them between runs. A leftover table would make CREATE fail,
        // or let the long name be found before it should be.
        for (const QString& statement : {QString("DROP TABLE IF EXISTS \"weird \"\"name\"\"\""),
                                         QString("DROP TABLE IF EXISTS ") + injectionTable,
                                         QString("CREATE TABLE \"weird \"\"name\"\"\" (naam VARCHAR(40))"),
                                         QString("INSERT INTO \"weird \"\"name\"\"\" VALUES ('raar')")})
            connection.execute(statement);

        // Prints a table of the given name in a fresh report. A database error comes back as the
        // single text "error", so found and missing tables are compared in the same way.
        const auto rowsOf = [&](const QString& tableName) {
            Report report;
            ReportPage* dialog = dialogPage(report);
            addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", connectionString}});
            addObject<TfrKVNTable>(dialog, "T", {{"Database", "Database1"}, {"TableName", tableName}});
            fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_T"),
                          "[_T.\"naam\"]");
            try {
                report.PrepareReport();
            } catch (const EDatabaseError&) {
                return QStringList{"error"};
            }
            return fixture::allTexts(report.prepared());
        };
        QCOMPARE(rowsOf("weird \"name\""), QStringList{"raar"});
        // The dot still separates schema and table: main.klanten quoted as one name would be a
        // table that does not exist.
        QCOMPARE(rowsOf(schema + ".klanten"), QStringList({"Jansen", "Peeters", "Claes"}));
        QCOMPARE(rowsOf("\"klanten\""), QStringList{"error"}); // quotes are part of the name
        // An error is the right answer here, as no table has this name. A row with 'gestolen'
        // would mean that part of the name ran as SQL.
        QCOMPARE(rowsOf(injection), QStringList{"error"});
        connection.execute("CREATE TABLE " + injectionTable + " (naam VARCHAR(40))");
        connection.execute("INSERT INTO " + injectionTable + " VALUES ('echt')");
        // Now that the table exists, the same name must lead to its own row, so an odd name is
        // neither refused nor altered.
        QCOMPARE(rowsOf(injection), QStringList{"echt"});
    }

    void fileObjectReadsTheJobThatDataSourceNames() {
        Report report;
        // The file object gets no path of its own; it reads the one in this variable. The path is
        // quoted because the variable holds an expression.
        report.dictionary().Set("DataSource",
                                Dictionary::quoted(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"));
        addObject<TfrKVNFile>(dialogPage(report), "Job");
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_Job"),
                      "[_Job.\"Aantal\"]");
        report.PrepareReport();
        QVERIFY(report.PreparedPageCount() > 0);
        QVERIFY(!fixture::allTexts(report.prepared()).isEmpty());
    }

    // A table opened when the layout loads, and read before its band (the title): every build
    // and both passes of one begin at its first row, its detail following along.
    void everyBuildReadsATableFromItsFirstRow() {
        Report built;
        buildCustomerLayout(built, sqliteConnection());
        // Stored in the layout, so the reloaded report has the table open before its first build.
        built.findComponent("Klanten")->setProperty("Active", true);
        ReportPage* customers = built.findPage("Page2");
        // Reads the first record before the master band starts, which must not make the band skip
        // it or start further on.
        fixture::memo(fixture::band(customers, BandType::ReportTitle, 20), "Eerste [_Klanten.\"naam\"]");
        // The total page count needs a second pass, so each build reads the table twice and has to
        // return to the first row in between.
        fixture::memo(fixture::band(customers, BandType::PageFooter, 20), "[PAGE#]/[TOTALPAGES]");
        auto report = reloaded(built);
        // Makes sure of the starting point: the three customers are loaded although nothing has
        // been prepared.
        QVERIFY(report->findDataset("_Klanten")->recordCount() == 3);
        for (int build = 1; build <= 2; ++build) {
            report->PrepareReport();
            // The title and the band both begin with Jansen, in the second build as in the first.
            // The footer gives 1/2 because the city list is the second page.
            QCOMPARE(
                fixture::pageTexts(report->prepared().pages.front()),
                QStringList({"Eerste Jansen", "Jansen", "101", "102", "Peeters", "Claes", "301", "1/2"}));
        }
    }

    // A script that adds to a query's SQL does so once in every build, not once more per copy.
    void scriptChangesToTheSqlLastOneBuild() {
        Report report;
        ReportPage* dialog = dialogPage(report);
        addSqliteDatabase(dialog);
        addObject<TfrKVNQuery>(dialog, "Namen",
                               {{"Database", "Database1"}, {"SQL", "SELECT naam FROM klanten"}});
        ReportPage* page = fixture::reportPage(report);
        // The title comes before the master band, so the line is added in time for the query that
        // the band reads.
        fixture::band(page, BandType::ReportTitle, 20)
            ->setProperty("OnBeforePrint", "Namen.SQL.Add('ORDER BY naam')");
        fixture::memo(fixture::band(page, BandType::MasterData, 20, "_Namen"), "[_Namen.\"naam\"]");
        for (int build = 1; build <= 2; ++build) {
            report.PrepareReport();
            // The names come sorted, while the table holds Jansen, Peeters, Claes, so the added
            // line did take effect. If it stayed in the SQL, the second build would have ORDER BY
            // twice, which is not valid SQL.
            QCOMPARE(fixture::allTexts(report.prepared()), QStringList({"Claes", "Jansen", "Peeters"}));
        }
    }

    // The designer opened the file object on a sample; the job's build reads the job.
    void fileObjectOpenedOnTheDesignersSampleReadsTheJob() {
        // Writes a recordset file with one row in the column Klant and returns its path, so the
        // two files differ only in the text they print.
        const auto recordset = [this](const QString& name, const QString& klant) {
            auto rows = fixture::table({"Klant"}, {{klant}});
            const QString path = m_dir.filePath(name);
            data::saveRecordsetFile(path, *rows);
            return path;
        };
        Report built;
        built.dictionary().Set("DataSource", Dictionary::quoted(recordset("voorbeeld.kvx", "Voorbeeld")));
        addObject<TfrKVNFile>(dialogPage(built), "Job", {{"Active", true}});
        fixture::memo(fixture::band(fixture::reportPage(built), BandType::MasterData, 20, "_Job"),
                      "[_Job.\"Klant\"]");
        auto report = reloaded(built);
        // Confirms that the object is already open on the sample. Otherwise the build below would
        // open it for the first time and prove nothing about reading again.
        QVERIFY(report->findComponent("Job")->property("Active").toBool());
        // The variable changes while the object is open, so the build has to drop the rows of the
        // sample and read the file now named.
        report->dictionary().Set("DataSource", Dictionary::quoted(recordset("R0001.kvx", "Echt")));
        report->PrepareReport();
        QCOMPARE(fixture::allTexts(report->prepared()), QStringList{"Echt"});
    }

    void parameterTypeBeyondTableStopsLoading() {
        QFile file(layoutPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<layout version=\"1\"><page class=\"DialogPage\" name=\"D\">"
                   "<object class=\"TfrKVNQuery\" name=\"Q\" SQL=\"SELECT :a\" "
                   "Params=\"a|11|1|[X]\"/></page></layout>");
        file.close();
        Report report;
        // Loading throws here and does not merely return false, so the caller learns why the
        // layout was refused.
        QVERIFY_THROWS_EXCEPTION(ELayoutError, report.LoadFromFile(layoutPath()));
        // The page element comes before the object that fails, so this checks that no partly read
        // page stays in the report.
        QVERIFY(report.pages().empty());
    }

    void exportsTheDataObjectsAttributes() {
        Report report;
        buildCustomerLayout(report, sqliteConnection());
        auto* database = dynamic_cast<TfrKVNDatabase*>(report.findComponent("Database1"));
        // Opens the connection for real, so that the export has an open database to describe; the
        // attribute Connected below must then read True.
        database->setProperty("Connected", true);
        const QString xml = QString::fromUtf8(exportForm(report));
        QVERIFY2(xml.contains("<TfrKVNDatabase Name=\"Database1\""), qPrintable(xml));
        QVERIFY(xml.contains("LoginPrompt=\"False\" Connected=\"True\""));
        // The export names the master by its data source, "db" plus the object's name, where the
        // layout property MasterSource holds plain Klanten.
        QVERIFY(xml.contains("TableName=\"orders\" Master=\"dbKlanten\" MasterFields=\"id\""));
        QVERIFY(xml.contains("<TfrKVNQuery Name=\"Stadgenoten\""));
        // The line break is written as &#10;, because an XML reader turns a raw line break inside
        // an attribute into a blank and the SQL would lose its lines.
        QVERIFY(xml.contains("SQL.text=\"SELECT naam&#10;FROM klanten"));
        QVERIFY(xml.contains("Propdata=\"0A506172616D6574657273"));
        QVERIFY(xml.contains("<MasterData Name=\"MasterData1\""));
        QVERIFY(xml.contains("DataSet=\"_Klanten\""));
        QVERIFY(xml.contains("Text=\"[_Klanten.&quot;naam&quot;]\""));
    }

    void toolExportsTheExamples_data() {
        QTest::addColumn<QString>("layout");
        // Goes through the folders below examples as well, so a new layout there becomes a test
        // row without a change here.
        QDirIterator it(ORDEXA_SOURCE_DIR "/examples", {"*.kvf"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }

    // Every page, band and object of the layout is an element named after its kind, in the
    // layout's order, with its name.
    void toolExportsTheExamples() {
        QFETCH(QString, layout);
        const QString out = m_dir.filePath(QFileInfo(layout).completeBaseName() + ".xml");
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", {"export-form", layout, out});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        Report report;
        QVERIFY(report.LoadFromFile(layout));
        // The expected list comes from loading the same layout: for each page its own line, then
        // each band followed by its objects, then the objects placed on the page itself. The
        // export must keep exactly this order.
        QStringList expected;
        for (const auto& page : report.pages()) {
            expected << (page->kind() == ReportPage::Kind::Report ? "ReportPage " : "DialogPage ") +
                            page->name();
            for (const auto& band : page->bands()) {
                expected << bandTypeName(band->type()) + " " + band->name();
                for (const auto& object : band->objects())
                    expected << object->className() + " " + object->name();
            }
            for (const auto& object : page->objects())
                expected << object->className() + " " + object->name();
        }
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // Steps over the root element, so Report itself does not end up in the list compared
        // below.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), "Report");
        QStringList exported;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != u"Variable")
                exported << xml.name().toString() + " " + xml.attributes().value("Name").toString();
        // The loop also stops at malformed XML, since atEnd() is true after an error. Checking
        // this first reports the parse error and not a puzzling difference between the lists.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(exported, expected);
    }

    // The invoice's own values: its file object, paper, bands and memos in the layout's points.
    void toolExportsTheInvoicesValues() {
        const QString out = m_dir.filePath("factuur.xml");
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool",
                   {"export-form", ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf", out});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Searched as plain bytes, so these checks fix the order and spelling of the attributes as
        // well as their values.
        const QByteArray xml = file.readAll();
        QVERIFY2(xml.contains("<TfrKVNFile Name=\"Job\""), xml.constData());
        QVERIFY(xml.contains("<MasterData Name=\"Regels\""));
        QVERIFY(xml.contains("DataSet=\"_Job\""));
        QVERIFY(xml.contains("<Memo Name=\"Kop\" Left=\"330\" Top=\"0\" Width=\"180\" Height=\"30\""));
        QVERIFY(xml.contains("Font.Size=\"22\" Font.Bold=\"true\""));
        // 595.28 points is the width of A4 paper: 210 mm / 25.4 * 72.
        QVERIFY(xml.contains("PaperWidth=\"595.28\""));
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class stands in this
// source file and not in a header; without it the class would lack its meta-object and not link.
QTEST_MAIN(TestDataObjects)
#include "test_dataobjects.moc"
