#include "config/registrystore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

class TestSettingsTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

    struct Result {
        int status;
        QString out;
        QString err;
    };

    Result run(const QStringList& args) {
        QProcess tool;
        tool.setProgram(QStringLiteral(ORDEXA_BINARY_DIR "/src/app/tool/ordexa-tool"));
        tool.setArguments(args);
        tool.start();
        tool.waitForFinished(30000);
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

private Q_SLOTS:
    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void setThenGet() {
        QCOMPARE(run({"settings", "set", "Setup", "ImportPath_TEXT", "/tmp/x"}).status, 0);
        const Result got = run({"settings", "get", "setup", "importpath_text"});
        QCOMPARE(got.status, 0);
        QCOMPARE(got.out, QStringLiteral("/tmp/x\n"));
        QCOMPARE(run({"settings", "--store", "Lumexa", "get", "Setup", "ImportPath_TEXT"}).status, 1);
        QCOMPARE(run({"settings", "set", "kvx", "LayoutPath_TEXT", "/l"}).status, 0);
        QCOMPARE(run({"settings", "list"}).out,
                 QStringLiteral("[kvx]\nLayoutPath_TEXT=/l\n[Setup]\nImportPath_TEXT=/tmp/x\n"));
    }

    void badUse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("no action") << QStringList{"settings"};
        QTest::newRow("get without name") << QStringList{"settings", "get", "Setup"};
        QTest::newRow("store without name") << QStringList{"settings", "list", "--store"};
        QTest::newRow("missing value") << QStringList{"settings", "get", "Setup", "Nothing_TEXT"};
    }

    void badUse() {
        QFETCH(QStringList, args);
        const Result result = run(args);
        QCOMPARE(result.status, 1);
        QVERIFY(!result.err.isEmpty());
        QVERIFY(result.out.isEmpty());
    }

    void concurrentWritersKeepEachOthersValues() {
        QList<QProcess*> writers;
        for (int writer = 0; writer < 2; ++writer) {
            auto* script = new QProcess(this);
            QStringList commands;
            for (int i = 0; i < 15; ++i)
                commands << QStringLiteral("'%1' settings set Setup W%2_%3 v%3")
                                .arg(QStringLiteral(ORDEXA_BINARY_DIR "/src/app/tool/ordexa-tool"))
                                .arg(writer)
                                .arg(i);
            script->start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), commands.join(QStringLiteral(" && "))});
            writers << script;
        }
        for (QProcess* script : writers) {
            QVERIFY(script->waitForFinished(60000));
            QCOMPARE(script->exitCode(), 0);
        }
        const auto key = RegistryStore().readKey(QStringLiteral("\\SOFTWARE\\Korvane\\Ordexa\\Setup"));
        QCOMPARE(key.values.size(), size_t(30));
        QVERIFY(key.problems.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsTool)
#include "test_settingstool.moc"
