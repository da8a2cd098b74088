// The sample invoice job processed the way a PDF-mode program with permanent PDFs does it, job
// after job: job file read, layout loaded, report prepared, PDF written, job archived, job info
// written. Prints jobs per second of CPU time (fastest of a few rounds: on a shared machine wall
// time would measure the others) and of wall time.
#include "../cputime.h"
#include "design/dataobjects/kvncomponents.h"
#include "design/zrfunctions.h"
#include "render/kvxjob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace ordexa;

namespace {

class SilentInteraction : public render::JobInteraction {
public:
    bool askDuplicate() override { return false; }
    void showPreview(engine::Report&) override {}
    void showError(const QString&, const QString&) override {}
};

const QString kExamples = QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/");

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    design::registerReportFunctions();
    const dataobjects::TfrKVNComponents dataObjects;

    QTemporaryDir root;
    SetupValues settings;
    for (const char* name : {"import", "Layout", "Archief", "PDF", "JobInfo"})
        QDir(root.path()).mkpath(QString::fromLatin1(name));
    settings.importPath = root.filePath(QStringLiteral("import"));
    settings.layoutPath = root.filePath(QStringLiteral("Layout"));
    settings.archiefPath = root.filePath(QStringLiteral("Archief"));
    settings.pdfPath = root.filePath(QStringLiteral("PDF"));
    settings.jobInfoPath = root.filePath(QStringLiteral("JobInfo"));
    settings.saveJobInfo = true;
    settings.pdfPermanent = true;
    QFile::copy(kExamples + QStringLiteral("Factuur.kvf"),
                settings.layoutPath + QStringLiteral("/Factuur.kvf"));

    SilentInteraction interaction;
    render::KvxJobProcessor processor(render::RunMode::Pdf, nullptr, interaction);
    constexpr int kJobs = 100;
    double bestCpu = 1e300;
    double bestWall = 1e300;
    for (int round = 0; round < 3; ++round) {
        QStringList jobs;
        for (int i = 0; i < kJobs; ++i) {
            jobs << settings.importPath +
                        QStringLiteral("/R%1_%2.kvx").arg(round).arg(i, 4, 10, QLatin1Char('0'));
            QFile::copy(kExamples + QStringLiteral("R0001.kvx"), jobs.last());
        }
        QElapsedTimer wall;
        wall.start();
        const double start = cpuSeconds();
        for (const QString& job : jobs)
            processor.ProcessKvxJob(job, true, false, settings);
        bestCpu = std::min(bestCpu, cpuSeconds() - start);
        bestWall = std::min(bestWall, wall.nsecsElapsed() / 1e9);
        if (QFile::exists(jobs.last())) {
            std::fprintf(stderr, "bench_kvxjobs: the jobs were not archived\n");
            return 1;
        }
    }
    std::printf("invoice jobs, PDF mode, permanent PDF: %.1f jobs/s (CPU), %.1f jobs/s (wall), target 50\n",
                kJobs / bestCpu, kJobs / bestWall);
    return 0;
}
