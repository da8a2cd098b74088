// Lays out and writes 30 A4 pages of 240 short text runs each, as a list of order lines would,
// and prints pages per second, seconds and kilobytes per page. Times are the process's CPU time
// of the fastest of a few rounds: the build machine is shared, and wall time would measure the
// neighbours.
#include "../cputime.h"
#include "engine/output/pdfexport.h"
#include "engine/output/textlayout.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace ordexa::engine;

namespace {

constexpr int Pages = 30;
constexpr int Rows = 40;
constexpr int Columns = 6; // 240 runs per page
constexpr int Rounds = 5;

QString cellText(int page, int row, int column) {
    switch (column) {
    case 0:
        return QStringLiteral("%1").arg(page * Rows + row + 1);
    case 1:
        return QStringLiteral("ART-%1").arg((row * 37 + page) % 1000, 4, 10, QChar(u'0'));
    case 2:
        return QStringLiteral("Omschrijving %1").arg(row % 12);
    case 3:
        return QStringLiteral("%1 st").arg(row % 9 + 1);
    case 4:
        return QString::fromUtf8("€ %1,%2").arg(row * 3 + 1).arg(row % 100, 2, 10, QChar(u'0'));
    default:
        return QString::fromUtf8("€ %1,95").arg((row % 9 + 1) * (row * 3 + 1));
    }
}

PreparedReport buildReport() {
    static const double columnX[Columns] = {40, 80, 150, 330, 390, 470};
    static const double columnWidth[Columns] = {35, 65, 175, 55, 75, 85};
    PreparedReport report;
    FontSpec font;
    font.size = 9;
    for (int page = 0; page < Pages; ++page) {
        PreparedPage prepared;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                TextBox box;
                box.width = columnWidth[column];
                box.align = column >= 3 ? TextAlign::Right : TextAlign::Left;
                for (GlyphRun run : layoutText(cellText(page, row, column), font, box).runs) {
                    run.origin += QPointF(columnX[column], 60 + row * 18);
                    prepared.items.push_back({std::move(run), {}});
                }
            }
        }
        report.pages.push_back(std::move(prepared));
    }
    return report;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bench.pdf"));
    PdfOptions options;
    options.creator = QStringLiteral("korvane Ordexa");

    // The first round loads fonts and fills the caches, as the first job of a day would.
    exportPdf(buildReport(), fileName, options);

    double layoutSeconds = 1e9;
    double writeSeconds = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const double start = cpuSeconds();
        const PreparedReport report = buildReport();
        const double laidOut = cpuSeconds();
        exportPdf(report, fileName, options);
        layoutSeconds = qMin(layoutSeconds, laidOut - start);
        writeSeconds = qMin(writeSeconds, cpuSeconds() - laidOut);
    }
    const double seconds = layoutSeconds + writeSeconds;
    const double kbPerPage = QFileInfo(fileName).size() / 1024.0 / Pages;
    std::printf("pdf output: %d pages of %d text runs\n", Pages, Rows * Columns);
    std::printf("  %.0f pages/s, %.3f s CPU (layout %.3f s, PDF %.3f s), %.2f KB/page\n", Pages / seconds,
                seconds, layoutSeconds, writeSeconds, kbPerPage);
    return 0;
}
