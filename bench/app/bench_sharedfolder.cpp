// Several services on one import folder, as several machines share a folder: 1, 2 and 4 runs of
// `lumexa --headless`, each with its own name, settings, state and runtime folders, take JOBS
// invoice jobs dropped at once (PDF kept, archive, job info). Prints the wall time until every job
// is archived, jobs per second of wall time and per second of CPU time (all services together),
// whether every job was archived once with one PDF and one job-info file, and then, with 50,000
// other files in the folder and nothing arriving, each service's share of a core over a minute
// (the safety listing of the whole folder included, which each service does once a minute).
//
// bench_sharedfolder [JOBS]   (1000 when not given)
#include "config/registrystorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// CPU seconds a process has used so far (user and system), from /proc.
double cpuSecondsOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

// One folder tree: the import folder with its layout, and one home per service.
class SharedFolder {
public:
    explicit SharedFolder(int services) {
        QDir(m_root.path()).mkpath(QStringLiteral("import/Layout"));
        QFile::copy(QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf"),
                    path(QStringLiteral("import/Layout/Factuur.kvf")));
        for (int n = 1; n <= services; ++n)
            start(QStringLiteral("node%1").arg(n));
        QThread::msleep(1500); // started, working folders made, first look taken
    }
    ~SharedFolder() {
        for (const auto& service : m_services) {
            service->terminate();
            service->waitForFinished(10000);
        }
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    double cpuSeconds() const {
        double total = 0;
        for (const auto& service : m_services)
            total += cpuSecondsOf(service->processId());
        return total;
    }
    int services() const { return int(m_services.size()); }

private:
    void start(const QString& node) {
        const QString home = path(QStringLiteral("home-") + node);
        QStringList variables;
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = home + u'/' + QString::fromLatin1(variable).toLower();
            QDir().mkpath(folder);
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            variables << QString::fromLatin1(variable) + u'=' + folder;
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/xdg_config_home")));
        ordexa::TzrRegIni store;
        store.Open(QStringLiteral("Korvane\\Lumexa"));
        store.WriteString(QStringLiteral("Setup"), QStringLiteral("ImportPath_TEXT"),
                          path(QStringLiteral("import")));
        store.WriteString(QStringLiteral("Setup"), QStringLiteral("NodeName_TEXT"), node);
        store.WriteString(QStringLiteral("Setup"), QStringLiteral("PermantentPDFoutput_CHECKED"),
                          QStringLiteral("1"));
        store.WriteString(QStringLiteral("KVX"), QStringLiteral("SaveJobInfol_CHECKED"), QStringLiteral("1"));
        // Each its own copy, so that each writes its own log beside it.
        const QString program = home + QStringLiteral("/lumexa");
        QFile::copy(QStringLiteral(ORDEXA_BINARY_DIR "/bin/lumexa"), program);
        auto service = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : std::as_const(variables))
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        service->setProcessEnvironment(environment);
        service->setStandardOutputFile(QProcess::nullDevice());
        service->setStandardErrorFile(QProcess::nullDevice());
        service->start(program, {QStringLiteral("--headless")});
        service->waitForStarted();
        m_services.push_back(std::move(service));
    }

    QTemporaryDir m_root;
    std::vector<std::unique_ptr<QProcess>> m_services;
};

void runJobs(int services, int jobs) {
    SharedFolder folder(services);
    QFile sample(QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"));
    sample.open(QIODevice::ReadOnly);
    const QByteArray job = sample.readAll();
    QDir().mkpath(folder.path(QStringLiteral("staging")));
    for (int n = 1; n <= jobs; ++n) {
        const QString name = QStringLiteral("J%1.kvx").arg(n, 5, 10, QLatin1Char('0'));
        QFile file(folder.path(QStringLiteral("staging/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(job);
    }
    const double cpuBefore = folder.cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int n = 1; n <= jobs; ++n) {
        const QString name = QStringLiteral("J%1.kvx").arg(n, 5, 10, QLatin1Char('0'));
        QFile::rename(folder.path(QStringLiteral("staging/") + name),
                      folder.path(QStringLiteral("import/") + name));
    }
    const QDir archive(folder.path(QStringLiteral("import/Archief")));
    while (archive.entryList({QStringLiteral("*.kvx")}, QDir::Files).size() < jobs && wall.elapsed() < 600000)
        QThread::msleep(50);
    const double seconds = wall.elapsed() / 1000.0;
    const double cpu = folder.cpuSeconds() - cpuBefore;
    const qsizetype archived = archive.entryList({QStringLiteral("*.kvx")}, QDir::Files).size();
    QThread::msleep(500); // the last job's job-info file is written after its archive copy
    // A job done twice would leave a second archive copy ("_1") or PDF beside the first.
    const bool once = archived == jobs &&
                      archive.entryList({QStringLiteral("*_1.kvx")}, QDir::Files).isEmpty() &&
                      QDir(folder.path(QStringLiteral("import/PDF")))
                              .entryList({QStringLiteral("*.pdf")}, QDir::Files)
                              .size() == jobs &&
                      QDir(folder.path(QStringLiteral("import/JobInfo/Factuur")))
                              .entryList({QStringLiteral("*.json")}, QDir::Files)
                              .size() == jobs;
    std::printf("%d service%s  %d jobs: %6.1f s wall, %6.1f jobs/s, %6.1f jobs per CPU second, %s\n",
                services, services == 1 ? " " : "s", jobs, seconds, jobs / seconds, jobs / cpu,
                once ? "each archived once with its PDF and job info" : "NOT EVERY JOB DONE ONCE");
}

void runIdle(int services) {
    constexpr int OtherFiles = 50000;
    constexpr int Seconds = 60; // one safety listing per service
    SharedFolder folder(services);
    for (int i = 0; i < OtherFiles; ++i) {
        QFile file(folder.path(QStringLiteral("import/other%1.dat").arg(i, 5, 10, QLatin1Char('0'))));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    QThread::msleep(3000); // the services have listed the folder again
    const double before = folder.cpuSeconds();
    QThread::msleep(Seconds * 1000);
    const double cpu = folder.cpuSeconds() - before;
    std::printf("%d service%s  idle with 50,000 other files: %.3f %% of a core per service\n", services,
                services == 1 ? " " : "s", cpu / Seconds / services * 100);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes
    const int jobs = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    std::printf("services of lumexa --headless on one local import folder (PDF kept, archive, job info)\n");
    for (const int services : {1, 2, 4})
        runJobs(services, jobs);
    for (const int services : {1, 2, 4})
        runIdle(services);
    return 0;
}
