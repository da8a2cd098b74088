#include "engine/expressions/expression.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace ordexa::engine;

namespace {

// Answers every name, so that evaluation gets past the lookups into the operators and functions.
class AnswerAll : public EvalContext {
public:
    std::optional<QVariant> variable(const QString& name) override {
        return name.size() % 2 ? QVariant(7) : QVariant(name);
    }
    std::optional<QVariant> field(const QString&, const QString& field) override { return field; }
    QVariant aggregate(const AggregateCall&) override { return 1.5; }
};

} // namespace

// Memo texts and expressions: parsing, aggregate search and evaluation must end in a value or
// an EExpressionError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    AnswerAll context;
    Evaluator evaluator;
    Evaluator::findAggregates(text, true);
    Evaluator::findAggregates(text, false);
    try {
        evaluator.expandText(text, context);
    } catch (const EExpressionError&) {
    }
    try {
        evaluator.evaluate(text, context);
    } catch (const EExpressionError&) {
    }
    return 0;
}
