// Lays out a 1,000-page text job (invoice-like lines with pitch and bold switches, a form feed per
// page) and turns it into the PDF a print job sends, as the text-job printer does: the sheets are
// written on a second thread while the next ones are laid out. Prints pages per second of wall
// time and of CPU time (all threads), the layout's own CPU time, kilobytes per page, peak memory
// and threads. Each figure is the best of a few rounds: the build machine is shared.
#include "../cputime.h"
#include "../processfigures.h"
#include "printing/printfile.h"
#include "render/textpagelayout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace ordexa;

namespace {

constexpr int Pages = 1000;
constexpr int LinesPerPage = 64;
constexpr int Rounds = 3;

QByteArray textJob() {
    QByteArray text;
    for (int page = 0; page < Pages; ++page) {
        text += "<B>FACTUUR " + QByteArray::number(page + 1) + "</B>\r\n\r\n";
        for (int line = 2; line < LinesPerPage; ++line)
            text += QByteArray::number(line * 37 % 10000).rightJustified(6) + "  Artikel omschrijving " +
                    QByteArray::number(line % 13) + "  <17>kleine letters " + QByteArray::number(page) +
                    "</17>  " + QByteArray::number(line * 3 % 97) + ",95\r\n";
        text += "\f";
    }
    return text;
}

// Counts the sheets and lets them go.
class SheetCounter : public engine::PageSink {
public:
    void addPage(engine::PreparedPage) override { ++sheets; }
    size_t sheets = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A file named on the command line keeps the PDF, for comparing the output of two builds.
    const QString fileName =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("print.pdf"));
    const QByteArray text = textJob();
    const printing::PageGeometry page;
    render::TextLayoutOptions options;
    options.oem = true;

    double layoutSeconds = 1e9;
    double cpu = 1e9;
    double wall = 1e9;
    size_t sheets = 0;
    int threads = 0;
    for (int round = 0; round < Rounds; ++round) {
        SheetCounter counter;
        const double start = cpuSeconds();
        render::layoutTextPages(text, page, options, counter);
        layoutSeconds = qMin(layoutSeconds, cpuSeconds() - start);
        sheets = counter.sheets;

        QElapsedTimer elapsed;
        elapsed.start();
        const double printStart = cpuSeconds();
        printing::writePrintFile(
            [&](engine::PageSink& output) {
                render::layoutTextPages(text, page, options, output);
                threads = threadCount(); // the writer's thread is still at work
            },
            QStringLiteral("Ordexa TXT"), fileName);
        cpu = qMin(cpu, cpuSeconds() - printStart);
        wall = qMin(wall, elapsed.nsecsElapsed() / 1e9);
    }
    std::printf("text job: %zu pages of %d lines\n", sheets, LinesPerPage);
    std::printf(
        "  %.0f pages/s (wall), %.0f pages/s (CPU), %.3f s wall, %.3f s CPU (layout %.3f s), %.2f KB/page, "
        "peak memory %.1f MB, %d threads, target 2000 pages/s of CPU\n",
        sheets / wall, sheets / cpu, wall, cpu, layoutSeconds, QFileInfo(fileName).size() / 1024.0 / sheets,
        peakMegabytes(), threads);
    return 0;
}
