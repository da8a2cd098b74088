// Forms mode under random stops: the invoice example as JOBS jobs of two copies each, dropped into
// the import folder of `ordexa --headless` on the private cupsd, while the service is killed
// (SIGKILL) at random moments KILLS times and started again, then left to finish. Prints how many
// documents the print queue holds against the copies asked for: none may be missing and none
// printed twice, however the stops fell.
//
// bench_killrun [JOBS [KILLS]]   (500 jobs, 100 kills when none are given)
// Needs the private cupsd of scripts/start-cupsd.sh (scripts/bench.sh starts it).
#include "config/registrystorage.h"
#include "cupsjobs.h"
#include "printing/printjobtag.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCopies = 2;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool holdsFiles(const QString& folder, const QStringList& patterns) {
    return !QDir(folder).entryList(patterns, QDir::Files).isEmpty();
}

// Jobs still in the import folder or claimed by a service (their records lie beside them), or
// records of jobs not finished yet.
bool workLeft(const QString& root) {
    const QString import = root + QStringLiteral("/import");
    if (holdsFiles(import, {QStringLiteral("*.kvx")}) ||
        holdsFiles(root + QStringLiteral("/state/ordexa/ordexa-journal"), {}))
        return true;
    const QStringList services =
        QDir(import + QStringLiteral("/.claims")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(services.cbegin(), services.cend(), [&](const QString& service) {
        return holdsFiles(import + QStringLiteral("/.claims/") + service,
                          {QStringLiteral("*.kvx"), QStringLiteral("*.json")});
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int jobs = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int kills = argc > 2 ? QByteArray(argv[2]).toInt() : 100;
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL")) {
        std::fprintf(stderr, "bench_killrun: needs the private cupsd (run it through scripts/bench.sh)\n");
        return 1;
    }
    QTemporaryDir rootFolder;
    const QString root = rootFolder.path();
    const auto path = [&root](const QString& relative) { return root + u'/' + relative; };
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    const QString service = path(QStringLiteral("ordexa"));
    if (!QFile::copy(QStringLiteral(ORDEXA_BINARY_DIR "/bin/ordexa"), service)) {
        std::fprintf(stderr, "bench_killrun: no ordexa in %s/bin\n", ORDEXA_BINARY_DIR);
        return 1;
    }
    for (const char* folder : {"import", "Layout", "staging", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::copy(QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/Factuur.kvf"),
                path(QStringLiteral("Layout/Factuur.kvf")));
    ordexa::TzrRegIni store;
    store.Open(QStringLiteral("Korvane\\Ordexa"));
    store.WriteString(QStringLiteral("Setup"), QStringLiteral("ImportPath_TEXT"),
                      path(QStringLiteral("import")));
    store.WriteString(QStringLiteral("kvx"), QStringLiteral("LayoutPath_TEXT"),
                      path(QStringLiteral("Layout")));
    store.WriteString(QStringLiteral("KVX"), QStringLiteral("Printer5_TEXT"), QStringLiteral("Capture"));
    store.WriteString(QStringLiteral("KVX"), QStringLiteral("SaveJobInfol_CHECKED"), QStringLiteral("1"));

    // Every job its own file name; all are moved in whole before the first start.
    const QString prefix = QStringLiteral("KR%1-").arg(QCoreApplication::applicationPid());
    const QByteArray job =
        readFile(QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"))
            .replace("Exemplaren='1'", "Exemplaren='" + QByteArray::number(kCopies) + '\'');
    for (int n = 1; n <= jobs; ++n) {
        const QString name = prefix + QStringLiteral("%1.kvx").arg(n, 4, 10, QLatin1Char('0'));
        if (!writeFile(path(QStringLiteral("staging/") + name), job) ||
            !QFile::rename(path(QStringLiteral("staging/") + name), path(QStringLiteral("import/") + name))) {
            std::fprintf(stderr, "bench_killrun: cannot write the jobs\n");
            return 1;
        }
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto start = [&](QProcess& process) {
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(service, {QStringLiteral("--headless")});
        return process.waitForStarted();
    };

    QElapsedTimer wall;
    wall.start();
    int killed = 0;
    while (killed < kills && workLeft(root)) {
        QProcess process;
        if (!start(process))
            return 1;
        // From before the first job is taken to well into a run of jobs.
        QThread::msleep(QRandomGenerator::global()->bounded(100, 1200));
        process.kill();
        process.waitForFinished();
        ++killed;
    }
    QProcess last;
    if (!start(last))
        return 1;
    while (workLeft(root) && wall.elapsed() < 30 * 60 * 1000)
        QThread::msleep(200);
    last.terminate();
    last.waitForFinished();
    const double seconds = wall.elapsed() / 1000.0;

    QHash<QString, int> documents; // "<job> <copy>"
    int emptyJobsCancelled = 0;
    int emptyJobsLeft = 0; // in the queue without their document, which would never print
    for (const CapturedJob& captured : capturedJobs(QStringLiteral("Ordexa Factuur ") + prefix)) {
        if (captured.attributes.value(QStringLiteral("job-state")) == u"canceled") {
            ++emptyJobsCancelled;
            continue;
        }
        // A document counts once the spool holds it.
        if (!QFileInfo::exists(captured.documentFile())) {
            ++emptyJobsLeft;
            continue;
        }
        const auto tag = ordexa::printing::copyTagOf(captured.name);
        const QString jobName = captured.name.section(u' ', 2, 2);
        ++documents[jobName + u' ' + QString::number(tag ? tag->copy : 0)];
    }
    int printed = 0;
    int twice = 0;
    int missing = 0;
    for (int n = 1; n <= jobs; ++n)
        for (int copy = 1; copy <= kCopies; ++copy) {
            const int count = documents.value(
                prefix + QStringLiteral("%1.kvx %2").arg(n, 4, 10, QLatin1Char('0')).arg(copy));
            printed += count;
            twice += count > 1 ? count - 1 : 0;
            missing += count == 0 ? 1 : 0;
        }
    const int archived = int(QDir(path(QStringLiteral("import/Archief")))
                                 .entryList({QStringLiteral("*.kvx")}, QDir::Files)
                                 .size());
    std::printf("forms mode, %d jobs of %d copies, %d kills (SIGKILL 0.1-1.2 s after each start), %.0f s:\n",
                jobs, kCopies, killed, seconds);
    std::printf("  copies asked %d, documents printed %d, printed twice %d, missing %d\n", jobs * kCopies,
                printed, twice, missing);
    std::printf(
        "  jobs archived %d, hand-overs cut short and cancelled %d, print jobs without document left %d, "
        "jobs left %s\n",
        archived, emptyJobsCancelled, emptyJobsLeft, workLeft(root) ? "yes" : "none");
    return printed == jobs * kCopies && twice == 0 && missing == 0 && archived == jobs && emptyJobsLeft == 0
               ? 0
               : 1;
}
