#pragma once

#include "support/exceptions.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace ordexa::engine {

// Values of the expression language travel as QVariant: invalid for null, double or qint64 for
// numbers, QString, bool, QDateTime / QDate / QTime.

// The longest text an operator, a function or a memo may make, in characters: a text that a
// script doubles in a loop ends in an error instead of taking all memory.
constexpr qsizetype maxTextLength = 16 * 1024 * 1024;

// A failing expression: the message names the expression and what is wrong with it.
class EExpressionError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EExpressionError"); }
};

// A band aggregate found in a text: SUM(expr, band) and its kin. The report builder collects
// them before it prepares the report, accumulates them while data bands print, and answers them
// through EvalContext::aggregate.
struct AggregateCall {
    QString function; // upper case: SUM, AVG, MIN, MAX, COUNT
    QString argument; // the expression text to accumulate (empty for COUNT without one)
    QString band;     // the data band named, or empty for the nearest one
    QString key() const { return function + u'\x1f' + argument + u'\x1f' + band.toUpper(); }
};

class EvalContext;

// Where a context found an expression's Dataset."Field", kept on the expression: read again for
// the next record, the field needs no search by its names. Only the context that filled it in
// reads it; what `place` and `index` mean is up to that context.
struct FieldHint {
    const EvalContext* owner = nullptr;
    quint64 version = 0;
    void* place = nullptr;
    int index = -1;
    QString name;
};

// What an expression can reach besides literals and functions. Names match without regard to
// case. Each lookup answers std::nullopt when it does not know the name.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // A dictionary variable (its expression evaluated), a dialog control's value, or any other
    // named value of the report.
    virtual std::optional<QVariant> variable(const QString& name) {
        (void)name;
        return std::nullopt;
    }
    // Dataset."Field" of the current record.
    virtual std::optional<QVariant> field(const QString& dataset, const QString& field) {
        (void)dataset;
        (void)field;
        return std::nullopt;
    }
    // The same, with where the expression's field was found the last time.
    virtual std::optional<QVariant> fieldWithHint(const QString& dataset, const QString& field,
                                                  FieldHint& hint) {
        (void)hint;
        return this->field(dataset, field);
    }
    // Object.Property (scripts and expressions may read objects' properties by name).
    virtual std::optional<QVariant> member(const QString& object, const QString& property) {
        (void)object;
        (void)property;
        return std::nullopt;
    }
    // Object.Property[index]: an indexed property, such as a data set's Fields['name'].
    virtual std::optional<QVariant> indexedMember(const QString& object, const QString& property,
                                                  const QVariant& index) {
        (void)object;
        (void)property;
        (void)index;
        return std::nullopt;
    }
    virtual QVariant aggregate(const AggregateCall& call) {
        throw EExpressionError(QStringLiteral("%1 is not available here").arg(call.function));
    }
    // PAGE#, TOTALPAGES, LINE#, and DATE/TIME when the report fixes them for a run.
    virtual std::optional<QVariant> systemValue(const QString& name) {
        (void)name;
        return std::nullopt;
    }
};

class Evaluator;

// A set of functions callable from expressions. A call gets its arguments unevaluated (at most
// three texts); the library evaluates them through the evaluator when it needs their values.
class FunctionLibrary {
public:
    struct Info {
        QString name; // as shown; calls match without regard to case
        QString category;
        QString help;
    };
    virtual ~FunctionLibrary() = default;
    virtual QList<Info> functions() const = 0;
    virtual QVariant call(const QString& name, const QStringList& arguments, Evaluator& evaluator,
                          EvalContext& context) = 0;
};

// The process-wide function libraries; the standard functions are always there.
void registerFunctionLibrary(std::shared_ptr<FunctionLibrary> library);
QList<FunctionLibrary::Info> registeredFunctions();

class Evaluator {
public:
    Evaluator();
    ~Evaluator();

    // EExpressionError (naming the expression) for syntax errors, unknown names and bad operands.
    QVariant evaluate(const QString& expression, EvalContext& context);
    // A memo's text with every [expression] replaced by the text of its value; `format` turns a
    // value into text (the memo's display format), valueToText when not given.
    QString expandText(const QString& text, EvalContext& context,
                       const std::function<QString(const QVariant&)>& format = {});
    // The aggregates an expression or memo text calls, in order of appearance.
    static QList<AggregateCall> findAggregates(const QString& text, bool isMemoText);
    // Whether the expression is one Dataset."Field" and nothing else: read twice for the same
    // record it gives the same value.
    static bool isFieldRead(const QString& expression);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache; // parsed expressions, by text
};

// The general text of a value: numbers in the general format with the locale's decimal
// separator, dates in the short date format, null as empty.
QString valueToText(const QVariant& value);

} // namespace ordexa::engine
