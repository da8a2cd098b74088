// What the poll costs while nothing arrives: one tick a second of the program's core on an empty
// import folder and on one holding 50,000 other files, with the kernel watching the folder (a local
// folder) and without (a network folder, listed every tick). Prints the CPU time of a tick, the
// safety listing spread over its interval, and the share of one core that makes. Times are the
// process's CPU time: the build machine is shared, and wall time would measure the neighbours.
#include "../cputime.h"
#include "app/core/importfolder.h"
#include "app/core/jobhandlers.h"
#include "app/core/shellcore.h"
#include "app/core/shellinteraction.h"
#include "app/core/shellsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace ordexa;
using namespace ordexa::app;

namespace {

constexpr int OtherFiles = 50000;
constexpr int Ticks = 2000;

class Settings : public ShellSettings {
public:
    explicit Settings(const QString& root) {
        for (const char* name : {"import", "Layout", "Archief"})
            QDir(root).mkpath(QString::fromLatin1(name));
        m_folders = {root + QStringLiteral("/import"), root + QStringLiteral("/Layout"),
                     root + QStringLiteral("/Archief")};
    }
    QString folderText(WorkFolder folder) const override { return m_folders.value(int(folder)); }
    void setFolderText(WorkFolder, const QString&) override {}
    bool showErrors() const override { return false; }
    void save() override {}
    void configure(render::RunMode) override {}
    SetupValues values() const override { return {}; }

private:
    QStringList m_folders;
};

class NoHandlers : public JobHandlers {
public:
    void printTextJob(const QString&) override {}
    void processKvxJob(const QString&, bool, bool) override {}
    QString convertKvcJob(const QString&) override { return {}; }
    QString convertIniJob(const QString&) override { return {}; }
};

class NoInteraction : public ShellInteraction {
public:
    void importPathNotSet() override {}
    bool abortAfterFailure(const QString&) override { return false; }
    void setJobStatus(const QString&) override {}
    void importFolderServedElsewhere(const QString&) override {}
    void notice(const QString&) override {}
};

struct Cost {
    double tickSeconds = 0;    // CPU time of one idle tick
    double listingSeconds = 0; // CPU time of one listing of the whole folder
};

Cost measure(const QString& root, bool watched) {
    Settings settings(root);
    NoHandlers handlers;
    NoInteraction interaction;
    TzrLog log;
    ShellCore core(render::RunMode::Forms, root + QStringLiteral("/ordexa"), settings, handlers, interaction,
                   log);
    core.pollTimer().stop();
    core.scanner().watchFolder = watched;
    core.tick(); // the first look lists the folder
    const double start = cpuSeconds();
    for (int i = 0; i < Ticks; ++i)
        core.tick();
    Cost cost;
    cost.tickSeconds = (cpuSeconds() - start) / Ticks;
    const double listing = cpuSeconds();
    constexpr int Listings = 20;
    for (int i = 0; i < Listings; ++i)
        ImportFolder(settings.folderText(WorkFolder::Import)).listJobFiles();
    cost.listingSeconds = (cpuSeconds() - listing) / Listings;
    return cost;
}

void report(const char* folder, const QString& root) {
    const Cost local = measure(root, true);
    const double safety = local.listingSeconds / (double(ImportScanner::kSafetyScanMs) / 1000);
    std::printf(
        "%-26s local folder:   tick %7.1f us + safety listing %6.2f ms every %lld s = %.4f %% of a core\n",
        folder, local.tickSeconds * 1e6, local.listingSeconds * 1e3, ImportScanner::kSafetyScanMs / 1000,
        (local.tickSeconds + safety) * 100);
    const Cost network = measure(root, false);
    std::printf("%-26s network folder: tick %7.1f us (a listing every tick)          = %.4f %% of a core\n",
                folder, network.tickSeconds * 1e6, network.tickSeconds * 100);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir empty;
    report("empty import folder", empty.path());
    QTemporaryDir full;
    QDir(full.path()).mkpath(QStringLiteral("import"));
    for (int i = 0; i < OtherFiles; ++i) {
        QFile file(full.path() + QStringLiteral("/import/other%1.dat").arg(i, 5, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    report("50,000 other files", full.path());
    return 0;
}
