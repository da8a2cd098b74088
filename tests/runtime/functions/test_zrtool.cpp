/*
 * Starts ordexa-tool once for each expression and compares what it prints on standard output and
 * standard error. Since each run is a new process, no accumulator or open ini survives from one
 * eval() to the next, and steps that belong together have to stand in one expression.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The report functions as ordexa-tool eval reaches them, in a process of their own: its locale
// comes from the environment, and its end drops an open ini file unwritten.
class TestZrTool : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    struct Result {
        QString out;
        QString err;
    };

    Result eval(const QString& expression, const QStringList& environment = {}) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LANG and every single LC_ variable, so with it left in place the
        // settings of the rows would have no effect.
        env.remove("LC_ALL");
        env.insert("LANG", "C.UTF-8");
        // Splits at the first equals sign only: the name is before it, and the value is all that
        // follows.
        for (const QString& setting : environment)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        tool.setProcessEnvironment(env);
        // Makes a relative name such as tool.ini land in the temporary folder, where readIni()
        // looks for it.
        tool.setWorkingDirectory(dir.path());
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", {"eval", expression});
        tool.waitForFinished(30000);
        return {QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

    QByteArray readIni() {
        QFile file(dir.filePath("tool.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void reachesTheFunctions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("out");
        QTest::newRow("any case") << "ZrStrLeftFill(5, '0', 42)" << QStringList() << "00042\n";
        // Setting and adding must happen in one process. The condition of IF sets the accumulator
        // and returns 0, so the second argument then adds 1 and wraps around.
        QTest::newRow("accumulator") << "IF(zrINT64ACC(9223372036854775807) = 0, zrINT64ADD(1), '')"
                                     << QStringList() << "-9223372036854775808\n";
        // The input has a point, but the result is printed with the comma of the locale: the
        // separator is taken from the environment for output, while zrNUMBER reads both.
        QTest::newRow("comma from LC_NUMERIC")
            << "zrNUMBER('12.5')" << QStringList{"LC_NUMERIC=nl_NL.UTF-8"} << "12,5\n";
        QTest::newRow("point from LC_NUMERIC")
            << "zrNUMBER('12,5')" << QStringList{"LC_NUMERIC=en_GB.UTF-8"} << "12.5\n";
        QTest::newRow("date from LC_TIME")
            << "zrYMD2DATE('20240305')" << QStringList{"LC_TIME=nl_NL.UTF-8"} << "05-03-2024\n";
        QTest::newRow("date back from LC_TIME")
            << "zrDATE2YMD('3/5/24')" << QStringList{"LC_TIME=en_US.UTF-8"} << "20240305\n";
    }

    void reachesTheFunctions() {
        QFETCH(QString, expression);
        QFETCH(QStringList, environment);
        QFETCH(QString, out);
        const Result result = eval(expression, environment);
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, "");
    }

    // The error does not replace the result: 0 still goes to standard output, so the two streams
    // are compared separately.
    void messageGoesToStandardError() {
        const Result result = eval("zrDATE2YMD('morgen')");
        QCOMPARE(result.out, "0\n");
        QCOMPARE(result.err, "Error in zrFRFunction : 'morgen' is not a valid date\n");
    }

    void iniIsWrittenOnlyByClear() {
        QFile file(dir.filePath("tool.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[S]\nK=old\n");
        file.close();
        // The calls return 0 each, so adding them runs them in turn and prints 0. This process
        // ends without a clear, and the file keeps its old value.
        QCOMPARE(eval("zrINIFILE('tool.ini') + zrINIWRITESTRING('S', 'K', 'new')").out, "0\n");
        QCOMPARE(readIni(), QByteArray("[S]\nK=old\n"));
        QCOMPARE(eval("zrINIFILE('tool.ini') + zrINIWRITESTRING('S', 'K', 'new') + zrINICLEAR()").out, "0\n");
        QCOMPARE(readIni(), QByteArray("[S]\nK=new\n"));
    }
};

QTEST_GUILESS_MAIN(TestZrTool)
#include "test_zrtool.moc"
