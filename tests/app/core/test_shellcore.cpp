#include "app/core/instancemarker.h"
#include "app/core/runmode.h"
#include "app/core/shellcore.h"
#include "app/core/stopsignal.h"
#include "shellfixture.h"

#include <QTest>
#include <csignal>

using namespace shellfixture;

// Start-up work at each activation, the command-line switches, the run mode and the instance
// marker.
class TestShellCore : public QObject {
    Q_OBJECT

    struct Shell {
        QTemporaryDir root;
        const bool binMade = QDir(root.path()).mkpath("bin");
        MemorySettings settings;
        RecordingHandlers handlers;
        RecordingInteraction interaction;
        TzrLog log;
        ShellCore core;

        explicit Shell(render::RunMode mode = render::RunMode::Forms, const QString& executable = "ordexa")
            : core(mode, root.filePath("bin/" + executable), settings, handlers, interaction, log) {}
        // Valid settings on the import folder given, its working folders made.
        void serve(const QString& importFolder) {
            settings.folders[WorkFolder::Import] = importFolder;
            core.activate();
        }
        QString logText(const QString& name) const {
            QFile file(root.filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
        }
    };

private Q_SLOTS:
    void runModeFromTheExecutableName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("lumexa") << "/usr/bin/lumexa" << true;
        QTest::newRow("LUMEXA.EXE") << "/opt/LUMEXA.EXE" << true;
        QTest::newRow("lumexa.exe") << "lumexa.exe" << true;
        QTest::newRow("Lumexa2") << "/usr/bin/Lumexa2" << false;
        QTest::newRow("Lumexa.exe.bak") << "Lumexa.exe.bak" << false;
        QTest::newRow("ordexa") << "/usr/bin/ordexa" << false;
    }

    void runModeFromTheExecutableName() {
        QFETCH(QString, name);
        QFETCH(bool, pdf);
        QCOMPARE(runModeForExecutable(name) == render::RunMode::Pdf, pdf);
    }

    // One marker per run mode and folder, whatever path leads to the folder; a process that
    // gives up a folder lets the next one take it.
    void instanceMarkerPerRunModeAndFolder() {
        QTemporaryDir markers, folders;
        QDir(folders.path()).mkpath("a");
        QDir(folders.path()).mkpath("b");
        QFile::link(folders.filePath("a"), folders.filePath("link-to-a"));
        using Claim = InstanceMarker::Claim;
        auto first =
            std::make_unique<InstanceMarker>(render::RunMode::Forms, "ordexa --headless", markers.path());
        QCOMPARE(first->claim(folders.filePath("a")), Claim::Serving);
        QCOMPARE(first->claim(folders.filePath("a/")), Claim::Serving);
        InstanceMarker second(render::RunMode::Forms, "ordexa", markers.path());
        QCOMPARE(second.claim(folders.filePath("link-to-a")), Claim::ServedElsewhere);
        QCOMPARE(second.holder(),
                 QString("ordexa --headless (process %1)").arg(QCoreApplication::applicationPid()));
        InstanceMarker pdf(render::RunMode::Pdf, "lumexa", markers.path());
        QCOMPARE(pdf.claim(folders.filePath("a")), Claim::Serving);
        QCOMPARE(second.claim(folders.filePath("b")), Claim::Serving);
        QCOMPARE(second.claim(folders.filePath("nowhere")), Claim::NoFolder);
        QCOMPARE(second.claim(folders.filePath("a")), Claim::ServedElsewhere);
        // Moving to another folder gives up the first one.
        QCOMPARE(first->claim(folders.filePath("b")), Claim::Serving);
        QCOMPARE(second.claim(folders.filePath("a")), Claim::Serving);
        first.reset();
        InstanceMarker third(render::RunMode::Forms, "ordexa", markers.path());
        QCOMPARE(third.claim(folders.filePath("b")), Claim::Serving);
    }

    // The second process of a run mode on one import folder says who serves it, once, and
    // leaves its jobs alone; when the first one ends, it takes over.
    void onePollerPerImportFolder() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        DropFolder import;
        auto first = std::make_unique<Shell>(render::RunMode::Forms, "ordexa");
        first->core.instanceMarker().setName("ordexa --headless");
        Shell second(render::RunMode::Forms, "ordexa");
        Shell pdf(render::RunMode::Pdf, "lumexa");
        for (Shell* shell : {first.get(), &second, &pdf})
            shell->serve(import.path());
        import.drop("R1.kvx");
        first->core.tick();
        QCOMPARE(first->handlers.handed, QStringList{"kvx R1.kvx"});
        import.drop("R2.kvx");
        second.core.tick();
        second.core.tick();
        QVERIFY(second.handlers.handed.isEmpty());
        QCOMPARE(second.interaction.servedElsewhere,
                 QStringList{QString("Import folder %1 is already served by ordexa --headless (process %2); "
                                     "this program does not poll it")
                                 .arg(import.path())
                                 .arg(QCoreApplication::applicationPid())});
        pdf.core.tick(); // the other run mode has a marker of its own
        QCOMPARE(pdf.handlers.handed, QStringList{"kvx R2.kvx"});
        first.reset();
        import.drop("R3.kvx");
        second.core.tick();
        QCOMPARE(second.handlers.handed, QStringList{"kvx R3.kvx"});
        QCOMPARE(second.interaction.notices,
                 QStringList{"Import folder " + import.path() + " is served by this program now"});
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void activationFillsInAndCreatesTheFolders_data() {
        QTest::addColumn<QString>("importSuffix");
        QTest::newRow("without slash") << "Jobs";
        QTest::newRow("with slash") << "Jobs/";
    }

    void activationFillsInAndCreatesTheFolders() {
        QFETCH(QString, importSuffix);
        Shell shell;
        shell.settings.folders[WorkFolder::Import] = shell.root.filePath(importSuffix);
        shell.core.activate();
        const QString jobs = shell.root.filePath("Jobs/");
        QCOMPARE(shell.settings.folders[WorkFolder::Layout], jobs + "Layout");
        QCOMPARE(shell.settings.folders[WorkFolder::Archief], jobs + "Archief");
        QCOMPARE(shell.settings.folders[WorkFolder::Pdf], jobs + "PDF");
        QCOMPARE(shell.settings.folders[WorkFolder::JobInfo], jobs + "JobInfo");
        for (const char* folder : {"Jobs/Layout", "Jobs/Archief", "Jobs/PDF", "Jobs/JobInfo"})
            QVERIFY(QFileInfo(shell.root.filePath(folder)).isDir());
        QCOMPARE(shell.settings.saves, 1);
        QCOMPARE(shell.settings.configured, QList<render::RunMode>{render::RunMode::Forms});
        QCOMPARE(shell.log.FileName(), shell.root.filePath("bin/Ordexa.txt"));
        QCOMPARE(shell.log.ExtraText(), QString("V 3.20"));
    }

    // The first folder that cannot be made is logged, in the program's own log from the first
    // activation on (nothing lands in the folder the program was started from); the folders
    // after it wait, and the settings are still saved.
    void folderThatCannotBeMadeIsLoggedOnce() {
        Shell shell;
        QFile blocker(shell.root.filePath("bestand"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        shell.settings.folders[WorkFolder::Import] = shell.root.filePath("Jobs");
        shell.settings.folders[WorkFolder::Layout] = shell.root.filePath("bestand/Layout");
        QTemporaryDir startedFrom;
        const QString before = QDir::currentPath();
        QDir::setCurrent(startedFrom.path());
        shell.core.activate();
        QDir::setCurrent(before);
        QVERIFY(QDir(startedFrom.path()).isEmpty());
        const QStringList lines = shell.logText("bin/Ordexa.txt").split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith("Exception : Error creating " + shell.root.filePath("bestand/Layout")));
        QVERIFY(shell.settings.folders[WorkFolder::Archief].isEmpty());
        QCOMPARE(shell.settings.saves, 1);
    }

    void emptyImportPathIsReportedAndNothingSaved() {
        Shell shell(render::RunMode::Pdf);
        shell.core.activate();
        QCOMPARE(shell.interaction.importPathBoxes, 1);
        QCOMPARE(shell.settings.saves, 0);
        QCOMPARE(shell.settings.configured, QList<render::RunMode>{render::RunMode::Pdf});
        QCOMPARE(shell.log.FileName(), shell.root.filePath("bin/Lumexa.txt"));
    }

    void commandLineSwitches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("/s text job") << QStringList{"/s", "/tmp/lijst.kvt"} << true
                                     << QStringList{"kvt lijst.kvt"};
        QTest::newRow("/S layout job")
            << QStringList{"/S", "/tmp/R1.KVX"} << true << QStringList{"kvx manual ask R1.KVX"};
        QTest::newRow("/x") << QStringList{"/x", "/tmp/R1.kvx"} << false << QStringList{};
    }

    void commandLineSwitches() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, handled);
        QFETCH(QStringList, handed);
        Shell shell;
        shell.core.pollTimer().stop();
        QCOMPARE(shell.core.dispatchCommandLine(arguments), handled);
        QCOMPARE(shell.handlers.handed, handed);
        QVERIFY(!shell.core.busy());
        QCOMPARE(shell.core.pollTimer().isActive(), !handled);
    }

    // The designer's switches: "/E" with its file while busy, "/N" (which keeps the poll out
    // itself); either way the program closes afterwards.
    void designerSwitches() {
        Shell shell;
        QStringList ran;
        shell.core.editLayoutFile = [&](const QString& path) {
            ran << QString("edit %1 %2").arg(path).arg(shell.core.busy() ? "busy" : "idle");
        };
        shell.core.designNewLayout = [&] { ran << "new"; };
        QVERIFY(shell.core.dispatchCommandLine({"/e", "/tmp/Factuur.kvf"}));
        QVERIFY(!shell.core.busy());
        QVERIFY(shell.core.dispatchCommandLine({"/N"}));
        QCOMPARE(ran, QStringList({"edit /tmp/Factuur.kvf busy", "new"}));
        QVERIFY(shell.handlers.handed.isEmpty());
        QVERIFY(ShellCore::opensDesigner({"/n"}));
        QVERIFY(ShellCore::opensDesigner({"/E", "x.kvf"}));
        QVERIFY(!ShellCore::opensDesigner({"/S", "x.kvf"}));
        QVERIFY(!ShellCore::opensDesigner({}));
    }

    void registrationSwitchAndAFailingAction() {
        Shell shell;
        int registrations = 0;
        shell.core.registerFileTypes = [&] { ++registrations; };
        QVERIFY(shell.core.dispatchCommandLine({"/R"}));
        QCOMPARE(registrations, 1);
        // An action's error leaves the busy flag set: this process polls no more.
        shell.handlers.failures["R1.kvx"] = [] { throw Exception("kapot"); };
        QVERIFY_THROWS_EXCEPTION(Exception, shell.core.dispatchCommandLine({"/S", "/tmp/R1.kvx"}));
        QVERIFY(shell.core.busy());
    }

    // Each stop signal calls its handler once, however often the event loop runs after it: a
    // designer asking about unsaved changes must not have its question closed by the same signal.
    void stopSignalCallsOncePerSignal() {
        QObject owner;
        int stops = 0;
        onStopSignal([&] { ++stops; }, &owner);
        ::raise(SIGTERM);
        QTRY_COMPARE(stops, 1);
        QTest::qWait(200);
        QCOMPARE(stops, 1);
        ::raise(SIGINT);
        QTRY_COMPARE(stops, 2);
        QTest::qWait(200);
        QCOMPARE(stops, 2);
    }
};

QTEST_GUILESS_MAIN(TestShellCore)
#include "test_shellcore.moc"
