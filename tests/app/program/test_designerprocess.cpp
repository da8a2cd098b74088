#include "app/core/instancemarker.h"
#include "config/registrystorage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// "/E" and "/N" as the desktop starts them: the program only designs. It takes no job from the
// import folder, does not count as the running instance, and ends when its designer closes.
class TestDesignerProcess : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    void store(const QString& section, const QString& name, const QString& value) {
        ordexa::TzrRegIni ini;
        ini.Open("Korvane\\Ordexa");
        ini.WriteString(section, name, value);
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        QVERIFY(QFile::copy(ORDEXA_BIN_DIR "/ordexa", path("ordexa")));
        for (const char* folder : {"import", "Layout", "run"})
            QDir(m_root.path()).mkpath(folder);
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf", path("Layout/Factuur.kvf"));
        QFile damaged(path("Layout/Kapot.kvf"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<layout version=\"1\"><page class=\"Vreemd\"/></layout>");
        store("Setup", "ImportPath_TEXT", path("import"));
        store("kvx", "LayoutPath_TEXT", path("Layout"));
        store("Setup", "PermantentPDFoutput_CHECKED", "1");
    }

    void designingTakesNoJob_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("/N") << QStringList{"/N"};
        QTest::newRow("/E layout") << QStringList{"/E", path("Layout/Factuur.kvf")};
        QTest::newRow("/e missing layout") << QStringList{"/e", path("Layout/Nieuw.kvf")};
        // The engine's error in the standard message box; closing it ends the program.
        QTest::newRow("/E damaged layout") << QStringList{"/E", path("Layout/Kapot.kvf")};
    }

    void designingTakesNoJob() {
        QFETCH(QStringList, arguments);
        const QString job = path("import/R0001.kvx");
        QFile::remove(job);
        QVERIFY(QFile::copy(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx", job));
        QFile file(job);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        file.close();

        QProcess designer;
        designer.setProcessEnvironment(environment());
        designer.start(path("ordexa"), arguments);
        QVERIFY(designer.waitForStarted());
        // Several poll ticks pass while the designer is open.
        QTest::qWait(3500);
        QCOMPARE(designer.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(job));
        ordexa::app::InstanceMarker poller(ordexa::render::RunMode::Forms, "test", path("run"));
        QCOMPARE(poller.claim(path("import")), ordexa::app::InstanceMarker::Claim::Serving);

        // Closed as the desktop closes it: the designer (or the error box) goes, and with it the
        // program.
        designer.terminate();
        QVERIFY(designer.waitForFinished(20000));
        QCOMPARE(designer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(designer.exitCode(), 0);
        QVERIFY(QFileInfo::exists(job));
        QVERIFY(QDir(path("import")).entryList({"*.pdf", "*.err"}, QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(path("import/Archief/R0001.kvx")));
    }
};

QTEST_GUILESS_MAIN(TestDesignerProcess)
#include "test_designerprocess.moc"
