/*
 * Starts the built ordexa-tool as a separate process and checks what its caller sees: exit status,
 * standard output and standard error. Job files are written to a temporary folder, handed over by
 * full path and read back afterwards. The conversions themselves are covered in detail elsewhere;
 * here the command line around them counts.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The operators' sub-commands for job files, run as the operators run them.
class TestJobTools : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_jobs;

    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };

    // Waits up to thirty seconds for the tool to end, then collects its two output streams
    // separately, so that tests can tell a result from an error message.
    static Result run(const QStringList& args) {
        QProcess tool;
        tool.setProgram(QStringLiteral(ORDEXA_BINARY_DIR "/bin/ordexa-tool"));
        tool.setArguments(args);
        tool.start();
        tool.waitForFinished(30000);
        return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
    }

    QString jobFile(const QString& name, const QByteArray& contents) {
        const QString fileName = m_jobs.filePath(name);
        QFile file(fileName);
        // QVERIFY returns without a value and cannot be used in a function that returns a string,
        // so a failed write ends the whole run.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the job file");
        file.write(contents);
        return fileName;
    }

    static QByteArray contentsOf(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs before the other tests. Child processes inherit this environment, so the tool looks for
    // its settings in an empty temporary folder and not in those of the person running the tests.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void kvc2kvxPrintsTheNewName() {
        // Byte 82 hex comes out as &#233;, so the command reads the file as OEM text. The
        // extension is replaced by an upper-case KVX.
        const Result result = run({"kvc2kvx", jobFile("R0001.kvc", "a=[\x82]\n")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, m_jobs.filePath("R0001.KVX").toUtf8() + "\n");
        QCOMPARE(contentsOf(m_jobs.filePath("R0001.KVX")), QByteArray("a='&#233;'\r\n"));
    }

    void ini2kvtPrintsTheNewName() {
        // Unlike kvc2kvx, this command keeps the full old name and adds .kvt to it.
        const Result result = run({"ini2kvt", jobFile("job.ini", "[DETAIL]\ntext\n")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, m_jobs.filePath("job.ini.kvt").toUtf8() + "\n");
    }

    void dumpPrintsFieldsAndRows() {
        const Result result = run({"dump", ORDEXA_SOURCE_DIR "/tests/data/fixtures/sample.kvx"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, contentsOf(ORDEXA_SOURCE_DIR "/tests/data/fixtures/sample.dump"));
    }

    void failuresLeaveTheFileUntouched_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("kvc with unclosed bracket")
            << "kvc2kvx" << QByteArray("a=[b\n") << QByteArray("Line 1");
        QTest::newRow("dump of no recordset") << "dump" << QByteArray("<xml/>") << QByteArray("no schema");
    }
    void failuresLeaveTheFileUntouched() {
        QFETCH(QString, command);
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, message);
        // Each row uses the same name; opening for writing empties the file, so nothing of the
        // previous row remains.
        const QString fileName = jobFile("bad.kvc", contents);
        const Result result = run({command, fileName});
        QCOMPARE(result.status, 1);
        // The message is looked for as a part of standard error, and the full text is printed when
        // it is absent.
        QVERIFY2(result.err.contains(message), result.err.constData());
        QCOMPARE(contentsOf(fileName), contents);
    }

    // Wrong use ends with status 2, a job that cannot be done with 1.
    void badUse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no file") << QStringList{"dump"} << 2;
        QTest::newRow("two files") << QStringList{"kvc2kvx", "a.kvc", "b.kvc"} << 2;
        QTest::newRow("missing file") << QStringList{"ini2kvt", "/nonexistent/job.ini"} << 1;
    }
    void badUse() {
        QFETCH(QStringList, args);
        const Result result = run(args);
        // QTEST compares with the "status" column directly, so that column needs no QFETCH.
        QTEST(result.status, "status");
        QVERIFY(!result.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJobTools)
#include "test_jobtools.moc"
