#include "config/registrystorage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The programs run as a service: a copy of the executable in a scratch folder (its log lands
// beside it), a private settings store, the sample invoice job.
class TestHeadless : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    void store(const QString& storeName, const QString& section, const QString& name, const QString& value) {
        ordexa::TzrRegIni ini;
        ini.Open("Korvane\\" + storeName);
        ini.WriteString(section, name, value);
    }

    // A job file written a while ago, so the scan takes it at once.
    void drop(const QString& source, const QString& name) {
        QFile::copy(source, path("import/" + name));
        QFile file(path("import/" + name));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime);
    }

    int runOnce(const QString& program, QString* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(path(program), {"--once"});
        if (!process.waitForFinished(60000))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        for (const char* program : {"ordexa", "lumexa"})
            QVERIFY(QFile::copy(QString(ORDEXA_BIN_DIR "/") + program, path(program)));
        QDir(m_root.path()).mkpath("import");
        QDir(m_root.path()).mkpath("Layout");
        QFile::copy(ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf", path("Layout/Factuur.kvf"));
        for (const char* storeName : {"Ordexa", "Lumexa"}) {
            store(storeName, "kvx", "LayoutPath_TEXT", path("Layout"));
            store(storeName, "KVX", "SaveJobInfol_CHECKED", "1");
            store(storeName, "Setup", "PermantentPDFoutput_CHECKED", "1");
        }
    }

    void withoutImportFolderNothingRuns() {
        QString output;
        QCOMPARE(runOnce("lumexa", &output), 2);
        QVERIFY(output.contains("Import path is not set"));
    }

    // The first start fills in the working folders under the import folder in both stores and
    // takes the job through to its PDF, archive and job info.
    void pdfModeProcessesTheSampleJob() {
        store("Ordexa", "Setup", "ImportPath_TEXT", path("import"));
        drop(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx", "R0001.kvx");
        QCOMPARE(runOnce("lumexa"), 0);
        QVERIFY(QFileInfo::exists(path("import/PDF/R0001.pdf")));
        QVERIFY(QFileInfo::exists(path("import/Archief/R0001.kvx")));
        QVERIFY(QFileInfo::exists(path("import/JobInfo/Factuur/R0001.json")));
        QVERIFY(!QFileInfo::exists(path("import/R0001.kvx")));
        ordexa::TzrRegIni lumexa;
        lumexa.Open("Korvane\\Lumexa");
        QCOMPARE(lumexa.ReadString("kvx", "ArchiefPath_TEXT", ""), path("import/") + "Archief");
    }

    void failedJobIsRenamedAndLogged() {
        QFile job(path("import/R0002.kvx"));
        QFile::copy(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx", job.fileName());
        // A job naming a layout that is not there.
        QVERIFY(job.open(QIODevice::ReadWrite));
        QByteArray text = job.readAll().replace("Factuur", "Weg");
        job.resize(0);
        job.write(text);
        job.flush();
        job.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime);
        job.close();
        QCOMPARE(runOnce("lumexa"), 1);
        QVERIFY(QFileInfo::exists(path("import/R0002.kvx.err")));
        QFile log(path("Lumexa.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString lines = QString::fromLatin1(log.readAll());
        QVERIFY(lines.contains("V 3.20 - Exception : "));
        QVERIFY(lines.contains("niet gevonden - afdruk onderbroken"));
        QVERIFY(lines.contains("Dit bestand werd hernoemd naar: R0002.kvx.err"));
    }

    void serviceStopsOnSigterm() {
        QProcess service;
        service.setProcessEnvironment(environment());
        service.start(path("ordexa"), {"--headless"});
        QVERIFY(service.waitForStarted());
        // Running once the start-up work has stored its folders.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("config/korvane-registry/HKEY_CURRENT_USER/software/korvane/"
                                                    "ordexa/kvx.reg")),
                                 20000);
        QTest::qWait(500);
        service.terminate();
        QVERIFY(service.waitForFinished(20000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "test_headless.moc"
