/*
 * Runs the built ordexa-tool as a separate process and checks its exit status, standard output and
 * standard error. Most tests go through run(), while the one on concurrent writers starts shell
 * scripts of its own and reads the outcome through RegistryStore. The tool and the test share one
 * settings store because child processes inherit XDG_CONFIG_HOME. That directory is emptied before
 * each test, so no test depends on values that another has stored.
 */
#include "config/registrystore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

class TestSettingsTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

    // The two output streams are kept apart because a failing call must write its reason to one
    // and leave the other empty.
    struct Result {
        int status;
        QString out;
        QString err;
    };

    // Blocks until the tool ends, for at most 30 seconds. The arguments reach the tool without a
    // shell, so they need no quoting.
    Result run(const QStringList& args) {
        QProcess tool;
        tool.setProgram(QStringLiteral(ORDEXA_BINARY_DIR "/bin/ordexa-tool"));
        tool.setArguments(args);
        tool.start();
        tool.waitForFinished(30000);
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too. removeRecursively() deletes the directory
    // itself as well, hence the mkpath() after it.
    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void setThenGet() {
        QCOMPARE(run({"settings", "set", "Setup", "ImportPath_TEXT", "/tmp/x"}).status, 0);
        // Section and name are spelled in lower case on purpose: the lookup must ignore case.
        const Result got = run({"settings", "get", "setup", "importpath_text"});
        QCOMPARE(got.status, 0);
        QCOMPARE(got.out, QStringLiteral("/tmp/x\n"));
        // The value went to the default store, so the same name in another store is missing and
        // gives status 1.
        QCOMPARE(run({"settings", "--store", "Lumexa", "get", "Setup", "ImportPath_TEXT"}).status, 1);
        QCOMPARE(run({"settings", "set", "kvx", "LayoutPath_TEXT", "/l"}).status, 0);
        // The list keeps the spelling used when writing. "kvx" comes before "Setup" although it
        // was written later and a plain ASCII sort would put the capital first.
        QCOMPARE(run({"settings", "list"}).out,
                 QStringLiteral("[kvx]\nLayoutPath_TEXT=/l\n[Setup]\nImportPath_TEXT=/tmp/x\n"));
    }

    // Wrong use ends with status 2, a failure with 1; either says why on standard error.
    void badUse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("no action") << QStringList{"settings"} << 2;
        QTest::newRow("get without name") << QStringList{"settings", "get", "Setup"} << 2;
        QTest::newRow("store without name") << QStringList{"settings", "list", "--store"} << 2;
        // The only row whose command line is well formed; it fails because the value is not
        // stored, hence 1 and not 2.
        QTest::newRow("missing value") << QStringList{"settings", "get", "Setup", "Nothing_TEXT"} << 1;
    }

    void badUse() {
        QFETCH(QStringList, args);
        const Result result = run(args);
        QTEST(result.status, "status");
        QVERIFY(!result.err.isEmpty());
        // Keeps a script that captures the output from taking an error text for a value.
        QVERIFY(result.out.isEmpty());
    }

    // The tool's help and each command's list every option the command takes.
    void helpListsEveryOption_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("tool") << QStringList{"--help"}
                              << QStringList{"settings [--store NAME]",
                                             "render LAYOUT [--job FILE.kvx]",
                                             "process FILE.kvx [--pdf-mode] [--manual]",
                                             "printers",
                                             "0 done, 1 failed",
                                             "2 wrong use"};
        QTest::newRow("render") << QStringList{"render", "--help"}
                                << QStringList{"--job FILE.kvx", "--data NAME=FILE", "--var NAME=EXPR",
                                               "--pdf OUT.pdf",  "--jpeg-quality Q", "--bmp",
                                               "--pdfa",         "--png DIR",        "--dpi N"};
        // Uses the short form -h, which must work like --help.
        QTest::newRow("settings") << QStringList{"settings", "-h"}
                                  << QStringList{"--store NAME", "list", "get SECTION VALUENAME",
                                                 "set SECTION VALUENAME TEXT"};
        QTest::newRow("print-text") << QStringList{"print-text", "--help"}
                                    << QStringList{"--two-up", "--duplex N", "--store NAME"};
    }

    void helpListsEveryOption() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, shown);
        const Result result = run(args);
        QCOMPARE(result.status, 0);
        // Looks for each text anywhere in the output, so the order and layout of the help may
        // change freely; a failure prints the whole help.
        for (const QString& text : shown)
            QVERIFY2(result.out.contains(text), qPrintable(text + " missing from:\n" + result.out));
    }

    // Two shells each run 15 "set" commands on the same section at the same time. Each writer has
    // its own names, W0_0 to W0_14 and W1_0 to W1_14, so a writer that saved an outdated copy of
    // the section would lose some of the other's values.
    void concurrentWritersKeepEachOthersValues() {
        QList<QProcess*> writers;
        for (int writer = 0; writer < 2; ++writer) {
            auto* script = new QProcess(this);
            QStringList commands;
            // Joined with "&&" below, so the first command that fails ends its script with a
            // non-zero status. For writer 1 and i 4 the command sets W1_4 to v4.
            for (int i = 0; i < 15; ++i)
                commands << QStringLiteral("'%1' settings set Setup W%2_%3 v%3")
                                .arg(QStringLiteral(ORDEXA_BINARY_DIR "/bin/ordexa-tool"))
                                .arg(writer)
                                .arg(i);
            script->start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), commands.join(QStringLiteral(" && "))});
            writers << script;
        }
        // Waiting starts only after both scripts are running; waiting in the loop above would run
        // them one after the other.
        for (QProcess* script : writers) {
            QVERIFY(script->waitForFinished(60000));
            QCOMPARE(script->exitCode(), 0);
        }
        // Without --store the tool writes under the Ordexa key, so that is where all 2 x 15 values
        // must be.
        const auto key = RegistryStore().readKey(QStringLiteral("\\SOFTWARE\\Korvane\\Ordexa\\Setup"));
        QCOMPARE(key.values.size(), size_t(30));
        QVERIFY(key.problems.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsTool)
#include "test_settingstool.moc"
