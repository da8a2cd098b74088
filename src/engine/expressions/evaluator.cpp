#include "engine/expressions/expression.h"

#include "engine/expressions/expressionerrors.h"
#include "engine/expressions/expressionnodes.h"
#include "engine/expressions/expressionvalues.h"
#include "engine/expressions/memotext.h"

#include <QHash>

namespace ordexa::engine {

namespace {

// Parsed texts kept per evaluator; a report with endless distinct texts starts afresh rather
// than growing without bound.
constexpr qsizetype cacheLimit = 10000;

// Evaluations inside evaluations: libraries evaluating their arguments, variables holding
// expressions. A variable that refers to itself ends here instead of in a stack overflow.
constexpr int maxEvaluationDepth = 32;
thread_local int evaluationDepth = 0;

class EvaluationScope {
public:
    explicit EvaluationScope(const QString& text) {
        if (evaluationDepth >= maxEvaluationDepth)
            throw NamedExpressionError(expressionSubject(text) +
                                       QStringLiteral(": expressions evaluate each other too deeply (does a "
                                                      "variable refer to itself?)"));
        ++evaluationDepth;
    }
    ~EvaluationScope() { --evaluationDepth; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;
};

template <typename Value, typename Make>
const Value& cached(QHash<QString, std::shared_ptr<const Value>>& cache, const QString& text, Make&& make) {
    auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return **found;
    auto value = std::make_shared<const Value>(make());
    if (cache.size() >= cacheLimit)
        cache.clear();
    return **cache.insert(text, std::move(value));
}

} // namespace

struct Evaluator::Cache {
    QHash<QString, std::shared_ptr<const NodePtr>> expressions;
    QHash<QString, std::shared_ptr<const MemoText>> memos;
};

Evaluator::Evaluator() : m_cache(std::make_unique<Cache>()) {}

Evaluator::~Evaluator() = default;

QVariant Evaluator::evaluate(const QString& expression, EvalContext& context) {
    EvaluationScope scope(expression);
    const NodePtr& node =
        cached(m_cache->expressions, expression, [&] { return parseNamed(expression, false); });
    EvalState state{context, *this};
    return runNamed(expression, [&] { return node->evaluate(state); });
}

QString Evaluator::expandText(const QString& text, EvalContext& context,
                              const std::function<QString(const QVariant&)>& format) {
    EvaluationScope scope(text);
    const MemoText& memo = cached(m_cache->memos, text, [&] { return MemoText::parse(text); });
    EvalState state{context, *this};
    QString result;
    for (const MemoText::Part& part : memo.parts) {
        if (!part.node) {
            result += part.text;
            continue;
        }
        const QVariant value = runNamed(part.text, [&] { return part.node->evaluate(state); });
        const QString piece = format ? format(value) : valueToText(value);
        runNamed(text, [&] { checkTextLength(result.size() + piece.size()); });
        result += piece;
    }
    return result;
}

QList<AggregateCall> Evaluator::findAggregates(const QString& text, bool isMemoText) {
    QList<AggregateCall> calls;
    // A text that does not parse calls nothing yet; evaluating it reports the error.
    auto collect = [&calls](const QString& expression, bool bracketContents) {
        try {
            parseNamed(expression, bracketContents)->collectAggregates(calls);
        } catch (const EExpressionError&) {
        }
    };
    if (!isMemoText) {
        collect(text, false);
        return calls;
    }
    for (const MemoText::Part& part : MemoText::split(text).parts) {
        if (part.isExpression)
            collect(part.text, true);
    }
    return calls;
}

} // namespace ordexa::engine
