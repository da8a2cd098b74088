#include "app/core/instancemarker.h"
#include "app/core/runmode.h"
#include "app/core/shellcore.h"
#include "shellfixture.h"

#include <QTest>

using namespace shellfixture;

// Start-up work at each activation, the command-line switches, the run mode and the instance
// marker.
class TestShellCore : public QObject {
    Q_OBJECT

    struct Shell {
        QTemporaryDir root;
        MemorySettings settings;
        RecordingHandlers handlers;
        RecordingInteraction interaction;
        TzrLog log;
        ShellCore core;

        explicit Shell(render::RunMode mode = render::RunMode::Forms)
            : core(mode, root.filePath("bin/ordexa"), settings, handlers, interaction, log) {
            QDir(root.path()).mkpath("bin");
            log.SetFileName(root.filePath("ordexa.log"));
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

    void instanceMarkerPerRunMode() {
        QTemporaryDir folder;
        auto first = std::make_unique<InstanceMarker>(render::RunMode::Forms, folder.path());
        QVERIFY(!first->alreadyRunning());
        const InstanceMarker pdf(render::RunMode::Pdf, folder.path());
        QVERIFY(!pdf.alreadyRunning());
        const InstanceMarker second(render::RunMode::Forms, folder.path());
        QVERIFY(second.alreadyRunning());
        first.reset();
        // The second process still runs, so a third one is not the first either.
        const InstanceMarker third(render::RunMode::Forms, folder.path());
        QVERIFY(third.alreadyRunning());
        QVERIFY(QFileInfo::exists(folder.filePath("KorFormsMutEx")));
        QVERIFY(QFileInfo::exists(folder.filePath("KorPDFMutEx")));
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

    // The first folder that cannot be made is logged (under the log name of that moment); the
    // folders after it wait, and the settings are still saved.
    void folderThatCannotBeMadeIsLoggedOnce() {
        Shell shell;
        QFile blocker(shell.root.filePath("bestand"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        shell.settings.folders[WorkFolder::Import] = shell.root.filePath("Jobs");
        shell.settings.folders[WorkFolder::Layout] = shell.root.filePath("bestand/Layout");
        shell.core.activate();
        const QStringList lines = shell.logText("ordexa.log").split("\r\n", Qt::SkipEmptyParts);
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
};

QTEST_GUILESS_MAIN(TestShellCore)
#include "test_shellcore.moc"
