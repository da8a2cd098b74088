/*
 * Lists a printer's paper bins as text and prints one test page from each bin that has a name.
 * printPaperBinTests selects a bin, has paperBinTestPage lay out the line from paperBinTestText,
 * and sends that page as a job of its own. Bins without a name are skipped in the list and in the
 * test alike.
 */
#include "app/setup/paperbintest.h"

#include "engine/output/textlayout.h"

namespace ordexa {

namespace {

// (20, 20) device pixels lie just inside the printable area's corner; on the page, in points,
// the same spot is about 20 points in from the edges.
const QPointF kTextPosition(20, 20);

} // namespace

QStringList paperBinLines(const QList<printing::PaperBin>& bins) {
    QStringList lines{QString(), QStringLiteral("NR  BinIndex    BinNaam")};
    // Unnamed bins still count in the position: if bin 0 has no name, the first line printed
    // starts with 1.
    for (qsizetype i = 0; i < bins.size(); ++i)
        if (!bins[i].name.isEmpty())
            lines << QString::asprintf("%2d   %6d  ", int(i), bins[i].number) + QString(12, u' ') +
                         bins[i].name;
    return lines;
}

QString paperBinTestText(const printing::PaperBin& bin) {
    return QStringLiteral("BIN NR: ") + QString::number(bin.number) +
           QStringLiteral("  Afgedrukt op BIN met naam : ") + bin.name;
}

engine::PreparedReport paperBinTestPage(const printing::PaperBin& bin) {
    engine::PreparedReport report;
    report.title = paperBinTestText(bin);
    engine::PreparedPage page;
    engine::TextBox box;
    box.wordWrap = false;
    // Each run is a copy, so moving its origin shifts the text from the layout's corner to
    // kTextPosition without touching the layout result.
    for (engine::GlyphRun run : engine::layoutText(report.title, {}, box).runs) {
        run.origin += kTextPosition;
        page.items.push_back({run, QString()});
    }
    report.pages.push_back(page);
    return report;
}

void printPaperBinTests(printing::PrinterSystem& printers) {
    for (const printing::PaperBin& bin : printers.paperBins(printers.currentIndex())) {
        if (bin.name.isEmpty())
            continue;
        printing::SetPaperBin(printers, quint16(bin.number));
        const engine::PreparedReport page = paperBinTestPage(bin);
        engine::PrintRequest request;
        request.title = page.title;
        printers.print(page, request);
    }
}

} // namespace ordexa
