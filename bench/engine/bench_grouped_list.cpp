// The grouped article list (four columns, group header and footer with a subtotal, "Pagina x van
// y" in the page footer) rendered the way an operator does it: `ordexa-tool render` reads the job
// file, prepares the report and writes the PDF. Prints, per size, pages per second of CPU time
// (all threads together: on a shared machine wall time would measure the others), kilobytes per
// page, peak memory and the most threads the tool ran; and beside it, measured the same way, the
// same articles as plain text through `enscript | ps2pdf`, the line printer's way to a PDF.
//
// bench_grouped_list [ROWS ...]   (20000 100000 1000000 when none are given)
#include "articlejob.h"
#include "childrun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The same rows through enscript and ps2pdf in one shell pipeline (the shell waits for both, so
// its CPU time holds theirs), and how many times faster the tool makes its pages.
void printPlainTextFigures(const QTemporaryDir& dir, int rows, double toolPagesPerSecond) {
    const QString text = dir.filePath(QStringLiteral("artikelen-%1.txt").arg(rows));
    const QString pdf = dir.filePath(QStringLiteral("artikelen-%1-enscript.pdf").arg(rows));
    if (!writeArticleText(text, rows))
        return;
    const ChildRun run =
        runChild(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("enscript -q -B -p - \"$1\" | ps2pdf - \"$2\""),
                  QStringLiteral("sh"), text, pdf});
    const int pages =
        runChild(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("pdfinfo \"$1\" | sed -n 's/^Pages: *//p'"),
                  QStringLiteral("sh"), pdf})
            .output.toInt();
    if (run.exitCode != 0 || pages <= 0) {
        std::printf("%9d enscript | ps2pdf failed (exit %d; both installed?)\n", rows, run.exitCode);
        return;
    }
    std::printf(
        "%9d %7d %8.3f %9.0f %8.3f %8.2f %8.1f %8s  enscript | ps2pdf: the tool makes its pages %.1f times "
        "as fast\n",
        rows, pages, run.cpuSeconds, pages / run.cpuSeconds, run.wallSeconds,
        QFileInfo(pdf).size() / 1024.0 / pages, run.peakMegabytes, "",
        toolPagesPerSecond / (pages / run.cpuSeconds));
    std::fflush(stdout);
    QFile::remove(text);
    QFile::remove(pdf);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = listSizes(app.arguments().mid(1), {20000, 100000, 1000000});
    QTemporaryDir dir;
    std::printf("grouped article list, ordexa-tool render --job FILE.kvx --pdf (targets: 2000 pages/s of CPU "
                "time and 12 times enscript | ps2pdf "
                "at every size, 4 KB/page, 200 MB peak)\n");
    printListFiguresHeader();
    for (const int rows : sizes) {
        const QString job = dir.filePath(QStringLiteral("artikelen-%1.kvx").arg(rows));
        const QString pdf = dir.filePath(QStringLiteral("artikelen-%1.pdf").arg(rows));
        if (!writeArticleJob(job, rows)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(job));
            return 1;
        }
        const ChildRun run = runChild(QStringLiteral(ORDEXA_BINARY_DIR "/bin/ordexa-tool"),
                                      {QStringLiteral("render"), articleLayout(), QStringLiteral("--job"),
                                       job, QStringLiteral("--pdf"), pdf});
        const int pages = run.output.section(u' ', 0, 0).toInt();
        if (run.exitCode != 0 || pages <= 0) {
            std::fprintf(stderr, "ordexa-tool render failed (exit %d): %s\n", run.exitCode,
                         qPrintable(run.output));
            return 1;
        }
        printListFigures(rows, pages, run, QFileInfo(pdf).size());
        QFile::remove(job);
        QFile::remove(pdf);
        printPlainTextFigures(dir, rows, pages / run.cpuSeconds);
    }
    return 0;
}
