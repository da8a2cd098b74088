#include "../../printing/cupsjobs.h"
#include "../../render/jobfixture.h"
#include "app/core/headlessinteraction.h"
#include "app/core/renderjobhandlers.h"
#include "app/core/shellcore.h"
#include "printing/cupsprintersystem.h"
#include "shellfixture.h"

#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <csignal>

// The service stopped dead (SIGKILL) once a job's output is out but its PDF not yet made, right
// after each closing step of a job, also while it finishes the jobs an earlier stop cut short,
// and started again: no job may be lost, none
// printed or mailed twice, and no archive copy may stay without its job info.
//
// The service runs as a child process of this test (this executable with "--service"), which the
// completion journal's step hook kills at the step the test names.

namespace {

using namespace ordexa;

const char* const kStepNames[] = {"output", "recorded", "archived", "jobinfo", "dropped"};

// Where a run of the service keeps its files.
struct Trial {
    jobfixture::Folders folders;
    QString layout = QStringLiteral("Kill%1").arg(QDateTime::currentMSecsSinceEpoch());
    QStringList jobs{"K1.kvx", "K2.kvx", "K3.kvx", "K4.kvx"};

    QString path(const QString& relative) const { return folders.path(relative); }
};

// The child: the program's handlers, core and journal on the trial's folders, until the import
// folder holds no job or the hook stops it.
int runService(const QStringList& arguments) {
    const QString root = arguments.value(0);
    const render::RunMode mode = arguments.value(1) == "pdf" ? render::RunMode::Pdf : render::RunMode::Forms;
    const auto step = std::find(std::begin(kStepNames), std::end(kStepNames), arguments.value(2));
    int count = arguments.value(3).toInt();

    shellfixture::MemorySettings settings;
    const QString folders[] = {"import", "Layout", "Archief", "PDF", "JobInfo"};
    for (int i = 0; i < 5; ++i)
        settings.folders[app::WorkFolder(i)] = root + '/' + folders[i];
    SetupValues& setup = settings.setup;
    setup.layoutPath = root + "/Layout";
    setup.archiefPath = root + "/Archief";
    setup.pdfPath = root + "/PDF";
    setup.jobInfoPath = root + "/JobInfo";
    setup.saveJobInfo = true;
    setup.printerDefault = "Trays";
    setup.pdfPermanent = true;
    setup.mailHost = "smtp.example.org";
    setup.mailFrom = "ordexa@example.org";

    TzrLog log;
    app::HeadlessInteraction interaction(&log);
    printing::CupsPrinterSystem printers;
    const render::FixedTextPrintSwitches switches = render::initialTextPrintSwitches(setup);
    app::RenderJobHandlers handlers(mode, settings, printers, interaction, switches, log);
    handlers.kvx().setProgramFolder(root + "/bin");
    handlers.journal().afterStep = [&](render::ClosingStep done) {
        if (step != std::end(kStepNames) && int(done) == step - std::begin(kStepNames) && --count == 0)
            ::raise(SIGKILL);
    };
    app::ShellCore core(mode, root + "/bin/ordexa", settings, handlers, interaction, log);
    log.SetFileName(root + "/Ordexa.txt");
    const QDir import(root + "/import");
    for (int tick = 0; tick < 20; ++tick) {
        core.tick();
        if (import.entryList({"*.kvx"}, QDir::Files).isEmpty())
            break;
    }
    return 0;
}

} // namespace

class TestKillTrial : public QObject {
    Q_OBJECT

    // Runs the service until the hook kills it at the count-th `step` (none: to its end).
    static void runUntil(const Trial& trial, const QString& mode, const QString& step, int count) {
        QProcess service;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", trial.path("state"));
        service.setProcessEnvironment(environment);
        service.setProcessChannelMode(QProcess::ForwardedChannels);
        service.start(QCoreApplication::applicationFilePath(),
                      {"--service", trial.folders.root.path(), mode, step, QString::number(count)});
        QVERIFY(service.waitForFinished(60000));
        QCOMPARE(service.exitStatus(), step.isEmpty() ? QProcess::NormalExit : QProcess::CrashExit);
    }

    // How often each job's output went out: the printer's jobs, or the mail program's calls.
    static int outputs(const Trial& trial, const QString& mode, const QString& job) {
        if (mode == "forms")
            return int(capturedJobs("Ordexa " + trial.layout + ' ' + job).size());
        QFile mailed(trial.path("bin/mailed.txt"));
        if (!mailed.open(QIODevice::ReadOnly))
            return 0;
        const QString pdf = trial.path("PDF/" + job.section('.', 0, 0) + ".pdf");
        return int(QString::fromUtf8(mailed.readAll()).split('\n').count(pdf));
    }

private Q_SLOTS:
    void noJobLostOrDoneTwiceWhereverTheServiceIsKilled_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("forms: printed") << "forms";
        QTest::newRow("pdf: mailed") << "pdf";
    }

    void noJobLostOrDoneTwiceWhereverTheServiceIsKilled() {
        QFETCH(QString, mode);
        if (mode == "forms" &&
            (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL")))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
        Trial trial;
        trial.folders.layout(trial.layout, {{"DataSource", "''"}});
        for (const QString& job : std::as_const(trial.jobs))
            trial.folders.job(job,
                              {{"LayoutFile", trial.layout}, {"PDF", 1}, {"MailTo", "klant@example.org"}});
        QDir().mkpath(trial.path("bin"));
        QFile mail(trial.path("bin/postivo"));
        QVERIFY(mail.open(QIODevice::WriteOnly));
        mail.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/mailed.txt\"\n");
        mail.close();
        mail.setPermissions(mail.permissions() | QFile::ExeOwner);

        // K1 is cut short once its output is out, before its PDF is made, and then goes through;
        // K2 is cut short after its record, then twice more while it is being finished; K3 after
        // its record; K4 after its last step.
        runUntil(trial, mode, "output", 1);
        runUntil(trial, mode, "recorded", 2);
        runUntil(trial, mode, "archived", 1);
        runUntil(trial, mode, "jobinfo", 1);
        runUntil(trial, mode, "recorded", 1);
        runUntil(trial, mode, "dropped", 2);
        runUntil(trial, mode, "", 0);

        for (const QString& job : std::as_const(trial.jobs)) {
            QVERIFY2(QFileInfo::exists(trial.path("Archief/" + job)), qPrintable(job));
            QVERIFY2(QFileInfo::exists(trial.path("PDF/" + job.section('.', 0, 0) + ".pdf")),
                     qPrintable(job));
            QVERIFY2(QFileInfo::exists(
                         trial.path("JobInfo/" + trial.layout + '/' + job.section('.', 0, 0) + ".json")),
                     qPrintable(job));
            QCOMPARE(outputs(trial, mode, job), 1);
        }
        QVERIFY(QDir(trial.path("import")).entryList(QDir::Files).isEmpty());
        const QString journal =
            trial.path(mode == "pdf" ? "state/ordexa/lumexa-journal" : "state/ordexa/ordexa-journal");
        QVERIFY(QDir(journal).entryList(QDir::Files).isEmpty());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--service") == 0)
        return runService(app.arguments().mid(2));
    TestKillTrial test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_killtrial.moc"
