/*
 * Turns a print request into 0-based page indexes by applying the page list, then the page set,
 * then the copies, and by default prints produced pages by collecting them into one report first.
 */
#include "engine/output/reportprinter.h"

namespace ordexa::engine {

namespace {

QList<int> listedPages(const QString& pageList, int pageCount) {
    QList<int> pages;
    // Only a blank list means all pages: "9" for a report of 5 pages yields none.
    if (pageList.trimmed().isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages.append(i);
        return pages;
    }
    for (const QString& entry : pageList.split(QChar(u','))) {
        QString digits = entry;
        // Blanks inside an entry go too, so "1 2" reads as page 12, while "2-4" fails the
        // conversion and is skipped.
        digits.remove(QChar(u' '));
        bool ok = false;
        const int page = digits.toInt(&ok);
        if (ok && page >= 1 && page <= pageCount)
            pages.append(page - 1);
    }
    return pages;
}

QList<int> inPageSet(const QList<int>& pages, PageSet set) {
    if (set == PageSet::All)
        return pages;
    // Positions in the sequence count, not page numbers: "Odd" of 4,1,2 prints 4 and 2.
    const int firstKept = set == PageSet::Odd ? 0 : 1;
    QList<int> kept;
    for (qsizetype i = firstKept; i < pages.size(); i += 2)
        kept.append(pages.at(i));
    return kept;
}

} // namespace

void ReportPrinter::printPages(const QString& title, const QString& queueName, const PageProducer& produce) {
    PreparedReport report;
    report.title = title;
    PageCollector collector(report.pages);
    // Has to finish before print, which needs the collected pages; an exception from it skips
    // print altogether.
    produce(collector);
    PrintRequest request;
    request.title = title;
    request.queueName = queueName;
    print(report, request);
}

QList<int> resolvePageSequence(const PrintRequest& request, int pageCount) {
    const QList<int> pages = inPageSet(listedPages(request.pageList, pageCount), request.pageSet);
    const int copies = qMax(1, request.copies);
    QList<int> sequence;
    sequence.reserve(pages.size() * copies);
    // Pages 0,1 in two copies give 0,1,0,1 collated and 0,0,1,1 otherwise.
    if (request.collate) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.append(pages);
    } else {
        for (int page : pages)
            sequence.append(QList<int>(copies, page));
    }
    return sequence;
}

} // namespace ordexa::engine
