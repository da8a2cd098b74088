/*
 * Builds the Debian package once in initTestCase, then checks its control fields, its file list
 * and a job run with the programs unpacked from it; the last test runs the same job from a tree
 * made by `cmake --install`. Child processes do the work: run() starts them and returns their
 * output, and the tests judge that text, the exit status or the files left behind. Results go
 * below one temporary folder, with a subfolder for each step. The tests that read the package
 * depend on m_deb from initTestCase; the install test needs only the build tree.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The programs as an operator installs them: the Debian package built by CPack, unpacked into a
// scratch root as dpkg would install it, and `cmake --install` under a prefix of one's own.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Full path of the one package file. Qt Test skips the test slots when initTestCase fails, so
    // they use it without checking it.
    QString m_deb;

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    // Returns standard output followed by standard error. With status given, the caller receives
    // the exit code, or -1 after a crash, and has to judge it; without it a non-zero exit code is
    // only logged.
    static QString run(const QString& program, const QStringList& args, int* status = nullptr,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, args);
        // In milliseconds, so ten minutes; the default of 30 seconds can be too short for building
        // a package.
        if (!process.waitForFinished(600000))
            qWarning() << program << "did not finish";
        // Kept in a variable because reading empties the channel, and both the warning and the
        // return value need the text.
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (status)
            *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        else if (process.exitCode() != 0)
            qWarning().noquote() << program << args << err;
        return QString::fromUtf8(process.readAllStandardOutput()) + err;
    }

    // A file that cannot be opened reads as empty, so a contains() check on it fails without a
    // separate test for existence.
    static QString text(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The sample invoice job dropped into a fresh import folder of the Lumexa settings, run by
    // the installed lumexa: a PDF, an archived job file and a job-info record.
    void runSampleJob(const QString& binDir, const QString& docDir, const QString& scratch) {
        // Both programs started below get this environment, so lumexa reads the settings that
        // ordexa-tool wrote under scratch. The offscreen platform lets them run without a display.
        // A failing QVERIFY leaves only this helper; both callers call it last, so nothing runs on
        // after a failure.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", scratch + "/config");
        env.insert("XDG_STATE_HOME", scratch + "/state");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Creates jobs along with Layout. It has to come first, as QFile::copy does not create
        // folders.
        QVERIFY(QDir().mkpath(scratch + "/jobs/Layout"));
        QVERIFY(QFile::copy(docDir + "/examples/factuur/Factuur.kvf", scratch + "/jobs/Layout/Factuur.kvf"));
        // Section, name and value, passed on as three arguments: the first row ends in `set Setup
        // ImportPath_TEXT <scratch>/jobs`. The odd spellings are the names the setup dialog stores
        // under, so they must stay as they are.
        const QStringList settings[] = {{"Setup", "ImportPath_TEXT", scratch + "/jobs"},
                                        {"KVX", "SaveJobInfol_CHECKED", "1"},
                                        {"Setup", "PermantentPDFoutput_CHECKED", "1"}};
        for (const QStringList& setting : settings) {
            int status = -1;
            run(binDir + "/ordexa-tool", QStringList{"settings", "--store", "Lumexa", "set"} + setting,
                &status, env);
            QCOMPARE(status, 0);
        }
        QVERIFY(QFile::copy(docDir + "/examples/factuur/R0001.kvx", scratch + "/jobs/R0001.kvx"));
        int status = -1;
        // --wait: the job was written a moment ago.
        const QString output = run(binDir + "/lumexa", {"--headless", "--once", "--wait"}, &status, env);
        QVERIFY2(status == 0, qPrintable(output));
        // size() is 0 for a missing file too, so this catches both a missing and an empty PDF.
        // None of the three output folders was set above: they are expected below the import
        // folder.
        QVERIFY(QFileInfo(scratch + "/jobs/PDF/R0001.pdf").size() > 0);
        QVERIFY(QFileInfo::exists(scratch + "/jobs/Archief/R0001.kvx"));
        QVERIFY(QFileInfo::exists(scratch + "/jobs/JobInfo/Factuur/R0001.json"));
    }

private Q_SLOTS:
    // Packages the build tree that the macros point to. The output folder is new, so exactly one
    // package must turn up there; with more, first() could pick the wrong one.
    void initTestCase() {
        int status = -1;
        const QString output =
            run(CPACK_COMMAND,
                {"-G", "DEB", "--config", ORDEXA_BINARY_DIR "/CPackConfig.cmake", "-B", path("package")},
                &status);
        QVERIFY2(status == 0, qPrintable(output));
        const QStringList debs = QDir(path("package")).entryList({"ordexa_*.deb"});
        QCOMPARE(debs.size(), 1);
        m_deb = path("package/" + debs.first());
    }

    // dpkg-shlibdeps found the libraries; the parts no linker sees are named by hand.
    void packageNamesItsDependencies() {
        // The names are matched as parts of the text, so "libcurl" also accepts a package name
        // with a version or suffix behind it.
        const QString depends = run("dpkg-deb", {"--field", m_deb, "Depends"});
        for (const QString package :
             {"libqt6widgets6", "libqt6gui6", "libqt6sql6", "libcups2", "libharfbuzz-subset0", "libdeflate0", "libzint",
              "libcurl", "fonts-liberation", "libqt6sql6-sqlite"})
            QVERIFY2(depends.contains(package), qPrintable(package + " not in " + depends));
        QVERIFY(run("dpkg-deb", {"--field", m_deb, "Recommends"}).contains("cups"));
    }

    // The listing has one entry on each line with the path at its end. The newline added to each
    // name ties the match to that end: "./usr/bin/ordexa" is not satisfied by the line for
    // "./usr/bin/ordexa-tool".
    void packageHoldsEveryPart() {
        const QString contents = run("dpkg-deb", {"--contents", m_deb});
        for (const char* file :
             {"./usr/bin/ordexa", "./usr/bin/lumexa", "./usr/bin/postivo", "./usr/bin/ordexa-tool",
              "./usr/lib/systemd/user/ordexa.service", "./usr/lib/systemd/user/lumexa.service",
              "./usr/share/applications/korvane-ordexa.desktop",
              "./usr/share/applications/korvane-lumexa.desktop",
              "./usr/share/applications/korvane-ordexa-layout.desktop",
              "./usr/share/applications/korvane-ordexa-xml-data.desktop",
              "./usr/share/applications/korvane-ordexa-txt-data.desktop",
              "./usr/share/mime/packages/korvane-ordexa.xml", "./usr/share/man/man1/ordexa.1.gz",
              "./usr/share/man/man1/lumexa.1.gz", "./usr/share/man/man1/postivo.1.gz",
              "./usr/share/man/man1/ordexa-tool.1.gz", "./usr/share/doc/ordexa/README.md",
              "./usr/share/doc/ordexa/docs/job-intake.md",
              "./usr/share/doc/ordexa/examples/factuur/R0001.kvx"})
            QVERIFY2(contents.contains(QString::fromLatin1(file) + '\n'), file);
    }

    // Unpacked where dpkg puts it: the units and entries name /usr/bin, and the installed
    // programs run a job.
    void installedPackageRunsAJob() {
        // Extraction prints nothing when it succeeds, so any output counts as a failure. It only
        // unpacks files and runs no maintainer scripts.
        QVERIFY(run("dpkg-deb", {"-x", m_deb, path("root")}).isEmpty());
        // The newlines on both sides make these whole-line matches: an extra option or another
        // path in the line fails the test.
        QVERIFY(text(path("root/usr/lib/systemd/user/ordexa.service"))
                    .contains("\nExecStart=/usr/bin/ordexa --headless\n"));
        QVERIFY(text(path("root/usr/lib/systemd/user/lumexa.service"))
                    .contains("\nExecStart=/usr/bin/lumexa --headless\n"));
        QVERIFY(text(path("root/usr/share/applications/korvane-ordexa-xml-data.desktop"))
                    .contains("\nExec=/usr/bin/ordexa /S %f\n"));
        // Started by their path below the scratch root, since the /usr/bin paths checked above do
        // not lead there.
        runSampleJob(path("root/usr/bin"), path("root/usr/share/doc/ordexa"), path("package-run"));
    }

    // `cmake --install` under a prefix given at install time: the units follow it.
    void installTreeFollowsThePrefix() {
        // The expected lines below are built from this prefix, so a path fixed when the build was
        // configured would fail them.
        const QString prefix = path("opt/ordexa");
        int status = -1;
        const QString output =
            run(CMAKE_COMMAND, {"--install", ORDEXA_BINARY_DIR, "--prefix", prefix}, &status);
        QVERIFY2(status == 0, qPrintable(output));
        QVERIFY(text(prefix + "/lib/systemd/user/ordexa.service")
                    .contains("\nExecStart=" + prefix + "/bin/ordexa --headless\n"));
        QVERIFY(text(prefix + "/share/applications/korvane-lumexa.desktop")
                    .contains("\nExec=" + prefix + "/bin/lumexa\n"));
        // A scratch folder apart from the package run: QFile::copy refuses to overwrite, and files
        // left by the other run could satisfy the checks.
        runSampleJob(prefix + "/bin", prefix + "/share/doc/ordexa", path("prefix-run"));
    }
};

// Creates no GUI application, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
