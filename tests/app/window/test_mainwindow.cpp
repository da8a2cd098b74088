#include "app/core/shellcore.h"
#include "app/setup/setupdialog.h"
#include "app/window/mainwindow.h"
#include "config/widgets/directoryedit.h"
#include "printing/cupsprintersystem.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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

    std::unique_ptr<TfrmMain> window(render::RunMode mode, bool alreadyRunning, int* ends = nullptr) {
        auto main = std::make_unique<TfrmMain>(mode, alreadyRunning, m_config.filePath("bin/ordexa"),
                                               QStringList{}, m_printers);
        main->endProcess = [ends] {
            if (ends)
                ++*ends;
        };
        return main;
    }

private Q_SLOTS:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }

    void firstActivationSetsUpAndHides_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("forms") << false;
        QTest::newRow("pdf") << true;
    }

    void firstActivationSetsUpAndHides() {
        QFETCH(bool, pdf);
        auto main = window(pdf ? render::RunMode::Pdf : render::RunMode::Forms, false);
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

    void secondInstanceStaysVisible() {
        auto main = window(render::RunMode::Forms, true);
        main->show();
        main->ApplicationEvents1Activate();
        QVERIFY(!main->btnHide->isEnabled());
        QVERIFY(main->isVisible() && !main->isMinimized());
    }

    void duplexItemsActAsRadioItems() {
        auto main = window(render::RunMode::Forms, false);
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
        auto main = window(render::RunMode::Forms, false, &ends);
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
        auto main = window(render::RunMode::Forms, false);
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

    void jobStatusPanel() {
        auto main = window(render::RunMode::Forms, false);
        QCOMPARE(main->statusVersion->text(), QString("V 3.20"));
        main->setJobStatus("R0001.kvx");
        QCOMPARE(main->statusJob->text(), QString("R0001.kvx"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
