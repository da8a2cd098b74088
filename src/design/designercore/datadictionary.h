#pragma once

#include "data/dataset.h"
#include "engine/model/dictionary.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace ordexa::engine {
class Report;
class ReportComponent;
} // namespace ordexa::engine

namespace ordexa::designer {

// One thing of the data side a layout can use: a data set, one of its fields, a variable, a
// report value (PAGE#, DATE, ...) or a function. It travels as a drag between the designer's
// windows and knows the text that stands for it.
struct DataItem {
    enum class Kind { Dataset, Field, Variable, SystemValue, Function };
    Kind kind = Kind::Variable;
    QString dataset; // data sets and fields
    QString name;    // the field, variable, value or function; the data set's own for a data set

    // In an expression: _Orders."Total", Total, [Total amount], PAGE#, zrABS(); empty for a data set.
    QString expression() const;
    // In a memo's text: the expression between brackets ([_Orders."Total"], [Total amount]).
    QString memoText() const;

    static constexpr const char* kMimeType = "application/x-ordexa-data-item";
    QByteArray toMime() const;
    static std::optional<DataItem> fromMime(const QByteArray& bytes);
    bool operator==(const DataItem&) const = default;
};

// A function as the expression editor lists it: the help text as its library gives it, cut at
// the first "/" into the call's form and what it does.
struct FunctionEntry {
    QString name;
    QString help;
    QString syntax;      // "zrABS( <val> )"
    QString description; // "return absolute value"
    bool takesArguments = false;
};

struct FunctionCategory {
    QString name;
    QList<FunctionEntry> functions;
};

// What a layout offers to its expressions, read from the report each time: the data sets it
// shows (its table, file and query objects; never a disabled one such as the job's "tbl") with
// their fields, the dictionary's variables, the report values and the registered functions.
// A file object that reads the job (no file of its own) shows the fields of the designer's
// sample job, when there is one.
class DataDictionary {
public:
    struct Dataset {
        QString name;
        std::vector<data::FieldDef> fields; // empty while a data object is closed
    };

    explicit DataDictionary(const engine::Report& report, QString sampleJob = QString())
        : m_report(report), m_sampleJob(std::move(sampleJob)) {}

    QList<Dataset> datasets() const;
    // The definition of a data set's field; nullopt when it is unknown or not offered.
    std::optional<data::FieldDef> field(const QString& dataset, const QString& field) const;
    const std::vector<engine::Dictionary::Variable>& variables() const;

    static QStringList systemValues();
    // Categories in the order the registry first names them, functions in its order.
    static QList<FunctionCategory> functionCategories();

    // Whether the data set belongs to a file object that reads the file the layout's variable
    // DataSource names (the job's rows).
    static bool readsTheJob(const engine::Report& report, const QString& dataset);
    // Whether the object is such a file object: one without a file of its own.
    static bool readsTheJob(const engine::ReportComponent& object);
    // The fields of a job file; EFOpenError or EDatabaseError when it cannot be read.
    static std::vector<data::FieldDef> jobFields(const QString& file);

private:
    const engine::Report& m_report;
    QString m_sampleJob;
};

} // namespace ordexa::designer
