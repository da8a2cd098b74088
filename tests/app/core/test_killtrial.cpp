#include "../../mail/smtpsink.h"
#include "../../printing/cupsjobs.h"
#include "../../printing/forwardingprinters.h"
#include "../../render/jobfixture.h"
#include "config/registrystore.h"
#include "printing/cupsprintersystem.h"
#include "servicefixture.h"

#include <QDateTime>
#include <QSysInfo>
#include <csignal>
#include <cups/cups.h>

// The service stopped dead (SIGKILL) wherever a stop can hurt, and started again: after each
// copy the printer accepted, in the middle of handing a copy over (the print queue then holds a
// job without its document), once the mail program runs, after each closing step of a job, also
// while it finishes the jobs an earlier stop cut short. No job may be lost, every copy must be in
// the print queue once, every mail in the mailbox once, and no archive copy may stay without its
// job info.
//
// The service runs as a child process of this test (this executable with "--service"), which a
// hook kills at the step the test names.

namespace {

using namespace ordexa;

// The journal's steps in their order, then the step inside a copy's hand-over.
const char* const kStepNames[] = {"progress", "recorded", "archived", "jobinfo",
                                  "dropped",  "mail",     "intended"};
const QString kSubmit = QStringLiteral("submit");
constexpr int kCopies = 2;

// Where a run of the service keeps its files.
struct Trial {
    jobfixture::Folders folders;
    QString layout = QStringLiteral("Kill%1").arg(QDateTime::currentMSecsSinceEpoch());
    QStringList jobs{"K1.kvx", "K2.kvx", "K3.kvx", "K4.kvx"};

    QString path(const QString& relative) const { return folders.path(relative); }
};

// The real printers, but the count-th copy handed over is cut short once the print queue holds
// its job, before the document follows: as a stop in the middle of the hand-over leaves it.
class KillingPrinters : public ForwardingPrinters {
public:
    KillingPrinters(printing::PrinterSystem& real, int killAt) : ForwardingPrinters(real), m_killAt(killAt) {}

    void print(const engine::PreparedReport& report, const engine::PrintRequest& request) override {
        if (--m_killAt == 0) {
            cupsCreateJob(CUPS_HTTP_DEFAULT, real.currentName().toUtf8().constData(),
                          request.queueName.toUtf8().constData(), 0, nullptr);
            ::raise(SIGKILL);
        }
        real.print(report, request);
    }

private:
    int m_killAt;
};

// The child: the program's handlers, core and journal on the trial's folders, until the import
// folder holds no job or the hook stops it.
int runService(const QStringList& arguments) {
    const QString root = arguments.value(0);
    const render::RunMode mode = arguments.value(1) == "pdf" ? render::RunMode::Pdf : render::RunMode::Forms;
    const QString stepName = arguments.value(2);
    const auto step = std::find(std::begin(kStepNames), std::end(kStepNames), stepName);
    int count = arguments.value(3).toInt();

    shellfixture::MemorySettings settings;
    servicefixture::setUp(settings, root);
    const SetupValues& setup = settings.setup;

    TzrLog log;
    app::HeadlessInteraction interaction(&log);
    printing::CupsPrinterSystem cups;
    KillingPrinters printers(cups, stepName == kSubmit ? count : 0);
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

    // Runs the service until it is killed at the count-th `step` (none: to its end).
    static void runUntil(const Trial& trial, const QString& mode, const QString& step, int count) {
        QProcess service;
        servicefixture::startService(service, trial.path("home"),
                                     {trial.folders.root.path(), mode, step, QString::number(count)});
        QVERIFY(service.waitForFinished(60000));
        QCOMPARE(service.exitStatus(), step.isEmpty() ? QProcess::NormalExit : QProcess::CrashExit);
    }

private Q_SLOTS:
    void noJobLostOrDoneTwiceWhereverTheServiceIsKilled_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("kills"); // step:count of each run, in order
        // K1 is cut short once its first copy is to be handed over, then after its first copy,
        // then while its second is handed over, then once its second is to be handed over (the
        // print queue then holds a job without its document), then after its second, and goes
        // through; K2 after its first copy, then after its closing record, then twice while it is
        // being finished; K3 after its last step.
        QTest::newRow("forms: printed")
            << "forms" << QStringList{"intended:1", "progress:2", "submit:1",   "intended:1", "progress:2",
                                      "progress:2", "recorded:1", "archived:1", "jobinfo:1",  "dropped:2"};
        // K1 is cut short once its mail program runs, twice; K2 before its mail program starts;
        // K3 after its closing record, then twice while it is being finished.
        QTest::newRow("pdf: mailed") << "pdf"
                                     << QStringList{"mail:1",     "mail:1",    "progress:2", "recorded:2",
                                                    "archived:1", "jobinfo:1", "dropped:1"};
    }

    void noJobLostOrDoneTwiceWhereverTheServiceIsKilled() {
        QFETCH(QString, mode);
        QFETCH(QStringList, kills);
        if (mode == "forms" &&
            (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL")))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
        Trial trial;
        SmtpSink sink;
        QDir().mkpath(trial.path("mailbox"));
        if (mode == "pdf") {
            if (const QString why = sink.start(trial.path("mailbox")); !why.isEmpty())
                QSKIP(qPrintable(why));
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(trial.path("home/xdg_config_home")));
            const QString settings = "\\SOFTWARE\\Korvane\\Lumexa\\Mail";
            RegistryStore().writeString(settings, "Host_TEXT", sink.address());
            RegistryStore().writeString(settings, "From_TEXT", "ordexa@example.org");
        }
        trial.folders.layout(trial.layout, {{"DataSource", "''"}});
        for (const QString& job : std::as_const(trial.jobs))
            trial.folders.job(job, {{"LayoutFile", trial.layout},
                                    {"PDF", 1},
                                    {"Exemplaren", kCopies},
                                    {"MailTo", "klant@example.org"},
                                    {"MailSubject", job}});
        QDir().mkpath(trial.path("bin"));
        QVERIFY(QFile::copy(ORDEXA_BINARY_DIR "/bin/postivo", trial.path("bin/postivo")));

        for (const QString& kill : std::as_const(kills))
            runUntil(trial, mode, kill.section(':', 0, 0), kill.section(':', 1).toInt());
        runUntil(trial, mode, "", 0);

        for (const QString& job : std::as_const(trial.jobs)) {
            QVERIFY2(QFileInfo::exists(trial.path("Archief/" + job)), qPrintable(job));
            QVERIFY2(QFileInfo::exists(trial.path("PDF/" + job.section('.', 0, 0) + ".pdf")),
                     qPrintable(job));
            QVERIFY2(QFileInfo::exists(
                         trial.path("JobInfo/" + trial.layout + '/' + job.section('.', 0, 0) + ".json")),
                     qPrintable(job));
            if (mode == "forms")
                QCOMPARE(copiesInSpool("Ordexa " + trial.layout + ' ' + job + " ["), (QList<int>{1, 2}));
            else
                QCOMPARE(sink.countWithSubject(job), 1);
        }
        QVERIFY(QDir(trial.path("import")).entryList(QDir::Files).isEmpty());
        // The jobs' records lie beside their claims, which are gone.
        const QDir claims(trial.path("import/.claims/" + QSysInfo::machineHostName()));
        QCOMPARE(claims.entryList({"*.kvx", "*.json", "*.mail"}, QDir::Files), QStringList());
        const QString journal = trial.path(mode == "pdf" ? "home/xdg_state_home/ordexa/lumexa-journal"
                                                         : "home/xdg_state_home/ordexa/ordexa-journal");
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
