/*
 * Checks what happens when a server stays silent, a statement runs on or an SQLite file is
 * missing, and that dates print alike through each driver. initTestCase comes first: it fills a
 * one-row table in SQLite and, where a server can be reached, in PostgreSQL. The data-driven tests
 * then pick their connection by the tag of their row. The silent server is a listening socket of
 * this process that sends nothing. Timeouts are shared by the whole process, so tests that shorten
 * them hold a scope object that puts the old ones back. The last two tests run whole layouts, one
 * in this process and one through the command line tool.
 */
#include "../../engine/reportfixture.h"
#include "../../render/jobfixture.h"
#include "databasefixture.h"
#include "dataobjectfixture.h"
#include "render/kvxjob.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/sqlcall.h"
#include "runtime/dataobjects/sqlinterrupt.h"
#include "support/databasetimeouts.h"
#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <future>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::engine;

namespace {

// The timeouts of one test, short so that a test that waits for them ends soon.
class TimeoutsScope {
public:
    // The old values are copied in the initializer list, before the body overwrites the shared
    // ones.
    TimeoutsScope(int connectSeconds, int statementSeconds) : m_previous(databaseTimeouts()) {
        databaseTimeouts() = {connectSeconds, statementSeconds};
    }
    // Runs as well when a failed check returns early or an exception leaves the test, so short
    // timeouts do not reach the next test.
    ~TimeoutsScope() { databaseTimeouts() = m_previous; }

private:
    DatabaseTimeouts m_previous;
};

} // namespace

// Databases that do not answer, or answer too late, and a database file that is not there; the
// dates and times every driver gives.
class TestDatabaseWaits : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the file in m_dir that both the SQLite and the ODBC connection strings name.
    QString m_sqlite;
    QString m_postgres; // empty without the private server
    // Takes every connection and never says a word.
    QTcpServer m_silent;

    QString sqliteConnection() const { return "Provider=SQLite;Data Source=" + m_sqlite; }
    QString silentPostgres() const {
        // The port is known only once m_silent listens. The password is a word of its own, so that
        // a test can search an error message for it.
        return QString("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=x;User ID=u;Password=Geheim42")
            .arg(m_silent.serverPort());
    }
    // Goes by the start of the tag, so "SQLite, time up" and "SQLite, renamed columns" both give
    // the SQLite string. Other tags give m_postgres, which is empty without a server; callers must
    // skip the row then.
    QString connectionFor(const QString& tag) const {
        if (tag.startsWith("SQLite"))
            return sqliteConnection();
        // The ODBC driver reads the very file that was filled through the SQLite driver.
        if (tag.startsWith("ODBC"))
            return "Driver=SQLite3;Database=" + m_sqlite;
        return m_postgres;
    }

    // Drops the table first, because a server may still have it from an earlier run. The single
    // row holds 3 September 2024 and 10:15 as a date, as a timestamp and as a time.
    static void fillMoments(const QString& connectionString) {
        SqlConnection connection;
        connection.open(connectionString);
        for (const char* statement : {"DROP TABLE IF EXISTS momenten",
                                      "CREATE TABLE momenten (dag DATE, moment TIMESTAMP, tijd TIME)",
                                      "INSERT INTO momenten VALUES ('2024-09-03', '2024-09-03 10:15:00', "
                                      "'10:15:00')"})
            connection.execute(QString::fromLatin1(statement));
    }

    // Runs ordexa-tool with the settings store of the test; its exit status, and its error output
    // in `errors`.
    int runTool(const QStringList& args, QString* errors = nullptr) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // On Linux the tool then keeps its settings under m_dir: what one run stores the next one
        // finds, and the settings of the user stay as they are.
        environment.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        tool.setProcessEnvironment(environment);
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", args);
        // A tool that does not start, is not back within two minutes or crashes gives -1, which
        // differs from the statuses the tests expect.
        if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        if (errors)
            *errors = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }

private Q_SLOTS:
    void initTestCase() {
        // A check that fails in initTestCase makes Qt Test leave out the test functions, so none
        // of them runs without its folder or its silent server.
        QVERIFY(m_dir.isValid());
        // No port is given, so the system picks a free one. Clients get their TCP connection
        // because the socket listens, but nothing here writes a reply.
        QVERIFY(m_silent.listen(QHostAddress::LocalHost));
        // Has to come before the first ODBC connection, since it may set the environment variable
        // that tells the driver manager where the driver is registered.
        dbfixture::registerSqliteOdbcDriver(m_dir);
        m_sqlite = m_dir.filePath("momenten.db");
        dbfixture::createSqliteFile(m_sqlite);
        fillMoments(sqliteConnection());
        const QString postgres = dbfixture::postgresConnectionString();
        // m_postgres is set only after the table is filled. A server that is named but cannot be
        // reached leaves it empty, and the PostgreSQL rows are skipped instead of failing.
        try {
            if (!postgres.isEmpty()) {
                fillMoments(postgres);
                m_postgres = postgres;
            }
        } catch (const Exception& error) {
            qWarning("PostgreSQL server not reachable: %s", qPrintable(error.message()));
        }
    }

    void silentServerEndsInTheConnectTimeout() {
        const TimeoutsScope timeouts(1, 1);
        SqlConnection connection;
        try {
            connection.open(silentPostgres());
            // QFAIL records the failure and returns from the test, so the handler below cannot
            // take it for the expected exception.
            QFAIL("a server that never answers is no connection");
        } catch (const EDatabaseError& error) {
            // The message shows the connection with its password masked: the stars must be there
            // and the password must not.
            QVERIFY2(error.message().startsWith("Cannot connect to"), qPrintable(error.message()));
            QVERIFY2(error.message().contains("***") && !error.message().contains("Geheim42"),
                     qPrintable(error.message()));
        }
        // A failed open must not leave the object looking connected.
        QVERIFY(!connection.isOpen());
    }

    // Given up on, by the timeout or by the person waiting, the statement ends with a message; the
    // next one connects again and runs.
    void givenUpStatementEndsAndTheNextRuns_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        // The 1 in the expected message is the statement timeout that the test sets for rows that
        // are not cancelled.
        QTest::newRow("SQLite, time up") << dbfixture::kEndless << false << "no answer within 1 s";
        QTest::newRow("SQLite, cancelled") << dbfixture::kEndless << true << "cancelled";
        // Here the expected words come from the server's own error, which must reach the caller
        // inside the message.
        QTest::newRow("PostgreSQL, time up") << "SELECT pg_sleep(30)" << false << "statement timeout";
        QTest::newRow("PostgreSQL, cancelled") << "SELECT pg_sleep(30)" << true << "cancelled";
    }
    void givenUpStatementEndsAndTheNextRuns() {
        QFETCH(QString, sql);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const QString connectionString = connectionFor(QTest::currentDataTag());
        if (connectionString.isEmpty())
            QSKIP("No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)");
        // A cancelled row gets 0 as its statement timeout, so that the waiter ends the statement
        // after its 300 ms and not the clock.
        const TimeoutsScope timeouts(5, cancel ? 0 : 1);
        SqlConnection connection;
        connection.open(connectionString);
        dbfixture::GivingUpWaiter waiter;
        try {
            // Filled only for the cancelled rows. It is declared inside the try block, so it is
            // gone before the later select, which must not run under the waiter that gives up.
            std::optional<SqlWaitScope> waiting;
            if (cancel)
                waiting.emplace(waiter);
            connection.select(sql);
            QFAIL("the statement should not come back");
        } catch (const EDatabaseError& error) {
            QVERIFY2(error.message().startsWith("The statement failed"), qPrintable(error.message()));
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
        // gaveUp starts as false and only the waiter changes it, so in the timeout rows it shows
        // that the waiter was not used.
        QCOMPARE(waiter.gaveUp, cancel);
        QCOMPARE(connection.select("SELECT 1 AS x").fieldByName("x").asInteger(), 1);
        QCOMPARE(connection.driverName(), connectionString.contains("SQLite") ? "QSQLITE" : "QPSQL");
        connection.close();
        QCOMPARE(connection.driverName(), QString());
    }

    // The interrupt taken from an open connection stops its running statement from another
    // thread, through the client library the driver loaded. Both statements end by themselves
    // within about half a minute, so a missing interrupt fails the test without hanging it.
    void interruptStopsTheRunningStatement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("SQLite") << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                   "WHERE x < 200000000) SELECT count(*) FROM c"
                                << "interrupted";
        QTest::newRow("PostgreSQL") << "SELECT pg_sleep(30)"
                                    << "canceling statement";
    }
    void interruptStopsTheRunningStatement() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        const bool sqlite = QTest::currentDataTag() == QLatin1String("SQLite");
        if (!sqlite && m_postgres.isEmpty())
            QSKIP("No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)");
        // A Qt connection may be used only in the thread that made it, so the worker opens it and
        // passes just the interrupt to this thread.
        std::promise<std::function<void()>> interrupt;
        // Atomic because this thread reads it while the worker runs. The error text needs no such
        // care, as it is read only after the worker has ended.
        std::atomic<bool> done = false;
        QString error;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            {
                // The connection and its query live in an inner block, so both are gone when
                // removeDatabase is called; Qt warns about a connection that is still in use.
                QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", "interrupted");
                if (sqlite) {
                    db.setDatabaseName(m_sqlite);
                } else {
                    db.setHostName(qEnvironmentVariable("PGHOST"));
                    db.setPort(qEnvironmentVariableIntValue("PGPORT"));
                    db.setDatabaseName("postgres");
                    db.setUserName(qEnvironmentVariable("PGUSER", "ordexa_test"));
                }
                // The promise must get a value even when the open fails, or get() in the other
                // thread would wait forever. The empty function then skips the loop and fails the
                // check on stop.
                interrupt.set_value(db.open() ? statementInterrupt(db) : std::function<void()>());
                QSqlQuery query(db);
                // A statement that ends by itself leaves the error empty, and the check on the
                // message then fails.
                if (!query.exec(sql) || !query.next())
                    error = query.lastError().text();
            }
            QSqlDatabase::removeDatabase("interrupted");
            done = true;
        }));
        thread->start();
        // Waits until the worker has tried to open, so the time for connecting does not count on
        // the clock.
        const std::function<void()> stop = interrupt.get_future().get();
        QElapsedTimer clock;
        clock.start();
        // The statement may not have started when the first interrupt comes.
        while (stop && !done && clock.elapsed() < 20000) {
            stop();
            QThread::msleep(20);
        }
        // Comes before the checks, because a failed check returns at once and the worker still
        // uses the local variables it captured by reference.
        thread->wait();
        QVERIFY2(stop, "no interrupt for an open connection");
        // The clock includes the wait above. A sleep of 30 seconds that was never interrupted
        // would end well past 20, so it cannot pass as stopped.
        QVERIFY2(clock.elapsed() < 20000, "the statement ran on");
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void missingSqliteFileIsNeitherOpenedNorCreated() {
        const QString path = m_dir.filePath("getypt.db");
        try {
            SqlConnection().open("Provider=SQLite;Data Source=" + path);
            QFAIL("a file that is not there is no database");
        } catch (const EDatabaseError& error) {
            QVERIFY2(error.message().endsWith("database file not found: " + path),
                     qPrintable(error.message()));
        }
        // SQLite by itself creates a file that is missing, which would turn a mistyped path into
        // an empty database; the failed open must leave nothing behind.
        QVERIFY(!QFile::exists(path));
    }

    // A layout without display formats prints dates and times alike from every driver, in the
    // program's formats.
    void datesAndTimesPrintThroughTheFormats_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("SQLite") << "SELECT * FROM momenten";
        QTest::newRow("ODBC") << "SELECT * FROM momenten";
        QTest::newRow("PostgreSQL") << "SELECT * FROM momenten";
        // The new names match no column of the table, so recognising dates by the name of a result
        // column would fail here.
        QTest::newRow("SQLite, renamed columns") << "SELECT dag AS d, moment AS m, tijd AS t FROM momenten";
    }
    void datesAndTimesPrintThroughTheFormats() {
        QFETCH(QString, sql);
        const QString connectionString = connectionFor(QTest::currentDataTag());
        if (connectionString.isEmpty())
            QSKIP("No PostgreSQL server: PGHOST and PGPORT are not set (scripts/test.sh starts one)");
        const FormatSettings formats = formatSettings();
        // Both formats differ from the stored text, 2024-09-03 and 10:15:00, so a value that was
        // printed as plain text would not match.
        formatSettings().shortDateFormat = "dd-MM-yyyy";
        formatSettings().longTimeFormat = "HH.mm.ss";
        TfrKVNComponents components;
        const bool renamed = sql.contains(" AS ");
        Report printed;
        ReportPage* again = dofixture::dialogPage(printed);
        dofixture::addObject<TfrKVNDatabase>(again, "Database1", {{"DatabaseName", connectionString}});
        // The query finds its database by the name Database1, and the band reads the rows as _Q,
        // the name of the query with an underscore in front.
        dofixture::addObject<TfrKVNQuery>(again, "Q", {{"Database", "Database1"}, {"SQL", sql}});
        fixture::memo(fixture::band(fixture::reportPage(printed), BandType::MasterData, 20, "_Q"),
                      renamed ? "[_Q.\"d\"]|[_Q.\"m\"]|[_Q.\"t\"]"
                              : "[_Q.\"dag\"]|[_Q.\"moment\"]|[_Q.\"tijd\"]");
        printed.PrepareReport();
        const QStringList texts = fixture::allTexts(printed.prepared());
        // Put back before the comparison, which leaves the test on a mismatch and would carry
        // these formats into later tests.
        formatSettings() = formats;
        // One record gives one text; the timestamp prints as the short date, a space and the long
        // time.
        QCOMPARE(texts, QStringList({"03-09-2024|03-09-2024 10.15.00|10.15.00"}));
    }

    // A job takes the timeouts of its settings; a job whose data cannot be read fails as any
    // job whose layout fails, its file kept.
    void jobOnASilentServerFailsAsADataError() {
        // Needed for its destructor, as the job overwrites the shared timeouts. It starts at 10
        // seconds, so the 1 checked below can only come from the job's settings.
        const TimeoutsScope restored(10, 60);
        jobfixture::Folders f;
        f.settings.pdfPermanent = true;
        f.settings.connectTimeout = 0.5;
        TfrKVNComponents components;
        Report layout;
        layout.dictionary().Set("DataSource", "''");
        ReportPage* dialog = dofixture::dialogPage(layout);
        dofixture::addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", silentPostgres()}});
        dofixture::addObject<TfrKVNQuery>(dialog, "Q", {{"Database", "Database1"}, {"SQL", "SELECT 1 AS x"}});
        fixture::memo(fixture::band(fixture::reportPage(layout), BandType::MasterData, 20, "_Q"),
                      "[_Q.\"x\"]");
        layout.SaveToFile(f.path("Layout/Stil.KVF"));
        // The job names the layout without folder or extension, though it was saved as
        // Layout/Stil.KVF.
        const QString job = f.job("R0001.kvx", {{"LayoutFile", "Stil"}});
        jobfixture::RecordingInteraction ui;
        render::KvxJobProcessor processor(render::RunMode::Pdf, nullptr, ui);
        try {
            processor.ProcessKvxJob(job, true, false, f.settings);
            QFAIL("the job's data cannot be read");
        } catch (const EDatabaseError& error) {
            // The name of the query comes first, so the message tells which data object failed.
            QVERIFY2(error.message().startsWith("Q: Cannot connect to"), qPrintable(error.message()));
        }
        // The setting of half a second must become a whole second and not be cut down to 0.
        QCOMPARE(databaseTimeouts().connectSeconds, 1);
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(!QFileInfo::exists(f.path("PDF/R0001.pdf")));
    }

    // The command line waits as long as the settings say, and a layout whose data cannot be read
    // fails as any other.
    void renderOnASilentServerFails() {
        // A first run of the tool stores the timeout and the render below, a second process, reads
        // it from the same settings folder.
        QCOMPARE(runTool({"settings", "set", "Database", "ConnectTimeout_VALUE", "1"}), 0);
        TfrKVNComponents components;
        Report report;
        ReportPage* dialog = dofixture::dialogPage(report);
        dofixture::addObject<TfrKVNDatabase>(dialog, "Database1", {{"DatabaseName", silentPostgres()}});
        dofixture::addObject<TfrKVNQuery>(dialog, "Q", {{"Database", "Database1"}, {"SQL", "SELECT 1 AS x"}});
        fixture::memo(fixture::band(fixture::reportPage(report), BandType::MasterData, 20, "_Q"),
                      "[_Q.\"x\"]");
        const QString layout = m_dir.filePath("stil.kvf");
        report.SaveToFile(layout);
        QString errors;
        // The tool connects to the socket of this process. The system completes that connection
        // even while this thread is blocked in runTool, and then no reply follows. Status 1 is a
        // reported failure, unlike the -1 of a crash or a hang.
        QCOMPARE(runTool({"render", layout, "--pdf", m_dir.filePath("stil.pdf")}, &errors), 1);
        QVERIFY2(errors.contains("Q: Cannot connect to"), qPrintable(errors));
        QVERIFY(!QFile::exists(m_dir.filePath("stil.pdf")));
    }
};

// Runs under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDatabaseWaits)
#include "test_databasewaits.moc"
