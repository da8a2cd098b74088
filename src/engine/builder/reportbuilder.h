#pragma once

#include "engine/builder/datasections.h"
#include "engine/builder/pagestream.h"
#include "engine/builder/rendercontext.h"
#include "engine/expressions/expression.h"
#include "engine/expressions/script.h"
#include "engine/model/report.h"

#include <map>
#include <set>

namespace ordexa::engine {

class BandPlacer;
struct PreparedBand;
class SubReportObject;

// Turns a report's layout and data into prepared pages: bands in their order, data bands per
// record, groups, master-detail, aggregates, page and column breaks, stretching memos split
// across pages, and two passes when the layout shows the total page count.
class ReportBuilder : public ScriptHost, public RenderContext {
public:
    explicit ReportBuilder(Report& report);
    ~ReportBuilder() override;

    // Hands each page to the sink as soon as it is finished.
    void build(PageSink& sink);

    // EvalContext
    std::optional<QVariant> variable(const QString& name) override;
    std::optional<QVariant> field(const QString& dataset, const QString& field) override;
    std::optional<QVariant> fieldWithHint(const QString& dataset, const QString& field,
                                          FieldHint& hint) override;
    std::optional<QVariant> member(const QString& object, const QString& property) override;
    std::optional<QVariant> indexedMember(const QString& object, const QString& property,
                                          const QVariant& index) override;
    QVariant aggregate(const AggregateCall& call) override;
    std::optional<QVariant> systemValue(const QString& name) override;

    // ScriptHost
    bool setMember(const QString& object, const QString& propertyPath, const QVariant& value) override;
    bool callMethod(const QString& object, const QString& method, const QVariantList& arguments) override;
    bool callProcedure(const QString& name, const QVariantList& arguments) override;
    bool setVariable(const QString& name, const QVariant& value) override;

    // RenderContext
    QVariant evaluate(const QString& expression) override;
    QString expandText(const QString& text, const std::function<QString(const QVariant&)>& format) override;
    QString formatValue(const QVariant& value, const QString& displayFormat) override;
    TextBlock layoutText(const QString& text, const FontSpec& font, const TextBox& box) override;
    void addError(const QString& message) override;
    data::Dataset* findDataset(const QString& name) override { return m_report.findDataset(name); }

private:
    struct Accumulator {
        Accumulator(AggregateCall call, const Band* dataBand);
        AggregateCall call;
        const Band* dataBand = nullptr;
        bool counts = false;        // COUNT
        bool keepsExtremes = false; // MIN and MAX
        double sum = 0;
        qint64 count = 0;
        QVariant min;
        QVariant max;
        bool integral = true;
        // Another total of the same records that reads the same field: its value of the record
        // serves this one too (a group's and the report's total of one column).
        const Accumulator* sameValueAs = nullptr;
        QVariant lastValue; // of the record last added
        void reset();
        void add(const QVariant& value);
        QVariant result() const;
    };

    void runPass(PageSink& sink);
    void printReportPage(ReportPage& page);
    void printContent(ReportPage& page, int depth);
    void printDataLevel(const std::vector<DataLevel>& levels, size_t level, int depth);
    void printMasterRecords(const DataSection& section, int depth);
    void printBand(Band* band, bool fullWidth = false);
    bool printOneBand(Band* band, bool fullWidth); // false when the band is hidden
    void printSubReports(const Band& band, int depth);
    // The band's visible objects with their contents, each after its script ran.
    void addObjectParts(PreparedBand& prepared, const Band& band);
    // Counting the pages, the contents left out of a band's parts, for a band that breaks.
    void addLeftOutContents(PreparedBand& prepared);
    PreparedContent prepareObject(const ReportObject& object);
    // An object's contents; an expression's error names the object.
    PreparedContent contentOf(const ReportObject& object);
    // A page footer's or overlay's objects, which print at their design height.
    PreparedBand prepareFixedBand(const Band& band);

    // A new page: the title first when given (a report page's first), then the page header.
    void startPage(Band* title = nullptr);
    void finishPage();
    void newPage();
    void nextColumnOrPage();

    void collectAggregates(ReportPage& page);
    void accumulate(const Band* dataBand);
    void resetAggregates(const Band* ownerBand);
    // Most objects and bands have no script at all: for them, no call.
    void runScript(const QString& script, const QString& owner) {
        if (!script.isEmpty())
            runScriptText(script, owner);
    }
    void runScriptText(const QString& script, const QString& owner);

    data::Dataset* datasetOf(const Band& band) const;
    int virtualRecordCount(const Band& band) const;
    bool matchesMaster(const Band& detail, const Band* masterBand) const;
    // Into `values`, whose room serves the next record again.
    void readGroupValues(const std::vector<Band*>& groups, std::vector<QVariant>& values);

    Report& m_report;
    Evaluator m_evaluator;
    int m_totalPages = 0;
    bool m_counting = false;      // the first of two passes, which only counts the pages
    bool m_scripted = true;       // whether a band or object runs a script (known while counting)
    bool m_countingTotals = true; // whether the count keeps the totals
    bool m_totalsReadWhileCounting = false;
    std::unique_ptr<PageStream> m_output; // the pages of the pass under way
    ReportPage* m_page = nullptr;         // the report page being printed
    std::unique_ptr<BandPlacer> m_placer;
    std::map<std::pair<const Band*, QString>, Accumulator> m_accumulators; // by the band that shows it
    const Band* m_currentBand = nullptr;
    std::map<const Band*, int> m_lineNumbers;
    std::map<const Band*, int> m_virtualRecNo; // data bands without a data set
    std::vector<Band*> m_reprintHeaders;       // headers to print again at the top of a new page
    std::map<const Band*, std::vector<const SubReportObject*>> m_subReports; // of the bands that hold any
    bool m_dataInProgress = false;
    std::set<QString> m_variablesInEvaluation;
    std::map<QString, Script> m_scripts; // parsed once per text
    QStringList m_errors;
};

} // namespace ordexa::engine
