#include "engine/builder/reportbuilder.h"

#include "engine/builder/bandlayout.h"
#include "engine/builder/buildsnapshot.h"
#include "engine/expressions/formatdatetime.h"
#include "engine/expressions/formatfloat.h"
#include "engine/objects/dialogpages.h"
#include "engine/objects/standardobjects.h"
#include "support/formatsettings.h"
#include "support/interaction.h"

#include <QDateTime>
#include <algorithm>

namespace ordexa::engine {

// Where the next band goes: the page being filled, its free area and the current column.
class BandPlacer {
public:
    // `countingPages`: the pages are only counted, so only the bands' heights matter and their
    // items are let go instead of placed.
    BandPlacer(PageStream& output, const ReportPage& page, bool countingPages)
        : m_output(output), m_page(page), m_countingPages(countingPages) {}

    double top() const { return m_page.margins().top(); }
    double usableWidth() const {
        return m_page.paperSize().width() - m_page.margins().left() - m_page.margins().right();
    }
    // The gaps lie between columns, so there is one fewer than columns: a usable width of 500 with
    // 2 columns and a gap of 20 gives (500 - 20) / 2 = 240.
    double columnWidth() const {
        const int n = m_page.columns();
        return (usableWidth() - m_page.columnGap() * (n - 1)) / n;
    }
    // Lower limit for the bands of the page. With a paper height of 800, a bottom margin of 30 and
    // a footer of 40 it is 730. It depends on the height given to startPage.
    double pageFooterTop() const {
        return m_page.paperSize().height() - m_page.margins().bottom() - m_footerHeight;
    }

    // Starting a page hands the one before it to the sink, so its footer and overlays must be on
    // it by now. The footer height is fixed here for the whole page.
    void startPage(double footerHeight) {
        m_output.start(m_page.paperSize());
        m_footerHeight = footerHeight;
        m_y = top();
        m_column = 0;
        m_columnTop = m_y;
    }
    // Called once the page header is placed, so that the page's further columns begin below the
    // header and not at the margin.
    void setColumnTop() { m_columnTop = m_y; }
    // In the last column this returns false and changes nothing; the caller then starts a new
    // page.
    bool nextColumn() {
        if (m_column + 1 >= m_page.columns())
            return false;
        ++m_column;
        m_y = m_columnTop;
        return true;
    }
    int column() const { return m_column; }
    double y() const { return m_y; }
    // Becomes negative once a band has run over the end of the page.
    double free() const { return pageFooterTop() - m_y; }
    double fullHeight() const { return pageFooterTop() - m_columnTop; }
    bool atColumnTop() const { return m_y <= m_columnTop; }

    // Emits a fragment at the current position (in the current column unless fullWidth).
    void emit(BandFragment fragment, bool fullWidth) {
        const double x =
            m_page.margins().left() + (fullWidth ? 0 : m_column * (columnWidth() + m_page.columnGap()));
        const double height = fragment.height;
        emitAt(std::move(fragment), {x, m_y});
        m_y += height;
    }
    void emitAt(BandFragment fragment, QPointF origin) {
        if (!m_countingPages)
            placeFragment(std::move(fragment), origin, m_output.current().items);
    }
    double left() const { return m_page.margins().left(); }

private:
    PageStream& m_output;
    const ReportPage& m_page;
    bool m_countingPages;
    double m_footerHeight = 0;
    double m_y = 0;
    double m_columnTop = 0;
    int m_column = 0;
};

namespace {

// Goes by the order in which the page lists its bands, not by their Top. Further bands of the same
// type are passed over.
Band* firstBand(const ReportPage& page, BandType type) {
    for (const auto& band : page.bands())
        if (band->type() == type)
            return band.get();
    return nullptr;
}

std::vector<Band*> bandsOf(const ReportPage& page, BandType type) {
    std::vector<Band*> bands;
    for (const auto& band : page.bands())
        if (band->type() == type)
            bands.push_back(band.get());
    return bands;
}

// A plain search for the word in any case, so ordinary text that happens to contain it also brings
// on the counting pass.
bool mentionsTotalPages(const Report& report) {
    for (const auto& page : report.pages())
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                for (const QString& text : object->memoTexts())
                    if (text.contains(QStringLiteral("TOTALPAGES"), Qt::CaseInsensitive))
                        return true;
    return false;
}

// Whether any band or object of the report runs a script while it prints.
bool runsScripts(const Report& report) {
    const auto hasScript = [](const auto& component) {
        return !component.beforePrintScript().trimmed().isEmpty();
    };
    for (const auto& page : report.pages())
        for (const auto& band : page->bands())
            if (hasScript(*band) ||
                std::ranges::any_of(band->objects(), [&](const auto& object) { return hasScript(*object); }))
                return true;
    return false;
}

// Whether an object that stretches shows a total: the count of the pages prepares those objects.
bool stretchingTextsShowTotals(const Report& report) {
    for (const auto& page : report.pages())
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                if (object->stretched())
                    for (const QString& text : object->memoTexts())
                        if (!Evaluator::findAggregates(text, true).isEmpty())
                            return true;
    return false;
}

bool stretchesAnywhere(const Band& band) {
    return band.stretched() ||
           std::ranges::any_of(band.objects(), [](const auto& object) { return object->stretched(); });
}

// Ends chains of sub-report pages that lead back to each other. The report page has depth 0, so
// eight levels of sub-reports can print and one more raises an error.
constexpr int kMaxSubReportDepth = 8;

// Whether a group's value is the same as the last record's: compared for every record, mostly
// texts, and mostly one string shared from record to record (a column's value that repeats). As
// QVariant compares them, without going through its dispatch.
bool sameGroupValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString)
        return a == b;
    const QString& x = *static_cast<const QString*>(a.constData());
    const QString& y = *static_cast<const QString*>(b.constData());
    return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
}

// Lets each page go as soon as it is counted, so the counting pass does not collect pages in
// memory.
struct PageCounter : PageSink {
    int pages = 0;
    void addPage(PreparedPage) override { ++pages; }
};

} // namespace

// Invalid extremes make the next value both the smallest and the largest.
void ReportBuilder::Accumulator::reset() {
    sum = 0;
    count = 0;
    min = max = QVariant();
    integral = true;
}

// The parameter has been moved from once call is set, so the two flags read the member instead.
// This needs call to be declared before them in the class.
ReportBuilder::Accumulator::Accumulator(AggregateCall aggregate, const Band* band)
    : call(std::move(aggregate)), dataBand(band), counts(call.function == u"COUNT"),
      keepsExtremes(call.function == u"MIN" || call.function == u"MAX") {}

// COUNT without an argument counts records, with one it counts the valid values. The other
// functions pass over invalid values: AVG of 10, an invalid value and 20 is 30 / 2 = 15.
void ReportBuilder::Accumulator::add(const QVariant& value) {
    if (counts) {
        if (call.argument.isEmpty() || value.isValid())
            ++count;
        return;
    }
    if (!value.isValid())
        return;
    ++count;
    const bool isInteger = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    // One value that is not an integer makes the total fractional until the next reset: 2 and 3
    // give the integer 5, while 2 and 3.5 give 5.5.
    integral = integral && isInteger;
    sum += value.toDouble();
    if (!keepsExtremes)
        return;
    if (!min.isValid() || QVariant::compare(value, min) == QPartialOrdering::Less)
        min = value;
    if (!max.isValid() || QVariant::compare(value, max) == QPartialOrdering::Greater)
        max = value;
}

// Without any values, AVG gives 0.0, MIN and MAX give an invalid value, and a sum gives the
// integer 0.
QVariant ReportBuilder::Accumulator::result() const {
    if (call.function == u"COUNT")
        return count;
    if (call.function == u"MIN")
        return min;
    if (call.function == u"MAX")
        return max;
    if (call.function == u"AVG")
        return count == 0 ? QVariant(0.0) : QVariant(sum / double(count));
    return integral ? QVariant(qint64(sum)) : QVariant(sum);
}

ReportBuilder::ReportBuilder(Report& report) : m_report(report) {}

// Defined here because BandPlacer is a complete type at this point, which a unique_ptr needs to
// delete it.
ReportBuilder::~ReportBuilder() = default;

void ReportBuilder::build(PageSink& sink) {
    // Every build starts from the same layout and data, so that the copies of a job are the
    // same report; a second pass starts where the first one did.
    BuildSnapshot layout(m_report);
    struct GiveBack {
        BuildSnapshot& snapshot;
        ~GiveBack() { snapshot.restore(); }
    } giveBack{layout};
    m_report.rewindDatasets();
    if (!showDialogPages(m_report,
                         [this](const QString& script, const QString& owner) { runScript(script, owner); }))
        throw EAbort(QStringLiteral("The report was cancelled"));
    BuildSnapshot answered(m_report);
    // The total page count is known only once every page is laid out: a first pass counts them
    // and lets them go.
    if (mentionsTotalPages(m_report)) {
        PageCounter counter;
        m_counting = true;
        // Pages break by what the count evaluates, which seldom reads a total: then the totals are
        // not kept while counting, and should a total be read after all, the count starts again
        // keeping them. A script may read one, and what it does besides must not happen once more
        // for a second count.
        m_scripted = runsScripts(m_report);
        m_countingTotals = m_scripted || stretchingTextsShowTotals(m_report);
        m_totalsReadWhileCounting = false;
        runPass(counter);
        if (m_totalsReadWhileCounting && !m_countingTotals) {
            answered.restore();
            counter.pages = 0;
            m_countingTotals = true;
            runPass(counter);
        }
        m_counting = false;
        m_totalPages = counter.pages;
        answered.restore();
    }
    runPass(sink);
    m_report.m_errors = m_errors;
}

// Resets what belongs to one pass: the output, the errors, the line numbers and the record numbers
// of bands without a data set. Parsed scripts stay cached from one pass to the next.
void ReportBuilder::runPass(PageSink& sink) {
    m_report.rewindDatasets();
    m_output = std::make_unique<PageStream>(sink);
    m_errors.clear();
    m_lineNumbers.clear();
    m_virtualRecNo.clear();
    // Pages that a sub-report prints in its place do not print on their own.
    std::set<QString> subReportPages;
    m_subReports.clear();
    for (const auto& page : m_report.pages())
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                if (const auto* sub = dynamic_cast<const SubReportObject*>(object.get())) {
                    // Kept in lower case to match the lookup further down, so a sub-report may
                    // write the page's name in other case.
                    subReportPages.insert(sub->pageName().toLower());
                    m_subReports[band.get()].push_back(sub);
                }
    for (const auto& page : m_report.pages())
        if (page->kind() == ReportPage::Kind::Report && !subReportPages.count(page->name().toLower()))
            printReportPage(*page);
    // A page otherwise leaves when its successor starts. Without this call the last page would be
    // lost, and the counting pass would come out one short.
    m_output->flush();
}

void ReportBuilder::printReportPage(ReportPage& page) {
    m_page = &page;
    m_placer = std::make_unique<BandPlacer>(*m_output, page, m_counting);
    m_accumulators.clear();
    collectAggregates(page);
    m_reprintHeaders.clear();
    m_dataInProgress = false;

    startPage(firstBand(page, BandType::ReportTitle));
    printContent(page, 0);
    if (Band* summary = firstBand(page, BandType::ReportSummary))
        printBand(summary, true);
    finishPage();
    m_placer.reset();
    m_page = nullptr;
}

void ReportBuilder::startPage(Band* title) {
    const Band* footer = firstBand(*m_page, BandType::PageFooter);
    m_placer->startPage(footer && footer->visible() ? footer->height() : 0);
    // The title opens its page above the page header, where the designer shows it.
    if (title)
        printBand(title, true);
    Band* header = firstBand(*m_page, BandType::PageHeader);
    const bool firstPage = m_output->count() == 1;
    if (header && (!firstPage || header->property(QStringLiteral("PrintOnFirstPage")).toBool()))
        printBand(header, true);
    m_placer->setColumnTop();
    if (m_dataInProgress) {
        if (Band* columnHeader = firstBand(*m_page, BandType::ColumnHeader))
            printBand(columnHeader);
        for (Band* header : m_reprintHeaders)
            printBand(header);
    }
}

void ReportBuilder::finishPage() {
    if (Band* footer = firstBand(*m_page, BandType::PageFooter)) {
        // The footer sits at the bottom of the page, whatever the bands above it left free.
        const double y = m_placer->pageFooterTop();
        m_currentBand = footer;
        if (footer->visible()) {
            runScript(footer->beforePrintScript(), footer->name());
            m_placer->emitAt(wholeBand(prepareFixedBand(*footer)), {m_placer->left(), y});
        }
        resetAggregates(footer);
    }
    for (Band* overlay : bandsOf(*m_page, BandType::Overlay)) {
        m_currentBand = overlay;
        m_placer->emitAt(
            wholeBand(prepareFixedBand(*overlay)),
            {m_placer->left(), m_placer->top() + overlay->property(QStringLiteral("Top")).toDouble()});
    }
}

PreparedBand ReportBuilder::prepareFixedBand(const Band& band) {
    PreparedBand prepared;
    prepared.height = band.height();
    for (const auto& object : band.objects())
        if (object->visible())
            addPart(prepared, *object, prepareObject(*object), false);
    return prepared;
}

// The order matters: once startPage has run, the old page is with the sink and can take no footer.
void ReportBuilder::newPage() {
    finishPage();
    startPage();
}

// Moving to another column of the same page repeats the column header alone. The group headers to
// reprint come back with a new page.
void ReportBuilder::nextColumnOrPage() {
    if (m_placer->nextColumn()) {
        if (m_dataInProgress)
            if (Band* columnHeader = firstBand(*m_page, BandType::ColumnHeader))
                printBand(columnHeader);
        return;
    }
    newPage();
}

// Depth 0 is the report page itself, which prints column headers and footers. A sub-report runs at
// a greater depth inside the outer page, whose header and footer stay in use because m_page does
// not change.
void ReportBuilder::printContent(ReportPage& page, int depth) {
    const std::vector<DataSection> sections = dataSections(page);
    if (sections.empty())
        return;
    const bool wasInProgress = m_dataInProgress;
    m_dataInProgress = true;
    if (depth == 0)
        if (Band* columnHeader = firstBand(page, BandType::ColumnHeader))
            printBand(columnHeader);
    for (const DataSection& section : sections)
        printMasterRecords(section, depth);
    if (depth == 0)
        if (Band* columnFooter = firstBand(page, BandType::ColumnFooter))
            printBand(columnFooter);
    // Put back to its former value and not simply cleared: after a sub-report, the data of the
    // outer page is still in progress.
    m_dataInProgress = wasInProgress;
}

void ReportBuilder::readGroupValues(const std::vector<Band*>& groups, std::vector<QVariant>& values) {
    values.clear();
    for (Band* group : groups) {
        try {
            values.push_back(m_evaluator.evaluate(group->condition(), *this));
        } catch (const EExpressionError& error) {
            throw EExpressionError(QStringLiteral("%1: %2").arg(group->name(), error.message()));
        }
    }
}

void ReportBuilder::printMasterRecords(const DataSection& section, int depth) {
    const std::vector<DataLevel>& levels = section.levels;
    const DataLevel& master = levels.front();
    data::Dataset* dataset = datasetOf(*master.data);
    const int count = dataset ? dataset->recordCount() : virtualRecordCount(*master.data);
    if (count == 0)
        return;
    const std::vector<Band*>& groups = section.groupHeaders;
    const std::vector<Band*>& footers = section.groupFooters;
    const auto moveTo = [&](int record) {
        if (dataset)
            dataset->moveTo(record);
        else
            m_virtualRecNo[master.data] = record;
    };
    const auto printFooters = [&](size_t from) {
        for (size_t level = groups.size(); level-- > from;)
            if (level < footers.size())
                printBand(footers[level]);
    };

    if (master.header)
        printBand(master.header);
    m_lineNumbers[master.data] = 0;
    // This record's group values and the last one's; the next record's are read into `next`.
    // All three keep their room from record to record.
    std::vector<QVariant> current;
    std::vector<QVariant> values;
    std::vector<QVariant> next;
    // The next record's group values, looked at to find the groups that end: when no footer was
    // printed after that look, nothing has happened since, and the values serve that record.
    bool ahead = false;
    for (int record = 0; record < count; ++record) {
        moveTo(record);
        if (!ahead)
            readGroupValues(groups, values);
        ahead = false;
        size_t changed = 0;
        while (record > 0 && changed < values.size() && sameGroupValue(values[changed], current[changed]))
            ++changed;
        std::swap(current, values);
        m_reprintHeaders.clear();
        for (size_t level = 0; level < groups.size(); ++level) {
            if (record == 0 || level >= changed)
                printBand(groups[level]);
            if (groups[level]->reprintOnNewPage())
                m_reprintHeaders.push_back(groups[level]);
        }
        m_lineNumbers[master.data] = record + 1;
        accumulate(master.data);
        printBand(master.data);
        printSubReports(*master.data, depth);
        if (levels.size() > 1)
            printDataLevel(levels, 1, depth);

        // Footers of the groups that end here still see this record's values.
        size_t ending = 0;
        if (record + 1 < count) {
            moveTo(record + 1);
            readGroupValues(groups, next);
            moveTo(record);
            while (ending < next.size() && sameGroupValue(next[ending], current[ending]))
                ++ending;
            std::swap(values, next);
            ahead = true;
        }
        if (record + 1 < count && ending >= groups.size())
            continue;
        ahead = false;
        printFooters(ending);
    }
    m_reprintHeaders.clear();
    if (master.footer)
        printBand(master.footer);
}

// Goes through the level's whole data set for the current record of the level above and passes
// over records that do not match it. Calls itself for the level below, so sub-details print under
// their detail record.
void ReportBuilder::printDataLevel(const std::vector<DataLevel>& levels, size_t level, int depth) {
    const DataLevel& current = levels[level];
    data::Dataset* dataset = datasetOf(*current.data);
    const int count = dataset ? dataset->recordCount() : virtualRecordCount(*current.data);
    bool headerPrinted = false;
    int line = 0;
    for (int record = 0; record < count; ++record) {
        if (dataset)
            dataset->moveTo(record);
        else
            m_virtualRecNo[current.data] = record;
        if (!matchesMaster(*current.data, levels[level - 1].data))
            continue;
        // Waits for the first matching record, so a master record without details gets neither
        // header nor footer.
        if (!headerPrinted && current.header)
            printBand(current.header);
        headerPrinted = true;
        // Numbers count matching records and start at 1 again under the next record of the level
        // above.
        m_lineNumbers[current.data] = ++line;
        accumulate(current.data);
        printBand(current.data);
        printSubReports(*current.data, depth);
        if (level + 1 < levels.size())
            printDataLevel(levels, level + 1, depth);
    }
    if (headerPrinted && current.footer)
        printBand(current.footer);
}

void ReportBuilder::printSubReports(const Band& band, int depth) {
    const auto subReports = m_subReports.find(&band);
    if (subReports == m_subReports.end())
        return;
    for (const SubReportObject* sub : subReports->second) {
        if (!sub->visible())
            continue;
        ReportPage* page = m_report.findPage(sub->pageName());
        // A sub-report that names an unknown page, or the report page now printing, is passed over
        // silently. Longer circles run into the depth limit below.
        if (!page || page == m_page)
            continue;
        if (depth >= kMaxSubReportDepth)
            throw EExpressionError(QStringLiteral("%1: sub-reports nest too deep").arg(sub->name()));
        printContent(*page, depth + 1);
    }
}

void ReportBuilder::printBand(Band* band, bool fullWidth) {
    // A band's child prints right after it, the child's own child after that, and so on; a
    // chain that comes back to a band of its own would never end. The bands after the first are
    // kept apart: most bands have no child, and then nothing is allocated.
    std::vector<const Band*> children;
    for (Band* next = band;;) {
        if (!printOneBand(next, fullWidth))
            return;
        const QString& child = next->childBand();
        next = child.isEmpty() ? nullptr : m_page->findBand(child);
        if (!next)
            return;
        if (next == band || std::ranges::find(children, next) != children.end())
            throw EExpressionError(QStringLiteral("%1: its child bands lead back to it").arg(next->name()));
        children.push_back(next);
    }
}

bool ReportBuilder::printOneBand(Band* band, bool fullWidth) {
    m_currentBand = band;
    runScript(band->beforePrintScript(), band->name());
    if (!band->visible())
        return false;
    if (band->startNewPage() && !m_placer->atColumnTop())
        nextColumnOrPage();

    PreparedBand prepared;
    prepared.height = band->height();
    // Counting the pages of a report without scripts, a band where nothing stretches takes its
    // design height, and its objects, which print the same wherever the band goes, matter only
    // when it is taller than a whole column and breaks.
    const bool byHeight = m_counting && !m_scripted && !stretchesAnywhere(*band);
    if (!byHeight)
        addObjectParts(prepared, *band);

    // A band that may not break moves on to the next column or page; a band taller than a whole
    // page breaks all the same.
    const bool mayBreak = band->stretched() && !band->keepTogether();
    if (prepared.height > m_placer->free() && !mayBreak && !m_placer->atColumnTop())
        nextColumnOrPage();
    if (byHeight && prepared.height > m_placer->free())
        addObjectParts(prepared, *band);
    if (m_counting && prepared.height > m_placer->free())
        addLeftOutContents(prepared);
    while (!prepared.parts.empty() && prepared.height > m_placer->free()) {
        BandFragment fragment = splitBand(prepared, m_placer->free());
        if (fragment.items.empty() && m_placer->atColumnTop())
            break; // nothing fits even on an empty page: the rest overflows this one
        m_placer->emit(std::move(fragment), fullWidth);
        nextColumnOrPage();
        m_currentBand = band;
    }
    m_placer->emit(wholeBand(std::move(prepared)), fullWidth);
    resetAggregates(band);
    return true;
}

void ReportBuilder::addObjectParts(PreparedBand& prepared, const Band& band) {
    for (const auto& object : band.objects()) {
        runScript(object->beforePrintScript(), object->name());
        if (!object->visible())
            continue;
        addPart(prepared, *object, prepareObject(*object), band.stretched());
    }
}

void ReportBuilder::addLeftOutContents(PreparedBand& prepared) {
    // A band breaks only where some of it prints: what the objects show decides where the break
    // ends, so the count must see it as the pages will.
    for (PreparedBand::Part& part : prepared.parts)
        if (!part.object->stretched())
            part.content = contentOf(*part.object);
}

PreparedContent ReportBuilder::prepareObject(const ReportObject& object) {
    // Pages break by heights alone, and an object that does not stretch has its design height
    // whatever it shows: the counting pass leaves its contents out (but for a band that breaks).
    if (m_counting && !object.stretched())
        return {};
    return contentOf(object);
}

PreparedContent ReportBuilder::contentOf(const ReportObject& object) {
    try {
        return object.prepare(*this);
    } catch (const EExpressionError& error) {
        throw EExpressionError(QStringLiteral("%1: %2").arg(object.name(), error.message()));
    }
}

void ReportBuilder::collectAggregates(ReportPage& page) {
    const std::vector<DataSection> sections = dataSections(page);
    // An aggregate that names no data band counts the records of its own master data band; one
    // outside every master's bands counts those of the page's first.
    const auto dataBandFor = [&](const Band& owner, const QString& named) -> const Band* {
        if (!named.isEmpty())
            return page.findBand(named);
        if (sections.empty())
            return nullptr;
        const auto own = std::find_if(sections.begin(), sections.end(),
                                      [&](const DataSection& section) { return section.holds(&owner); });
        return (own == sections.end() ? sections.front() : *own).aggregatedBand(owner);
    };
    for (const auto& band : page.bands())
        for (const auto& object : band->objects())
            for (const QString& text : object->memoTexts())
                for (const AggregateCall& call : Evaluator::findAggregates(text, true))
                    m_accumulators.emplace(std::make_pair(band.get(), call.key()),
                                           Accumulator(call, dataBandFor(*band, call.band)));
    for (auto later = m_accumulators.begin(); later != m_accumulators.end(); ++later) {
        Accumulator& accumulator = later->second;
        if (!Evaluator::isFieldRead(accumulator.call.argument))
            continue;
        const auto same = std::find_if(m_accumulators.begin(), later, [&](const auto& earlier) {
            return earlier.second.dataBand == accumulator.dataBand &&
                   earlier.second.call.argument == accumulator.call.argument;
        });
        if (same != later)
            accumulator.sameValueAs = &same->second;
    }
}

void ReportBuilder::accumulate(const Band* dataBand) {
    if (m_counting && !m_countingTotals)
        return;
    for (auto& [key, accumulator] : m_accumulators) {
        if (accumulator.dataBand != dataBand)
            continue;
        const AggregateCall& call = accumulator.call;
        if (accumulator.sameValueAs)
            accumulator.lastValue = accumulator.sameValueAs->lastValue;
        else
            accumulator.lastValue =
                call.argument.isEmpty() ? QVariant(1) : m_evaluator.evaluate(call.argument, *this);
        accumulator.add(accumulator.lastValue);
    }
}

void ReportBuilder::resetAggregates(const Band* ownerBand) {
    // Totals in a data band run on; every other band shows the total since its last print.
    if (isDataBand(ownerBand->type()))
        return;
    for (auto& [key, accumulator] : m_accumulators)
        if (key.first == ownerBand)
            accumulator.reset();
}

// The band's data set text is either a name or a plain number of records. A number or an empty
// text gives nullptr, which sends callers to virtualRecordCount; an unknown name is an error.
data::Dataset* ReportBuilder::datasetOf(const Band& band) const {
    const QString name = band.dataSet().trimmed();
    bool isCount = false;
    name.toInt(&isCount);
    if (name.isEmpty() || isCount)
        return nullptr;
    data::Dataset* dataset = m_report.findDataset(name);
    if (!dataset)
        throw EDatabaseError(QStringLiteral("%1: data set '%2' not found").arg(band.name(), name));
    return dataset;
}

// For bands without a data set: "5" prints 5 times, "-2" not at all, and an empty text once.
int ReportBuilder::virtualRecordCount(const Band& band) const {
    bool ok = false;
    const int count = band.dataSet().trimmed().toInt(&ok);
    return ok ? std::max(0, count) : 1;
}

// MasterFields lists pairs joined by semicolons. "CustNo=ID;Year" compares the detail's CustNo
// with the master's ID, and Year with Year, as a missing right side takes the left name. All pairs
// must agree. Without links, or when either band has no data set, every record matches.
bool ReportBuilder::matchesMaster(const Band& detail, const Band* masterBand) const {
    const QString links = detail.property(QStringLiteral("MasterFields")).toString().trimmed();
    if (links.isEmpty() || !masterBand)
        return true;
    const data::Dataset* own = datasetOf(detail);
    const data::Dataset* master = datasetOf(*masterBand);
    if (!own || !master)
        return true;
    for (const QString& link : links.split(u';', Qt::SkipEmptyParts)) {
        const QString detailField = link.section(u'=', 0, 0).trimmed();
        const QString masterField = link.section(u'=', 1).trimmed();
        const QVariant a = own->fieldByName(detailField).value();
        const QVariant b = master->fieldByName(masterField.isEmpty() ? detailField : masterField).value();
        // Compared as text, so the number 5 in one data set matches the text "5" in the other.
        if (a.toString() != b.toString())
            return false;
    }
    return true;
}

// A variable holds an expression that is evaluated at each use, so its value follows the current
// records. No value at all means the name is not a variable; an empty expression gives an invalid
// value instead.
std::optional<QVariant> ReportBuilder::variable(const QString& name) {
    const int index = m_report.dictionary().IndexOf(name);
    if (index < 0)
        return std::nullopt;
    const QString key = name.toLower();
    // If A is written as B + 1 and B as A, evaluating A comes back to A while its name is still in
    // the set. Raising an error here stops the endless recursion.
    if (m_variablesInEvaluation.count(key))
        throw EExpressionError(QStringLiteral("variable %1 refers to itself").arg(name));
    m_variablesInEvaluation.insert(key);
    // Takes the name out again even when the evaluation throws; otherwise later uses would be
    // mistaken for a circle.
    struct Done {
        std::set<QString>& set;
        QString key;
        ~Done() { set.erase(key); }
    } done{m_variablesInEvaluation, key};
    const QString expression = m_report.dictionary().variables()[size_t(index)].expression;
    if (expression.trimmed().isEmpty())
        return QVariant();
    return m_evaluator.evaluate(expression, *this);
}

std::optional<QVariant> ReportBuilder::field(const QString& dataset, const QString& field) {
    FieldHint none;
    return fieldWithHint(dataset, field, none);
}

std::optional<QVariant> ReportBuilder::fieldWithHint(const QString& dataset, const QString& field,
                                                     FieldHint& hint) {
    // An expression reads the same field for every record: where it is stays known while the
    // report's data sets stay the same and the column there still has its name.
    const bool known = hint.owner == this && hint.version == m_report.datasetsVersion();
    // One value returned from every road: built in the caller's place, not moved there.
    std::optional<QVariant> value =
        known && hint.place ? static_cast<data::Dataset*>(hint.place)->valueIfNamed(hint.index, hint.name)
                            : std::nullopt;
    if (value || (known && !hint.place))
        return value;
    data::Dataset* source = m_report.findDataset(dataset);
    hint = {this, m_report.datasetsVersion(), source, -1, {}};
    if (source) {
        const data::Field found = source->fieldByName(field);
        hint.index = found.index();
        hint.name = found.name();
        value = found.value();
    }
    return value;
}

// No value means that there is no such component or property, as opposed to a property whose value
// is empty.
std::optional<QVariant> ReportBuilder::member(const QString& object, const QString& property) {
    ReportComponent* component = m_report.findComponent(object);
    if (!component || !component->hasProperty(property))
        return std::nullopt;
    return component->property(property);
}

std::optional<QVariant> ReportBuilder::indexedMember(const QString& object, const QString& property,
                                                     const QVariant& index) {
    ReportComponent* component = m_report.findComponent(object);
    if (!component || !component->hasIndexedProperty(property))
        return std::nullopt;
    return component->indexedProperty(property, index);
}

QVariant ReportBuilder::aggregate(const AggregateCall& call) {
    if (m_counting)
        m_totalsReadWhileCounting = true;
    const auto it = m_accumulators.find({m_currentBand, call.key()});
    if (it == m_accumulators.end())
        throw EExpressionError(QStringLiteral("%1 is not available here").arg(call.function));
    return it->second.result();
}

// PAGE# includes the page being filled. TOTALPAGES is the result of the counting pass. LINE# gives
// 0 in a band that has no record count of its own, such as a header.
std::optional<QVariant> ReportBuilder::systemValue(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == u"PAGE#")
        return qint64(m_output->count());
    if (upper == u"TOTALPAGES")
        return qint64(m_totalPages);
    if (upper == u"LINE#") {
        const auto it = m_lineNumbers.find(m_currentBand);
        return qint64(it == m_lineNumbers.end() ? 0 : it->second);
    }
    return std::nullopt;
}

QVariant ReportBuilder::evaluate(const QString& expression) {
    return m_evaluator.evaluate(expression, *this);
}

QString ReportBuilder::expandText(const QString& text,
                                  const std::function<QString(const QVariant&)>& format) {
    return m_evaluator.expandText(text, *this, format);
}

void ReportBuilder::addError(const QString& message) {
    m_errors << message;
}

QString ReportBuilder::formatValue(const QVariant& value, const QString& displayFormat) {
    // Without a format, or without a value to format, the general text is used.
    if (displayFormat.isEmpty() || !value.isValid())
        return valueToText(value);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return formatFloat(displayFormat, value.toDouble());
    case QMetaType::QDateTime:
        return formatDateTime(displayFormat, value.toDateTime());
    case QMetaType::QDate:
        return formatDateTime(displayFormat, value.toDate().startOfDay());
    case QMetaType::QTime:
        // A time needs some day to become a date and time; a format with time parts alone does not
        // show it.
        return formatDateTime(displayFormat, QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        // Job files carry numbers as text.
        if (const auto number = tryStrToFloat(value.toString()))
            return formatFloat(displayFormat, *number);
        return valueToText(value);
    }
}

TextBlock ReportBuilder::layoutText(const QString& text, const FontSpec& font, const TextBox& box) {
    // The qualified name reaches the free function. Without it the call would find this method and
    // recurse without end.
    return engine::layoutText(text, font, box);
}

void ReportBuilder::runScriptText(const QString& script, const QString& owner) {
    // Blanks alone are no script either.
    if (script.trimmed().isEmpty())
        return;
    auto it = m_scripts.find(script);
    try {
        if (it == m_scripts.end())
            it = m_scripts.emplace(script, Script::parse(script)).first;
        it->second.run(*this, m_evaluator);
    } catch (const EExpressionError& error) {
        throw EExpressionError(QStringLiteral("%1: %2").arg(owner, error.message()));
    }
}

bool ReportBuilder::setMember(const QString& object, const QString& propertyPath, const QVariant& value) {
    ReportComponent* component = m_report.findComponent(object);
    // Tested before the ordinary properties, so that a new name goes through the report and is not
    // just set on the component. Components that scripts may not rename fall through to the
    // property path.
    if (component && component->renamableByScripts() &&
        propertyPath.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) {
        m_report.renameComponent(*component, valueToText(value));
        return true;
    }
    if (!component || !component->hasProperty(propertyPath))
        return false;
    component->setProperty(propertyPath, value);
    return true;
}

bool ReportBuilder::callMethod(const QString& object, const QString& method, const QVariantList& arguments) {
    ReportComponent* component = m_report.findComponent(object);
    if (!component || !component->hasMethod(method))
        return false;
    component->callMethod(method, arguments);
    return true;
}

// ShowMessage is the one procedure known here. It shows its first argument, or an empty message
// without one, and ignores the rest; false tells the caller that the name is unknown.
bool ReportBuilder::callProcedure(const QString& name, const QVariantList& arguments) {
    if (name.compare(QStringLiteral("ShowMessage"), Qt::CaseInsensitive) != 0)
        return false;
    interaction().showMessage(arguments.isEmpty() ? QString() : valueToText(arguments.first()));
    return true;
}

// Variables hold expressions, so the value is written as a literal that evaluates back to it.
// Scripts can change existing variables but not create new ones.
bool ReportBuilder::setVariable(const QString& name, const QVariant& value) {
    if (m_report.dictionary().IndexOf(name) < 0)
        return false;
    QString literal;
    switch (value.typeId()) {
    case QMetaType::Double:
        // 17 significant digits bring a double back exactly, and QString::number writes a decimal
        // point whatever the locale.
        literal = QString::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        literal = QString::number(value.toLongLong());
        break;
    case QMetaType::Bool:
        literal = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default:
        // Without quotes the text would be read as an expression, and a word such as Total as a
        // name.
        literal = Dictionary::quoted(valueToText(value));
    }
    m_report.dictionary().Set(name, literal);
    return true;
}

} // namespace ordexa::engine
