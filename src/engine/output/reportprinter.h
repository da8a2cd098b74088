#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pagesink.h"

#include <QList>
#include <QString>

namespace ordexa::engine {

enum class PageSet { All, Odd, Even };

struct PrintRequest {
    QString title; // the document's title, and its name in the print queue unless queueName is set
    QString pageList;
    int copies = 1;
    bool collate = true;
    PageSet pageSet = PageSet::All;
    QString queueName; // the job's name in the print queue, when it is to say more than the title

    bool operator==(const PrintRequest&) const = default;
};

// The 0-based page indexes to print, in order. The page list names 1-based pages separated by
// commas, printed in the order given with repeats; blanks are ignored, an empty list means all
// pages, and entries that are not a page of the report are skipped. Odd and Even then keep the
// 1st, 3rd, ... or 2nd, 4th, ... of those. Copies repeat the whole sequence when collated,
// otherwise each page is repeated in place; fewer than one copy prints once.
QList<int> resolvePageSequence(const PrintRequest& request, int pageCount);

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Throws EPrinter when the printer cannot take the job.
    virtual void print(const PreparedReport& report, const PrintRequest& request) = 0;
    // One job of every page that `produce` lays out, once and in order, titled `title` and named
    // `queueName` in the print queue (empty: the title). A printer that can print pages while the
    // next are laid out keeps only a few of them; by default they are all collected and printed
    // as a report. Nothing is printed when `produce` throws.
    virtual void printPages(const QString& title, const QString& queueName, const PageProducer& produce);
};

} // namespace ordexa::engine
