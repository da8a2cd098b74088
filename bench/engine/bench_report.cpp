// Prepares the grouped-list example over 1,000 generated rows and writes it as a PDF; prints pages
// per second, seconds, kilobytes per page and peak memory. Times are the process's CPU time of
// the fastest of a few rounds: on a shared machine wall time would measure the others.
#include "../cputime.h"
#include "data/dataset.h"
#include "engine/model/report.h"
#include "engine/output/pdfexport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace ordexa;

namespace {

std::shared_ptr<data::MemoryDataset> revenue(int rows) {
    auto dataset = std::make_shared<data::MemoryDataset>();
    dataset->addField({QStringLiteral("Regio"), data::FieldType::String, 40, true});
    dataset->addField({QStringLiteral("Klant"), data::FieldType::String, 60, true});
    dataset->addField({QStringLiteral("Omzet"), data::FieldType::Currency, 0, true});
    for (int i = 0; i < rows; ++i)
        dataset->appendRecord({QStringLiteral("Regio %1").arg(i / 40 + 1, 2, 10, QLatin1Char('0')),
                               QStringLiteral("Klant %1").arg(i + 1), 100.0 + (i * 7919) % 100000 / 100.0});
    return dataset;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("groepen.pdf"));
    double best = 1e300;
    int pages = 0;
    for (int round = 0; round < 5; ++round) {
        engine::Report report;
        report.LoadFromFile(QStringLiteral(ORDEXA_SOURCE_DIR "/examples/groepen/Groepen.kvf"));
        report.addDataset(QStringLiteral("Omzet"), revenue(1000));
        const double start = cpuSeconds();
        report.PrepareReport();
        engine::exportPdf(report.prepared(), pdf, {});
        best = std::min(best, cpuSeconds() - start);
        pages = report.PreparedPageCount();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "grouped list: 1000 rows, %d pages, %.3f s, %.0f pages/s (target 300), %.1f KB/page (target 4), "
        "peak memory %.1f MB\n",
        pages, best, pages / best, QFileInfo(pdf).size() / 1024.0 / pages, usage.ru_maxrss / 1024.0);
    return 0;
}
