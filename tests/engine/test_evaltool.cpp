/*
 * Starts the built ordexa-tool as a separate process with its eval command and checks what a shell
 * user would get. The exit status tells the cases apart: 0 with the value on standard output, 1
 * with a message on standard error when evaluation fails, and 2 for a wrong number of arguments.
 */
#include <QProcess>
#include <QTest>

class TestEvalTool : public QObject {
    Q_OBJECT

    struct Result {
        int status;
        QString out;
        QString err;
    };

    Result run(const QStringList& args) {
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", QStringList{"eval"} + args);
        // Blocks for at most 30 seconds; the exit code and both outputs are complete only once the
        // process has ended.
        tool.waitForFinished(30000);
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

private Q_SLOTS:
    void printsValue_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("out");
        QTest::newRow("arithmetic") << "(1 + 2) * 3"
                                    << "9\n";
        // The format '000' pads 7 to "007", which is joined to "AB".
        QTest::newRow("function") << "UPPERCASE('ab') + FORMATFLOAT('000', 7)"
                                  << "AB007\n";
        QTest::newRow("Boolean") << "1 < 2"
                                 << "True\n";
    }

    void printsValue() {
        QFETCH(QString, expression);
        QFETCH(QString, out);
        const Result result = run({expression});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, out);
    }

    void failureNamesExpression() {
        const Result result = run({"1 div 0"});
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains("Expression \"1 div 0\": division by zero"), qPrintable(result.err));
    }

    void badUse() {
        // Exactly one expression is expected, so none and two are both refused.
        QCOMPARE(run({}).status, 2);
        QCOMPARE(run({"1", "2"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestEvalTool)
#include "test_evaltool.moc"
