#include "../../printing/cupsjobs.h"
#include "../../render/jobfixture.h"
#include "printing/cupsprintersystem.h"
#include "printing/printjobtag.h"
#include "servicefixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <csignal>
#include <memory>

// Three services (as three machines: their own state, settings and runtime folders, their own
// names) on one import folder, killed (SIGKILL) at random moments and started again, one of them
// never to come back: every job is archived once with its job info, every copy is in the print
// queue once, none is lost and none is left claimed.

namespace {

using namespace ordexa;

constexpr int kJobs = 150;
constexpr int kCopies = 2;

// The child: one service named `node` on the folders below `root`, scanning until `root/stop`
// appears or it is killed.
int runService(const QStringList& arguments) {
    const QString root = arguments.value(0);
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
    app::RenderJobHandlers handlers(render::RunMode::Forms, settings, printers, interaction, switches, log);
    app::ShellCore core(render::RunMode::Forms, root + "/bin/ordexa", settings, handlers, interaction, log);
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

    // The copies of the job that the print queue holds with their document, by copy number.
    QList<int> copiesPrinted(const QString& job) const {
        QList<int> copies;
        for (const CapturedJob& captured : capturedJobs("Ordexa " + m_layout + ' ' + job + " [")) {
            if (captured.attributes.value("job-state") == "canceled")
                continue;
            const bool document = captured.attributes.value("number-of-documents") == "1";
            copies << (document
                           ? printing::copyTagOf(captured.name).value_or(printing::CopyTag{{}, 0, 0}).copy
                           : 0);
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }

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

private Q_SLOTS:
    void init() {
        m_folders = std::make_unique<jobfixture::Folders>();
        m_layout = QStringLiteral("Gedeeld%1").arg(QDateTime::currentMSecsSinceEpoch());
    }

    void everyJobOnceWhateverBecomesOfTheServices_data() {
        QTest::addColumn<QString>("liveness");
        QTest::newRow("locks") << "locks";
        QTest::newRow("heartbeat") << "heartbeat";
    }

    void everyJobOnceWhateverBecomesOfTheServices() {
        QFETCH(QString, liveness);
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))
            QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)");
        m_folders->layout(m_layout, {{"DataSource", "''"}}, 4);
        QStringList jobs;
        for (int n = 1; n <= kJobs; ++n) {
            jobs << QString("J%1.kvx").arg(n, 2, 10, QChar('0'));
            m_folders->job(jobs.last(), {{"LayoutFile", m_layout}, {"PDF", 1}, {"Exemplaren", kCopies}});
        }
        const QStringList nodes{"alfa", "bravo", "charlie"};
        std::vector<std::unique_ptr<QProcess>> services;
        const auto start = [&](int index) {
            services[size_t(index)] = std::make_unique<QProcess>();
            servicefixture::startService(*services[size_t(index)], path("home-" + nodes[index]),
                                         {m_folders->root.path(), nodes[index], liveness});
        };
        services.resize(3);
        for (int i = 0; i < 3; ++i)
            start(i);

        // Alfa and bravo are killed at random moments and started again; charlie is killed for good
        // once it holds a claim.
        QRandomGenerator random(20261215);
        int kills = 0;
        qint64 nextKill = random.bounded(100, 400);
        QElapsedTimer trial;
        trial.start();
        while (!done() && trial.elapsed() < 20000) {
            QTest::qWait(10);
            if (services[2] &&
                !QDir(path("import/.claims/charlie")).entryList({"*.kvx"}, QDir::Files).isEmpty()) {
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
        if (services[2]) {
            services[2]->kill();
            services[2]->waitForFinished();
        }
        QTRY_VERIFY_WITH_TIMEOUT(done(), 60000);
        QFile(path("stop")).open(QIODevice::WriteOnly);
        for (int i = 0; i < 2; ++i)
            QVERIFY(services[size_t(i)]->waitForFinished(30000));

        for (const QString& job : std::as_const(jobs)) {
            const QString base = job.section('.', 0, 0);
            QVERIFY2(QFileInfo::exists(path("Archief/" + job)), qPrintable(job));
            QVERIFY2(!QFileInfo::exists(path("Archief/" + base + "_1.kvx")), qPrintable(job));
            QVERIFY2(QFileInfo::exists(path("JobInfo/" + m_layout + '/' + base + ".json")), qPrintable(job));
            QCOMPARE(copiesPrinted(job), (QList<int>{1, 2}));
        }
        QVERIFY(QDir(path("import")).entryList({"*.err"}, QDir::Files).isEmpty());
        QCOMPARE(leftInClaims(), QStringList());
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
