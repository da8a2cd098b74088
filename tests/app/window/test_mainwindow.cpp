#include "app/core/instancemarker.h"
#include "app/core/shellcore.h"
#include "app/setup/setupdialog.h"
#include "app/window/mainwindow.h"
#include "config/registrystorage.h"
#include "config/widgets/directoryedit.h"
#include "design/designer/datatree.h"
#include "design/designer/designerwindow.h"
#include "design/designer/dictionarypanel.h"
#include "printing/cupsprintersystem.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ordexa;
using namespace ordexa::app;

// The main window on screen: the start-up at activation, the tray menu, hiding and closing.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    printing::CupsPrinterSystem m_printers;

    std::unique_ptr<TfrmMain> window(render::RunMode mode, int* ends = nullptr) {
        auto main =
            std::make_unique<TfrmMain>(mode, m_config.filePath("bin/ordexa"), QStringList{}, m_printers);
        main->endProcess = [ends] {
            if (ends)
                ++*ends;
        };
        return main;
    }

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QDir(m_config.path()).mkpath("bin");
    }

    void firstActivationSetsUpAndHides_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("forms") << false;
        QTest::newRow("pdf") << true;
    }

    void firstActivationSetsUpAndHides() {
        QFETCH(bool, pdf);
        auto main = window(pdf ? render::RunMode::Pdf : render::RunMode::Forms);
        main->setup().edtPath->setText(m_config.filePath("import"));
        main->show();
        main->ApplicationEvents1Activate();
        QVERIFY(main->startupDone());
        // Hidden into the tray, or minimised where there is no tray (the offscreen platform).
        QVERIFY(!main->isVisible() || main->isMinimized());
        QCOMPARE(main->height(), 120);
        QCOMPARE(main->setup().edtArchiefPath->text(), m_config.filePath("import/Archief"));
        QVERIFY(main->core().pollTimer().isActive());
        QCOMPARE(main->windowTitle(), QString(pdf ? "Korvane  Lumexa" : "Korvane  Ordexa"));
        QStringList shown;
        for (QAction* item : main->PopupMenu1->actions())
            if (item->isVisible())
                shown << (item->isSeparator() ? "-" : item->text());
        const QStringList openExit{"-", "&Open", "E&xit"};
        const QStringList textItems{"2 paginas per blad", "Dubbelzijdig Verticaal",
                                    "Dubbelzijdig Horizontaal"};
        QCOMPARE(shown, pdf ? openExit : textItems + openExit);
        QCOMPARE(main->OrckaTrayIcon1->toolTip(), QString(pdf ? "Korvane  Lumexa" : "korvane Ordexa"));
    }

    // Another process of the run mode serves the import folder: this one stays on screen with
    // its Hide button off, says who serves the folder and leaves the jobs alone.
    void secondInstanceStaysVisible() {
        const QString import = m_config.filePath("served");
        QDir().mkpath(import);
        InstanceMarker service(render::RunMode::Forms, "ordexa --headless");
        QCOMPARE(service.claim(import), InstanceMarker::Claim::Serving);
        auto main = window(render::RunMode::Forms);
        main->setup().edtPath->setText(import);
        main->show();
        main->ApplicationEvents1Activate();
        QVERIFY(main->alreadyRunning());
        QVERIFY(!main->btnHide->isEnabled());
        QVERIFY(main->isVisible() && !main->isMinimized());
        QFile job(import + "/R1.kvx");
        QVERIFY(job.open(QIODevice::WriteOnly));
        job.write("<xml/>");
        job.close();
        main->core().tick();
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY2(box->text().contains("is already served by ordexa --headless"), qPrintable(box->text()));
        box->accept();
        QVERIFY(job.exists());

        // A window of the run mode whose folder nobody serves hides into the tray as usual.
        auto other = window(render::RunMode::Pdf);
        other->setup().edtPath->setText(import);
        other->show();
        other->ApplicationEvents1Activate();
        QVERIFY(!other->alreadyRunning() && other->btnHide->isEnabled());
    }

    // The first activation runs once, however its triggers arrive: one that comes while the
    // "Import path is not set" box is open does not stack a second box.
    void firstActivationRunsOnce() {
        auto main = window(render::RunMode::Forms);
        main->setup().edtPath->setText(QString());
        main->show();
        QList<QMessageBox*> boxes;
        QStringList texts;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || boxes.contains(box))
                return;
            boxes << box;
            texts << box->text();
            QTimer::singleShot(100, box, &QMessageBox::reject);
            if (boxes.size() == 1) // the activation event of the box's own window
                QTimer::singleShot(0, main.get(), &TfrmMain::ApplicationEvents1Activate);
        });
        watcher.start(10);
        main->ApplicationEvents1Activate();
        QTest::qWait(300);
        QCOMPARE(texts, QStringList{"Import path is not set"});
        QVERIFY(main->startupDone());
    }

    // The icon is set up whether or not a tray is there (the offscreen platform has none), so
    // that it docks when a tray host appears later.
    void trayIconWaitsForATray() {
        auto main = window(render::RunMode::Forms);
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(main->OrckaTrayIcon1->isVisible());
    }

    // What another program writes to the store reaches the running program before its next
    // scan, but not while the setup dialog is open: then OK writes what the user changed there
    // and keeps the other program's edit, which the program takes in once the dialog is closed.
    void settingsReloadWhileRunning() {
        const QString key = "\\SOFTWARE\\Korvane\\Ordexa\\";
        const auto storeSetup = [&](const QString& section, const QString& name, const QString& value) {
            RegistryStore().writeString(key + section, name, value);
        };
        const auto stored = [&](const QString& section, const QString& name) {
            TzrRegIni ini;
            ini.Open("Korvane\\Ordexa");
            return ini.ReadString(section, name, "<absent>");
        };
        auto main = window(render::RunMode::Forms);
        TfrmSetup& setup = main->setup();
        setup.edtPath->setText(m_config.filePath("reload"));
        main->ApplicationEvents1Activate();
        QVERIFY(setup.cbToonFoutmeldingen->isChecked());
        storeSetup("Setup", "ToonFoutmeldingen_CHECKED", "0");
        QTRY_VERIFY((main->core().tick(), !setup.cbToonFoutmeldingen->isChecked()));
        QFile log(m_config.filePath("bin/Ordexa.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("settings reloaded"));

        setup.show();
        storeSetup("Text", "PicaSize_VALUE", "7");
        QTest::qWait(100);
        main->core().tick();
        QCOMPARE(setup.edtPica->value(), 11);
        setup.cb2PagesPerBlad->setChecked(true);
        setup.accept();
        QVERIFY(!setup.isVisible());
        QCOMPARE(stored("Text", "PicaSize_VALUE"), QString("7"));
        QCOMPARE(stored("Text", "2PagesPerBlad_CHECKED"), QString("1"));
        main->core().tick();
        QCOMPARE(setup.edtPica->value(), 7);
        QVERIFY(setup.cb2PagesPerBlad->isChecked());
    }

    void duplexItemsActAsRadioItems() {
        auto main = window(render::RunMode::Forms);
        QVERIFY(!main->duplexVertical() && !main->duplexHorizontal());
        main->DubbelzijdigVerticaal1->trigger();
        main->DubbelzijdigHorizontaal1->trigger();
        QVERIFY(!main->duplexVertical() && main->duplexHorizontal());
        main->DubbelzijdigHorizontaal1->trigger();
        QVERIFY(main->duplexHorizontal());
        main->N2paginasperblad1->trigger();
        QVERIFY(main->twoPagesPerSheet());
    }

    void closingAlwaysEndsTheProgram() {
        int ends = 0;
        auto main = window(render::RunMode::Forms, &ends);
        main->hide();
        main->Exit1->trigger();
        QCOMPARE(ends, 1);
        QVERIFY(!main->OrckaTrayIcon1->isVisible());
    }

    // The failure box of the import scan: Abort ends the program, OK goes on.
    void failureBoxAnswers_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("abort");
        QTest::newRow("OK") << int(QMessageBox::Ok) << false;
        QTest::newRow("Abort") << int(QMessageBox::Abort) << true;
    }

    void failureBoxAnswers() {
        QFETCH(int, button);
        QFETCH(bool, abort);
        auto main = window(render::RunMode::Forms);
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            box->button(QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(main->abortAfterFailure("Fout: kapot"), abort);
        QCOMPARE(text, QString("Fout: kapot"));
    }

    // "Edit Layoutfile" designs a new, untitled layout on the report object; a job dropped
    // meanwhile waits for the first poll after the designer has closed.
    void toolbarDesignerHoldsJobsBack() {
        auto main = window(render::RunMode::Forms);
        main->setup().edtPath->setText(m_config.filePath("toolbar"));
        main->ApplicationEvents1Activate();
        QVERIFY(main->btnNieuw->isEnabled());
        QCOMPARE(main->btnNieuw->toolTip(), QString("Edit Layoutfile"));
        QVERIFY(main->frReport1().dictionary().isDisabled("tbl"));
        main->frReport1().SetFileName("/elders/Laatste.kvf");
        const QString job = m_config.filePath("toolbar/k.kvc");
        bool designerSeen = false;
        std::function<void()> whileOpen = [&] {
            auto* designer = qobject_cast<designer::DesignerWindow*>(QApplication::activeModalWidget());
            if (!designer)
                return QTimer::singleShot(20, whileOpen);
            designerSeen = true;
            QVERIFY(main->core().busy());
            QCOMPARE(designer->document().displayName(), QString("Untitled"));
            QVERIFY(designer->dictionary()
                        .tree()
                        .findItems("tbl", Qt::MatchRecursive | Qt::MatchFixedString)
                        .isEmpty());
            QFile file(job);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Job]\nLayoutFile=Factuur\n");
            file.flush();
            file.close();
            main->core().tick();
            QVERIFY(QFileInfo::exists(job));
            designer->command("unit-cm")->trigger();
            designer->close();
        };
        QTimer::singleShot(0, whileOpen);
        QTest::mouseClick(main->btnNieuw, Qt::LeftButton);
        QVERIFY(designerSeen);
        // The designer's unit is kept for the next time, in the run mode's store.
        TzrRegIni store;
        store.Open("Korvane\\Ordexa");
        QCOMPARE(store.ReadString("Designer", "Unit", QString()), QString("1"));
        QVERIFY(!main->core().busy());
        QVERIFY(main->core().pollTimer().isActive());
        // Converted by the polls after the designer closed, once the file is ready.
        QTRY_VERIFY((main->core().tick(), !QFileInfo::exists(job)));
    }

    void jobStatusPanel() {
        auto main = window(render::RunMode::Forms);
        QCOMPARE(main->statusVersion->text(), QString("V 3.20"));
        main->setJobStatus("R0001.kvx");
        QCOMPARE(main->statusJob->text(), QString("R0001.kvx"));
    }

    // The tray menu lists the machines that serve a shared import folder; a folder that one
    // machine alone serves keeps the menu as it always was.
    void trayListsTheMachinesOfASharedFolder() {
        const QString import = m_config.filePath("shared");
        const auto serve = [&](const QString& node) {
            QDir().mkpath(import + "/.claims/" + node);
            QFile(import + "/.claims/" + node + "/.heartbeat").open(QIODevice::WriteOnly);
        };
        serve("alfa");
        auto main = window(render::RunMode::Pdf);
        main->setup().edtPath->setText(import);
        main->setup().edtNodeName->setText("alfa");
        main->showServingNodes();
        QVERIFY(!main->mnuMachines->menuAction()->isVisible());

        serve("bravo");
        QMetaObject::invokeMethod(main->PopupMenu1, "aboutToShow");
        QVERIFY(main->mnuMachines->menuAction()->isVisible());
        QStringList lines;
        for (const QAction* item : main->mnuMachines->actions())
            lines << item->text();
        lines.replaceInStrings(QRegularExpression("hartslag \\d+ s geleden"), "hartslag N s geleden");
        QCOMPARE(lines, (QStringList{"alfa (deze machine): hartslag N s geleden, 0 jobs",
                                     "bravo: hartslag N s geleden, 0 jobs"}));
    }

    // Controls are found by their names (accessibility, test scripts, style sheets).
    void controlsCarryTheirNames() {
        auto main = window(render::RunMode::Forms);
        QCOMPARE(main->objectName(), QString("frmMain"));
        const std::pair<const char*, QObject*> controls[] = {
            {"btnHide", main->btnHide},
            {"btnNieuw", main->btnNieuw},
            {"btnLogfile", main->btnLogfile},
            {"btnSetup", main->btnSetup},
            {"statusVersion", main->statusVersion},
            {"statusJob", main->statusJob},
            {"OrckaTrayIcon1", main->OrckaTrayIcon1},
            {"PopupMenu1", main->PopupMenu1},
            {"N2paginasperblad1", main->N2paginasperblad1},
            {"DubbelzijdigVerticaal1", main->DubbelzijdigVerticaal1},
            {"DubbelzijdigHorizontaal1", main->DubbelzijdigHorizontaal1},
            {"Openen1", main->Openen1},
            {"Exit1", main->Exit1},
            {"mnuMachines", main->mnuMachines}};
        for (const auto& [name, control] : controls)
            QVERIFY2(main->findChild<QObject*>(name) == control, name);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
