/*
 * Evaluates a parsed expression by walking its tree: a node evaluates the children it needs, then
 * combines them or asks the context, a standard function or a library. One EvalState goes by
 * reference through the whole walk, and a name that nothing resolves ends in fail, which does not
 * return. collectAggregates walks the same tree without computing anything, so it also reaches
 * operands and arguments that an evaluation would skip.
 */
#include "engine/expressions/expressionnodes.h"

#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionvalues.h"
#include "engine/expressions/functionregistry.h"
#include "engine/expressions/standardfunctions.h"

#include <QDateTime>
#include <utility>

namespace ordexa::engine {

namespace {

// The name must already be upper-case. NameNode asks here only when the context gave no value.
std::optional<QVariant> clockValue(const QString& upperName) {
    if (upperName == u"DATE")
        return QDate::currentDate();
    if (upperName == u"TIME")
        return QTime::currentTime();
    return std::nullopt;
}

bool isSystemValueName(const QString& upperName) {
    return upperName == u"DATE" || upperName == u"TIME" || upperName == u"PAGE#" ||
           upperName == u"TOTALPAGES" || upperName == u"LINE#";
}

// Evaluates an argument when the function first asks for it and keeps the result, so one asked for
// twice is computed once. It refers to the node's arguments and the state and must not outlive the
// call.
class LazyArguments : public FunctionArguments {
public:
    LazyArguments(const std::vector<NodePtr>& nodes, EvalState& state)
        : m_nodes(nodes), m_state(state), m_values(qsizetype(nodes.size())) {}
    int count() const override { return int(m_nodes.size()); }
    QVariant value(int index) override {
        // An index outside the arguments reads as an invalid QVariant, which kindOf sees as Null,
        // instead of failing.
        if (index < 0 || index >= count())
            return QVariant();
        std::optional<QVariant>& slot = m_values[index];
        if (!slot)
            slot = m_nodes[size_t(index)]->evaluate(m_state);
        return *slot;
    }

private:
    const std::vector<NodePtr>& m_nodes;
    EvalState& m_state;
    QList<std::optional<QVariant>> m_values;
};

} // namespace

QVariant NameNode::evaluate(EvalState& state) const {
    const QString upper = m_name.toUpper();
    // System names win over variables of the same name. A PAGE# the context does not answer goes
    // on to the variable lookup, which gets the name as written.
    if (isSystemValueName(upper)) {
        if (auto value = state.context.systemValue(upper))
            return std::move(*value);
        if (auto value = clockValue(upper))
            return std::move(*value);
    }
    if (auto value = state.context.variable(m_name))
        return std::move(*value);
    fail(QStringLiteral("unknown variable \"%1\"").arg(m_name));
}

QVariant PathNode::evaluate(EvalState& state) const {
    if (!m_quotedField) {
        if (auto value = state.context.member(m_object, m_path))
            return std::move(*value);
    }
    // An unquoted path with a further dot, such as Property.Sub, can only be a member; a quoted
    // field may hold dots.
    if (m_quotedField || !m_path.contains(u'.')) {
        if (auto value = state.context.fieldWithHint(m_object, m_path, m_fieldHint))
            return std::move(*value);
    }
    if (m_quotedField)
        fail(QStringLiteral("unknown field %1.\"%2\"").arg(m_object, m_path));
    fail(QStringLiteral("unknown name %1.%2").arg(m_object, m_path));
}

QVariant IndexNode::evaluate(EvalState& state) const {
    const QVariant index = m_index->evaluate(state);
    if (auto value = state.context.indexedMember(m_object, m_path, index))
        return std::move(*value);
    fail(QStringLiteral("unknown indexed property %1.%2").arg(m_object, m_path));
}

QVariant UnaryNode::evaluate(EvalState& state) const {
    return applyUnary(m_op, m_operand->evaluate(state));
}

QVariant ChainNode::evaluate(EvalState& state) const {
    QVariant result = m_first->evaluate(state);
    for (const Link& link : m_links) {
        // Boolean "and"/"or" skip their right side once the left side decides, so that a guard
        // such as "(n <> 0) and (x / n > 1)" protects it.
        const bool decided = (link.op == BinaryOperator::And || link.op == BinaryOperator::Or) &&
                             kindOf(result) == ValueKind::Boolean &&
                             result.toBool() == (link.op == BinaryOperator::Or);
        // A decided link is skipped without ending the loop, since a later link may have another
        // operator. A null left side is not Boolean and decides nothing.
        if (!decided)
            result = applyBinary(link.op, result, link.operand->evaluate(state));
    }
    return result;
}

void ChainNode::collectAggregates(QList<AggregateCall>& calls) const {
    m_first->collectAggregates(calls);
    for (const Link& link : m_links)
        link.operand->collectAggregates(calls);
}

CallNode::CallNode(QString name, const StandardFunction* standard, std::vector<NodePtr> arguments,
                   QStringList argumentTexts)
    : m_name(std::move(name)), m_standard(standard), m_arguments(std::move(arguments)),
      m_argumentTexts(std::move(argumentTexts)) {}

QVariant CallNode::evaluate(EvalState& state) const {
    const QVariant result = call(state);
    // Limits the texts of standard functions and libraries alike, once they are built.
    if (kindOf(result) == ValueKind::Text)
        checkTextLength(result.toString().size());
    return result;
}

QVariant CallNode::call(EvalState& state) const {
    // Standard functions get argument values on demand; a library gets the arguments as source
    // text, so m_arguments stay unevaluated here.
    if (m_standard) {
        LazyArguments arguments(m_arguments, state);
        return m_standard->call(arguments);
    }
    const auto library = findFunctionLibrary(m_name);
    if (!library)
        fail(QStringLiteral("unknown function \"%1\"").arg(m_name));
    try {
        return library->call(m_name, m_argumentTexts, state.evaluator, state.context);
    } catch (const EExpressionError&) {
        // An expression error keeps its own message; another Exception is reported under the
        // function's name.
        throw;
    } catch (const Exception& error) {
        fail(QStringLiteral("%1 failed: %2").arg(m_name, error.message()));
    }
}

bool CallNode::isKnownFunction() const {
    return m_standard || findFunctionLibrary(m_name);
}

// Unlike call, this evaluates all arguments at once, in order.
QVariantList CallNode::argumentValues(EvalState& state) const {
    QVariantList values;
    for (const NodePtr& argument : m_arguments)
        values.append(argument->evaluate(state));
    return values;
}

void CallNode::collectAggregates(QList<AggregateCall>& calls) const {
    for (const NodePtr& argument : m_arguments)
        argument->collectAggregates(calls);
}

} // namespace ordexa::engine
