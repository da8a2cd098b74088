// Lays out a 1,000-page text job (invoice-like lines with pitch and bold switches, a form feed per
// page) and turns it into the PDF a print job would send; prints pages per second, kilobytes per
// page, peak memory and threads. Times are the process's CPU time of the fastest of a few rounds:
// the build machine is shared, and wall time would measure the neighbours.
#include "../cputime.h"
#include "../processfigures.h"
#include "printing/printfile.h"
#include "render/textpagelayout.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("print.pdf"));
    const QByteArray text = textJob();
    const printing::PageGeometry page;
    render::TextLayoutOptions options;
    options.oem = true;

    double layoutSeconds = 1e9;
    double writeSeconds = 1e9;
    size_t sheets = 0;
    for (int round = 0; round < Rounds; ++round) {
        const double start = cpuSeconds();
        engine::PreparedReport report = render::layoutTextPages(text, page, options);
        report.title = QStringLiteral("Ordexa TXT");
        const double laidOut = cpuSeconds();
        printing::writePrintFile(report, fileName);
        layoutSeconds = qMin(layoutSeconds, laidOut - start);
        writeSeconds = qMin(writeSeconds, cpuSeconds() - laidOut);
        sheets = report.pages.size();
    }
    const double seconds = layoutSeconds + writeSeconds;
    std::printf("text job: %zu pages of %d lines\n", sheets, LinesPerPage);
    std::printf("  %.0f pages/s, %.3f s CPU (layout %.3f s, PDF %.3f s), %.2f KB/page, peak memory %.1f MB, "
                "%d threads, target 1000 pages/s\n",
                sheets / seconds, seconds, layoutSeconds, writeSeconds,
                QFileInfo(fileName).size() / 1024.0 / sheets, peakMegabytes(), threadCount());
    return 0;
}
