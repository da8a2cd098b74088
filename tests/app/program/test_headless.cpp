#include "config/registrystorage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

// The programs run as a service: a copy of the executable in a scratch folder (its log lands
// beside it), a private settings store, the sample invoice job.
class TestHeadless : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    const QString kSample = ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx";

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_STATE_HOME", path("state"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    void store(const QString& storeName, const QString& section, const QString& name, const QString& value) {
        ordexa::TzrRegIni ini;
        ini.Open("Korvane\\" + storeName);
        ini.WriteString(section, name, value);
    }

    void drop(const QString& source, const QString& name) { QFile::copy(source, path("import/" + name)); }

    // One scan, waiting (--wait) for the files just dropped to settle unless told otherwise.
    int runOnce(const QString& program, QString* output = nullptr, const QStringList& options = {"--wait"}) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(path(program), QStringList{"--once"} + options);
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
            store(storeName, "Setup", "SettleTime_VALUE", "0.3");
        }
    }

    void withoutImportFolderNothingRuns() {
        QString output;
        QCOMPARE(runOnce("lumexa", &output), 2);
        QVERIFY(output.contains("Import path is not set"));
    }

    // A job naming a layout that is not there.
    void dropFailingJob(const QString& name) {
        QFile job(path("import/" + name));
        QFile::copy(kSample, job.fileName());
        QVERIFY(job.open(QIODevice::ReadWrite));
        const QByteArray text = job.readAll().replace("Factuur", "Weg");
        job.resize(0);
        job.write(text);
        job.close();
    }

    // The first start fills in the working folders under the import folder (in both stores) and
    // takes the jobs in name order; a failing job is logged, renamed and ends the scan, so the
    // KVC job waits for the next one, and the job it becomes for the one after.
    void pdfModeWorksThroughTheImportFolder() {
        store("Ordexa", "Setup", "ImportPath_TEXT", path("import"));
        for (const char* name : {"b.kvx", "A.kvx", "c.KVX"})
            drop(kSample, name);
        drop(kSample, "k.kvc");
        QFile(path("import/x.kvx")).open(QIODevice::WriteOnly);
        QDir(path("import")).mkdir("old.kvx");
        dropFailingJob("f.kvx");

        QString output;
        QCOMPARE(runOnce("lumexa", &output), 1);
        for (const char* name : {"A", "b", "c"}) {
            QVERIFY(QFileInfo::exists(path("import/PDF/%1.pdf").arg(name)));
            QVERIFY(QFileInfo::exists(path("import/JobInfo/Factuur/%1.json").arg(name)));
        }
        QVERIFY(QFileInfo::exists(path("import/Archief/c.KVX")));
        QVERIFY(QFileInfo::exists(path("import/f.kvx.err")));
        QVERIFY(QFileInfo::exists(path("import/x.kvx")));
        QVERIFY(QFileInfo(path("import/old.kvx")).isDir());
        QVERIFY(QFileInfo::exists(path("import/k.kvc")));
        QFile log(path("Lumexa.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // One line per failed job; the box answered OK goes to standard error only.
        QCOMPARE(lines.filter("niet gevonden - afdruk onderbroken").size(), 1);
        QVERIFY(lines.filter("niet gevonden").first().contains("V 3.20 - Exception : "));
        QVERIFY(output.contains("Dit bestand werd hernoemd naar: f.kvx.err"));
        ordexa::TzrRegIni lumexa;
        lumexa.Open("Korvane\\Lumexa");
        QCOMPARE(lumexa.ReadString("kvx", "ArchiefPath_TEXT", ""), path("import/") + "Archief");

        QCOMPARE(runOnce("lumexa"), 0);
        QVERIFY(!QFileInfo::exists(path("import/k.kvc")));
        QVERIFY(QFileInfo::exists(path("import/k.KVX")));
        QCOMPARE(runOnce("lumexa"), 0);
        QVERIFY(QFileInfo::exists(path("import/Archief/k.KVX")));
    }

    // Killed at any moment of a scan, the program loses no job: each one is whole in the import
    // folder or in the archive, and a later run takes the rest.
    void killedDuringAScanLosesNoJob() {
        QStringList jobs;
        for (int i = 0; i < 12; ++i) {
            jobs << QString("K%1.kvx").arg(i, 2, 10, QChar('0'));
            drop(kSample, jobs.last());
        }
        QTest::qWait(400); // settled, so the runs below take the jobs at once
        const qint64 size = QFileInfo(kSample).size();
        const auto whole = [&](const QString& file) { return QFileInfo(path(file)).size() == size; };
        // Taken (claimed), a job is in the service's own claim folder until it is archived.
        const QString claims = "import/.claims/" + QSysInfo::machineHostName() + '/';
        const auto everyJobIsWhole = [&] {
            return std::all_of(jobs.cbegin(), jobs.cend(), [&](const QString& job) {
                return whole("import/" + job) || whole(claims + job) || whole("import/Archief/" + job);
            });
        };
        for (const int delay : {100, 300, 600, 900}) {
            QProcess run;
            run.setProcessEnvironment(environment());
            run.start(path("lumexa"), {"--once"});
            QVERIFY(run.waitForStarted());
            QTest::qWait(delay);
            run.kill();
            run.waitForFinished();
            QVERIFY(everyJobIsWhole());
        }
        QCOMPARE(runOnce("lumexa"), 0);
        for (const QString& job : jobs) {
            QVERIFY(QFileInfo::exists(path("import/Archief/" + job)));
            QVERIFY(QFileInfo::exists(path("import/JobInfo/Factuur/" + job.section('.', 0, 0) + ".json")));
        }
    }

    // --once leaves a file that is still being written, says so and exits with 3; --wait waits
    // for it, within its bound.
    void onceTellsOfFilesStillBeingWritten() {
        QFile writer(path("import/W1.kvx"));
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QFile sample(kSample);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray text = sample.readAll();
        const qsizetype third = text.size() / 3;
        writer.write(text.left(third));
        writer.flush();
        QString output;
        QCOMPARE(runOnce("lumexa", &output, {}), 3);
        QVERIFY2(output.contains("W1.kvx: not taken, "), qPrintable(output));
        QCOMPARE(runOnce("lumexa", &output, {"--wait=0.5"}), 3);
        QVERIFY(QFileInfo::exists(path("import/W1.kvx")));

        writer.write(text.mid(third, third));
        writer.flush();
        QProcess waiting;
        waiting.setProcessEnvironment(environment());
        waiting.start(path("lumexa"), {"--once", "--wait"});
        QVERIFY(waiting.waitForStarted());
        QTest::qWait(1000);
        writer.write(text.mid(2 * third));
        writer.close();
        QVERIFY(waiting.waitForFinished(30000));
        QVERIFY2(waiting.exitStatus() == QProcess::NormalExit && waiting.exitCode() == 0,
                 waiting.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(path("import/Archief/W1.kvx")));
    }

    // A job nested far deeper than any writer nests it once overflowed the stack at every start.
    // It fails and is set aside; the next job is printed.
    void deeplyNestedJobIsSetAside() {
        QFile sample(kSample);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray job = sample.readAll();
        job.replace("<rs:data>", "<rs:data>" + QByteArray("<rs:insert>").repeated(100000) +
                                     QByteArray("</rs:insert>").repeated(100000));
        QFile deep(path("import/D1.kvx"));
        QVERIFY(deep.open(QIODevice::WriteOnly));
        deep.write(job);
        deep.close();
        drop(kSample, "D2.kvx");

        QCOMPARE(runOnce("lumexa"), 1);
        QVERIFY(QFileInfo::exists(path("import/D1.kvx.err")));
        QFile log(path("Lumexa.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("D1.kvx") && logged.contains("<rs:insert> is nested more than 100 deep"));
        QCOMPARE(runOnce("lumexa"), 0);
        QVERIFY(QFileInfo::exists(path("import/PDF/D2.pdf")));
        QVERIFY(QFileInfo::exists(path("import/Archief/D2.kvx")));
    }

    void serviceStopsOnSigterm() {
        QProcess service;
        service.setProcessEnvironment(environment());
        service.start(path("ordexa"), {"--headless"});
        QVERIFY(service.waitForStarted());
        // Running once the start-up work has stored its folders.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(path("config/korvane-registry/HKEY_CURRENT_USER/software/korvane/"
                               "ordexa/kvx.reg")),
            20000);
        QTest::qWait(500);
        service.terminate();
        QVERIFY(service.waitForFinished(20000));
        QCOMPARE(service.exitStatus(), QProcess::NormalExit);
        QCOMPARE(service.exitCode(), 0);
    }

    // The service notices a changed store and takes the new values before its next scan: a new
    // import folder set with ordexa-tool is polled without a restart. A second service of the
    // run mode on that folder says who serves it and leaves it alone.
    void runningServiceTakesNewSettingsAndIsTheOnePoller() {
        QProcess service;
        service.setProcessEnvironment(environment());
        service.start(path("lumexa"), {"--headless"});
        QVERIFY(service.waitForStarted());
        const auto said = [](QProcess& process, QString& log, const QString& text) {
            log += QString::fromUtf8(process.readAllStandardError());
            return log.contains(text);
        };
        QString serviceLog;
        QDir(m_root.path()).mkpath("other");
        drop(kSample, "S0.kvx"); // taken once the service polls
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("import/Archief/S0.kvx")), 20000);
        store("Lumexa", "Setup", "ImportPath_TEXT", path("other"));
        QTRY_VERIFY_WITH_TIMEOUT(said(service, serviceLog, "settings reloaded"), 20000);
        QFile::copy(kSample, path("other/R9.kvx"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("import/Archief/R9.kvx")), 20000);

        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(path("lumexa"), {"--headless"});
        QString secondLog;
        QTRY_VERIFY_WITH_TIMEOUT(
            said(second, secondLog,
                 QString("Import folder %1 is already served by lumexa --headless (process %2)")
                     .arg(path("other"))
                     .arg(service.processId())),
            20000);
        second.terminate();
        service.terminate();
        QVERIFY(second.waitForFinished(20000) && service.waitForFinished(20000));
    }

    // The service as installed, "Permanent PDF output" off: nobody sits at its desktop, so it
    // opens no viewer and waits for none; every PDF is kept under its job's name and named in the
    // job-info file.
    void pdfModeServiceKeepsPdfsAndOpensNothing() {
        store("Lumexa", "Setup", "ImportPath_TEXT", path("desk"));
        for (const char* folder : {"kvx|PdfPath", "kvx|ArchiefPath", "KVX|JobInfoPath"})
            store("Lumexa", QString(folder).section('|', 0, 0), QString(folder).section('|', 1) + "_TEXT",
                  "");
        store("Lumexa", "Setup", "PermantentPDFoutput_CHECKED", "0");
        QDir(m_root.path()).mkpath("desk");
        QDir(m_root.path()).mkpath("bin");
        const QString opened = path("opened.txt");
        QFile opener(path("bin/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"$@\" >> '" + opened.toUtf8() + "'\n");
        opener.close();
        opener.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        QFile::copy(kSample, path("desk/V1.kvx"));
        QFile::copy(kSample, path("desk/V2.kvx"));

        QProcess service;
        QProcessEnvironment env = environment();
        env.insert("PATH", path("bin") + ":" + env.value("PATH"));
        service.setProcessEnvironment(env);
        service.start(path("lumexa"), {"--headless"});
        QVERIFY(service.waitForStarted());
        // One job after the other well within the half minute a viewer wait would take.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("desk/Archief/V1.kvx")) &&
                                     QFileInfo::exists(path("desk/Archief/V2.kvx")),
                                 20000);
        service.terminate();
        QVERIFY(service.waitForFinished(20000));
        const QString said = QString::fromUtf8(service.readAllStandardError());
        QCOMPARE(said.count("PDF mode without a desktop: PDFs are kept under the job's name"), 1);
        QVERIFY(!QFileInfo::exists(opened));
        QVERIFY(!QFileInfo::exists(path("desk/PDF/temp.pdf")));
        for (const char* name : {"V1", "V2"}) {
            QVERIFY(QFileInfo::exists(path("desk/PDF/%1.pdf").arg(name)));
            QFile info(path("desk/JobInfo/Factuur/%1.json").arg(name));
            QVERIFY(info.open(QIODevice::ReadOnly));
            QCOMPARE(info.readAll(), QString("{\"PDF\":\"%1.pdf\" , \"KVX\" : \"%2\"}\r\n")
                                         .arg(name, path("desk/Archief/%1.kvx").arg(name))
                                         .toUtf8());
        }
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "test_headless.moc"
