// One-page invoice jobs on the road they take in the PDF-mode service: dropped into the import
// folder, found by the import scan and handed to the KVX job handler, which reads the job file,
// loads the layout, writes the PDF (permanent, no mail), records the closing steps in the
// completion journal, archives the job file and writes its job info. Prints jobs per second of
// CPU time (the fastest of a few rounds: on a shared machine wall time would measure the others)
// and of wall time, kilobytes per page, peak memory and threads.
#include "../cputime.h"
#include "../processfigures.h"
#include "app/core/headlessinteraction.h"
#include "app/core/renderjobhandlers.h"
#include "app/core/shellcore.h"
#include "app/core/shellsettings.h"
#include "printing/cupsprintersystem.h"
#include "render/textprintswitches.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace ordexa;
using namespace ordexa::app;

namespace {

constexpr int Jobs = 250;
constexpr int Rounds = 3;

const QString kExamples = QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/");

// The settings of a PDF-mode service that keeps its PDFs and writes job info.
class Settings : public ShellSettings {
public:
    explicit Settings(const QString& root) {
        m_values.importPath = root + QStringLiteral("/import");
        m_values.layoutPath = root + QStringLiteral("/import/Layout");
        m_values.archiefPath = root + QStringLiteral("/import/Archief");
        m_values.pdfPath = root + QStringLiteral("/import/PDF");
        m_values.jobInfoPath = root + QStringLiteral("/import/JobInfo");
        m_values.pdfPermanent = true;
        m_values.saveJobInfo = true;
    }
    QString folderText(WorkFolder folder) const override {
        switch (folder) {
        case WorkFolder::Import:
            return m_values.importPath;
        case WorkFolder::Layout:
            return m_values.layoutPath;
        case WorkFolder::Archief:
            return m_values.archiefPath;
        case WorkFolder::Pdf:
            return m_values.pdfPath;
        case WorkFolder::JobInfo:
            break;
        }
        return m_values.jobInfoPath;
    }
    void setFolderText(WorkFolder, const QString&) override {}
    bool showErrors() const override { return false; }
    void save() override {}
    void configure(render::RunMode) override {}
    SetupValues values() const override { return m_values; }

private:
    SetupValues m_values;
};

// The service's answers, without its notices on standard error.
class QuietInteraction : public HeadlessInteraction {
public:
    void notice(const QString&) override {}
};

qint64 folderBytes(const QString& folder, int* files) {
    qint64 bytes = 0;
    *files = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        bytes += file.size();
        ++*files;
    }
    return bytes;
}

int countFiles(const QString& folder) {
    int files = 0;
    folderBytes(folder, &files);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    // The journal, the instance marker and the log live below the bench's own folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(root.filePath(QStringLiteral("state"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath(QStringLiteral("runtime"))));
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    design::registerReportFunctions();
    const dataobjects::TfrKVNComponents dataObjects;

    Settings settings(root.path());
    printing::CupsPrinterSystem printers;
    TzrLog log;
    QuietInteraction interaction;
    const render::FixedTextPrintSwitches switches(false, false, false);
    RenderJobHandlers handlers(render::RunMode::Pdf, settings, printers, interaction, switches, log);
    ShellCore core(render::RunMode::Pdf, root.filePath(QStringLiteral("lumexa")), settings, handlers,
                   interaction, log);
    core.pollTimer().stop();
    core.activate(); // the working folders
    QFile::copy(kExamples + QStringLiteral("Factuur.kvf"),
                settings.values().layoutPath + QStringLiteral("/Factuur.kvf"));
    core.tick(); // the first look, at an empty folder

    const SetupValues values = settings.values();
    QFile example(kExamples + QStringLiteral("R0001.kvx"));
    example.open(QIODevice::ReadOnly);
    const QByteArray invoice = example.readAll();
    double bestCpu = 1e300;
    double bestWall = 1e300;
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < Jobs; ++i) {
            QFile job(values.importPath +
                      QStringLiteral("/R%1_%2.kvx").arg(round).arg(i, 4, 10, QChar(u'0')));
            if (!job.open(QIODevice::WriteOnly) || job.write(invoice) != invoice.size())
                return 1;
        }
        QElapsedTimer wall;
        wall.start();
        const double start = cpuSeconds();
        core.tick();
        bestCpu = std::min(bestCpu, cpuSeconds() - start);
        bestWall = std::min(bestWall, wall.nsecsElapsed() / 1e9);
        const int left = QDir(values.importPath).entryList({QStringLiteral("*.kvx")}, QDir::Files).size();
        if (left > 0 || core.scanner().failures > 0) {
            std::fprintf(stderr, "bench_kvxjobs: %d jobs were not taken, %d failed\n", left,
                         core.scanner().failures);
            for (const ImportScanner::Waiting& file : core.scanner().waiting())
                std::fprintf(stderr, "  %s: %s\n", qPrintable(file.name),
                             qPrintable(Readiness::describe(file.verdict)));
            return 1;
        }
    }
    int pdfs = 0;
    const qint64 pdfBytes = folderBytes(values.pdfPath, &pdfs);
    const int archived = countFiles(values.archiefPath);
    const int jobInfos = countFiles(values.jobInfoPath + QStringLiteral("/Factuur"));
    if (pdfs != Rounds * Jobs || archived != Rounds * Jobs || jobInfos != Rounds * Jobs) {
        std::fprintf(stderr, "bench_kvxjobs: %d PDFs, %d archived, %d job infos for %d jobs\n", pdfs,
                     archived, jobInfos, Rounds * Jobs);
        return 1;
    }
    std::printf("invoice jobs through the import scan, PDF mode (permanent PDF, archive, job info, journal), "
                "%d jobs of 1 page a round\n",
                Jobs);
    std::printf(
        "  %.0f jobs/s (CPU), %.0f jobs/s (wall), %.2f KB/page, peak memory %.1f MB, %d threads (jobs "
        "one after another on one), target 300 jobs/s of CPU\n",
        Jobs / bestCpu, Jobs / bestWall, pdfBytes / 1024.0 / pdfs, peakMegabytes(), threadCount());
    return 0;
}
