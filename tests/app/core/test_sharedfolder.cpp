#include "../../mail/smtpsink.h"
#include "../../printing/cupsjobs.h"
#include "../../render/jobfixture.h"
#include "config/registrystore.h"
#include "printing/cupsprintersystem.h"
#include "servicefixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <csignal>
#include <memory>

// Three services (as three machines: their own state, settings and runtime folders, their own
// names) on one import folder, killed (SIGKILL) at random moments and started again, one of them
// never to come back once part of a job it holds went out: every job is archived once with its
// job info and its PDF, every copy is in the print queue once (forms mode) and every mail in the
// mailbox once (PDF mode), none is lost, none is left claimed, and no service logs a failure.

namespace {

using namespace ordexa;

constexpr int kCopies = 2;

// The child: one service named `node` on the folders below `root`, scanning until `root/stop`
// appears or it is killed.
int runService(const QStringList& arguments) {
    const QString root = arguments.value(0);
    const render::RunMode mode = arguments.value(3) == "pdf" ? render::RunMode::Pdf : render::RunMode::Forms;
    shellfixture::MemorySettings settings;
    servicefixture::setUp(settings, root);
    settings.setup.nodeName = arguments.value(1);
    settings.setup.claimByHeartbeat = arguments.value(2) == "heartbeat";
    settings.setup.heartbeatSeconds = 0.2; // looks for the claims of services that are gone as often
    settings.setup.heartbeatLeaseSeconds = 1;
    TzrLog log;
    app::HeadlessInteraction interaction(&log);
    printing::CupsPrinterSystem printers;
    const render::FixedTextPrintSwitches switches = render::initialTextPrintSwitches(settings.setup);
    app::RenderJobHandlers handlers(mode, settings, printers, interaction, switches, log);
    handlers.kvx().setProgramFolder(root + "/bin");
    app::ShellCore core(mode, root + "/bin/ordexa", settings, handlers, interaction, log);
    log.SetFileName(root + "/Ordexa-" + arguments.value(1) + ".txt");
    while (!QFileInfo::exists(root + "/stop")) {
        core.tick();
        QThread::msleep(20);
    }
    return 0;
}

} // namespace

class TestSharedFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<jobfixture::Folders> m_folders;
    QString m_layout;

    QString path(const QString& relative) const { return m_folders->path(relative); }

    // Job files and records still in a claim folder.
    QStringList leftInClaims() const {
        QStringList left;
        const QDir claims(path("import/.claims"));
        for (const QString& node : claims.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& file :
                 QDir(claims.filePath(node)).entryList({"*.kvx", "*.json", "*.mail"}, QDir::Files))
                left << node + '/' + file;
        return left;
    }

    bool done() const {
        return QDir(path("import")).entryList({"*.kvx"}, QDir::Files).isEmpty() && leftInClaims().isEmpty();
    }

    // Whether the service holds a claim: one whose output went out (its record lies beside it), or
    // any claim when `anyClaim`.
    bool holdsClaim(const QString& node, bool anyClaim) const {
        return !QDir(path("import/.claims/" + node))
                    .entryList({anyClaim ? "*.kvx" : "*.json"}, QDir::Files)
                    .isEmpty();
    }

    // The lines of the services' logs but those that say a job was taken over or taken again
    // after a stop (a job another service took is no failure and is not logged).
    QStringList failuresLogged() const {
        QStringList lines;
        for (const QString& name : QDir(m_folders->root.path()).entryList({"Ordexa-*.txt"}, QDir::Files)) {
            QFile log(path(name));
            log.open(QIODevice::ReadOnly);
            for (const QString& line : QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts))
                if (!line.contains("taken again after an interruption") &&
                    !line.contains("the closing steps cut short by the previous stop were finished"))
                    lines << name + ": " + line;
        }
        return lines;
    }

private Q_SLOTS:
    void init() {
        m_folders = std::make_unique<jobfixture::Folders>();
        m_layout = QStringLiteral("Gedeeld%1").arg(QDateTime::currentMSecsSinceEpoch());
    }

    void everyJobOnceWhateverBecomesOfTheServices_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("liveness");
        QTest::addColumn<int>("jobCount"); // fewer where each job starts the mail program
        QTest::newRow("forms, locks") << "forms"
                                      << "locks" << 150;
        QTest::newRow("forms, heartbeat") << "forms"
                                          << "heartbeat" << 150;
        QTest::newRow("pdf mailed, locks") << "pdf"
                                           << "locks" << 80;
    }

    void everyJobOnceWhateverBecomesOfTheServices() {
        QFETCH(QString, mode);
        QFETCH(QString, liveness);
        QFETCH(int, jobCount);
        const bool forms = mode == "forms";
        if (forms &&
            (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL")))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
        const QStringList nodes{"alfa", "bravo", "charlie"};
        SmtpSink sink;
        if (!forms) {
            QDir().mkpath(path("mailbox"));
            if (const QString why = sink.start(path("mailbox")); !why.isEmpty())
                QSKIP(qPrintable(why));
            QDir().mkpath(path("bin"));
            QVERIFY(QFile::copy(ORDEXA_BINARY_DIR "/bin/postivo", path("bin/postivo")));
            // Each machine has its own settings store, the mail program's settings in it.
            const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
            for (const QString& node : nodes) {
                qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("home-" + node + "/xdg_config_home")));
                const QString settings = "\\SOFTWARE\\Korvane\\Lumexa\\Mail";
                RegistryStore().writeString(settings, "Host_TEXT", sink.address());
                RegistryStore().writeString(settings, "From_TEXT", "ordexa@example.org");
            }
            qputenv("XDG_CONFIG_HOME", configHome);
        }
        m_folders->layout(m_layout, {{"DataSource", "''"}}, 4);
        QStringList jobs;
        for (int n = 1; n <= jobCount; ++n) {
            jobs << QString("J%1.kvx").arg(n, 2, 10, QChar('0'));
            QList<std::pair<QString, QVariant>> fields{{"LayoutFile", m_layout}, {"PDF", 1}};
            if (forms)
                fields.append({"Exemplaren", kCopies});
            else
                fields.append({{"MailTo", "klant@example.org"}, {"MailSubject", jobs.last()}});
            m_folders->job(jobs.last(), fields);
        }
        std::vector<std::unique_ptr<QProcess>> services;
        const auto start = [&](int index) {
            services[size_t(index)] = std::make_unique<QProcess>();
            servicefixture::startService(*services[size_t(index)], path("home-" + nodes[index]),
                                         {m_folders->root.path(), nodes[index], liveness, mode});
        };
        services.resize(3);
        for (int i = 0; i < 3; ++i)
            start(i);

        // Alfa and bravo are killed at random moments and started again; charlie is killed for good
        // once part of a job it holds went out (or, should that not come, once it holds a claim).
        QRandomGenerator random(20261215);
        int kills = 0;
        qint64 nextKill = random.bounded(100, 400);
        QElapsedTimer trial;
        trial.start();
        while (!done() && trial.elapsed() < 20000) {
            QTest::qWait(10);
            if (services[2] && holdsClaim("charlie", trial.elapsed() > 3000)) {
                services[2]->kill();
                services[2]->waitForFinished();
                services[2].reset();
                ++kills;
            }
            if (trial.elapsed() < nextKill)
                continue;
            const int victim = random.bounded(2);
            services[size_t(victim)]->kill();
            services[size_t(victim)]->waitForFinished();
            ++kills;
            start(victim);
            nextKill = trial.elapsed() + random.bounded(100, 400);
        }
        qInfo("%d kills", kills);
        QVERIFY2(!services[2], "charlie was never killed");
        QTRY_VERIFY_WITH_TIMEOUT(done(), 60000);
        QFile(path("stop")).open(QIODevice::WriteOnly);
        for (int i = 0; i < 2; ++i)
            QVERIFY(services[size_t(i)]->waitForFinished(30000));

        for (const QString& job : std::as_const(jobs)) {
            const QString base = job.section('.', 0, 0);
            QVERIFY2(QFileInfo::exists(path("Archief/" + job)), qPrintable(job));
            QVERIFY2(!QFileInfo::exists(path("Archief/" + base + "_1.kvx")), qPrintable(job));
            QVERIFY2(QFileInfo::exists(path("JobInfo/" + m_layout + '/' + base + ".json")), qPrintable(job));
            QVERIFY2(QFileInfo::exists(path("PDF/" + base + ".pdf")), qPrintable(job));
            if (forms)
                QCOMPARE(copiesInSpool("Ordexa " + m_layout + ' ' + job + " ["), (QList<int>{1, 2}));
            else
                QCOMPARE(sink.countWithSubject(job), 1);
        }
        QCOMPARE(QDir(path("Archief")).entryList({"*.kvx"}, QDir::Files).size(), jobCount);
        QVERIFY(QDir(path("import")).entryList({"*.err"}, QDir::Files).isEmpty());
        QVERIFY(!QFileInfo::exists(path("import/errors")));
        QCOMPARE(leftInClaims(), QStringList());
        QCOMPARE(failuresLogged(), QStringList());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--service") == 0)
        return runService(app.arguments().mid(2));
    TestSharedFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sharedfolder.moc"
