#include "engine/expressions/expression.h"

#include "engine/expressions/expressionerrors.h"
#include "engine/expressions/expressionnodes.h"
#include "engine/expressions/expressionvalues.h"
#include "engine/expressions/memotext.h"

#include <QHash>
#include <array>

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

// Parsed texts by their text, and in front of them the texts met last by the address of their
// characters: a build evaluates the same few property texts for every record, and characters
// that an entry holds a reference to cannot change, so finding those takes no hashing.
template <typename Value> class ParsedTexts {
public:
    // Shared, so that a text stays parsed while it is evaluated even if a nested evaluation
    // starts the cache afresh.
    template <typename Make> std::shared_ptr<const Value> get(const QString& text, Make&& make) {
        Recent& recent = m_recent[(quintptr(text.constData()) / sizeof(QChar)) % RecentSlots];
        if (recent.value && recent.text.constData() == text.constData() && recent.text.size() == text.size())
            return recent.value;
        auto found = m_all.constFind(text);
        std::shared_ptr<const Value> value;
        if (found != m_all.constEnd()) {
            value = *found;
        } else {
            value = std::make_shared<const Value>(make());
            if (m_all.size() >= cacheLimit)
                m_all.clear();
            m_all.insert(text, value);
        }
        // Characters that no QString owns (raw data) might change under the same address.
        if (text.data_ptr().isMutable())
            recent = {text, value};
        return value;
    }

private:
    static constexpr quintptr RecentSlots = 61;
    struct Recent {
        QString text;
        std::shared_ptr<const Value> value;
    };
    QHash<QString, std::shared_ptr<const Value>> m_all;
    std::array<Recent, RecentSlots> m_recent;
};

} // namespace

struct Evaluator::Cache {
    ParsedTexts<NodePtr> expressions;
    ParsedTexts<MemoText> memos;
};

Evaluator::Evaluator() : m_cache(std::make_unique<Cache>()) {}

Evaluator::~Evaluator() = default;

QVariant Evaluator::evaluate(const QString& expression, EvalContext& context) {
    EvaluationScope scope(expression);
    const auto node = m_cache->expressions.get(expression, [&] { return parseNamed(expression, false); });
    EvalState state{context, *this};
    return runNamed(expression, [&] { return (*node)->evaluate(state); });
}

QString Evaluator::expandText(const QString& text, EvalContext& context,
                              const std::function<QString(const QVariant&)>& format) {
    EvaluationScope scope(text);
    const auto memo = m_cache->memos.get(text, [&] { return MemoText::parse(text); });
    EvalState state{context, *this};
    QString result;
    for (const MemoText::Part& part : memo->parts) {
        if (!part.node) {
            result += part.text;
            continue;
        }
        const QVariant value = runNamed(part.text, [&] { return part.node->evaluate(state); });
        QString piece = format ? format(value) : valueToText(value);
        runNamed(text, [&] { checkTextLength(result.size() + piece.size()); });
        // Most memos show one value and nothing else: it becomes the text as it is.
        if (result.isNull())
            result = std::move(piece);
        else
            result += piece;
    }
    return result;
}

bool Evaluator::isFieldRead(const QString& expression) {
    try {
        const auto node = parseNamed(expression, false);
        const auto* path = dynamic_cast<const PathNode*>(node.get());
        return path && path->readsField();
    } catch (const EExpressionError&) {
        return false;
    }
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
