#pragma once

#include "engine/expressions/expression.h"
#include "engine/expressions/expressionoperators.h"

#include <memory>
#include <vector>

namespace ordexa::engine {

struct StandardFunction;

struct EvalState {
    EvalContext& context;
    Evaluator& evaluator;
};

// A parsed expression: a tree of nodes that evaluate themselves.
class Node {
public:
    virtual ~Node() = default;
    virtual QVariant evaluate(EvalState& state) const = 0;
    virtual void collectAggregates(QList<AggregateCall>& calls) const { (void)calls; }
};
using NodePtr = std::unique_ptr<Node>;

class LiteralNode : public Node {
public:
    explicit LiteralNode(QVariant value) : m_value(std::move(value)) {}
    QVariant evaluate(EvalState&) const override { return m_value; }

private:
    QVariant m_value;
};

// A bare or bracketed name: a system value (PAGE#, DATE, ...) or a dictionary variable.
class NameNode : public Node {
public:
    explicit NameNode(QString name) : m_name(std::move(name)) {}
    QVariant evaluate(EvalState& state) const override;

private:
    QString m_name;
};

// Dataset."Field", or Object.Property[.Sub...] that may also name a field when it has two parts.
class PathNode : public Node {
public:
    PathNode(QString object, QString path, bool quotedField)
        : m_object(std::move(object)), m_path(std::move(path)), m_quotedField(quotedField) {}
    QVariant evaluate(EvalState& state) const override;
    // Dataset."Field": nothing but the context's field read.
    bool readsField() const { return m_quotedField; }

private:
    QString m_object;
    QString m_path;
    bool m_quotedField;
    mutable FieldHint m_fieldHint;
};

// Object.Property[index].
class IndexNode : public Node {
public:
    IndexNode(QString object, QString path, NodePtr index)
        : m_object(std::move(object)), m_path(std::move(path)), m_index(std::move(index)) {}
    QVariant evaluate(EvalState& state) const override;
    void collectAggregates(QList<AggregateCall>& calls) const override { m_index->collectAggregates(calls); }

private:
    QString m_object;
    QString m_path;
    NodePtr m_index;
};

class UnaryNode : public Node {
public:
    UnaryNode(UnaryOperator op, NodePtr operand) : m_op(op), m_operand(std::move(operand)) {}
    QVariant evaluate(EvalState& state) const override;
    void collectAggregates(QList<AggregateCall>& calls) const override {
        m_operand->collectAggregates(calls);
    }

private:
    UnaryOperator m_op;
    NodePtr m_operand;
};

// Operands joined by operators of one precedence level, evaluated from left to right without
// recursion, so that long sums do not deepen the stack.
class ChainNode : public Node {
public:
    struct Link {
        BinaryOperator op;
        NodePtr operand;
    };
    ChainNode(NodePtr first, std::vector<Link> links)
        : m_first(std::move(first)), m_links(std::move(links)) {}
    QVariant evaluate(EvalState& state) const override;
    void collectAggregates(QList<AggregateCall>& calls) const override;

private:
    NodePtr m_first;
    std::vector<Link> m_links;
};

// A function call: a standard function when `standard` is set, else a registered library's,
// looked up when it is called (libraries may register after the expression was parsed).
class CallNode : public Node {
public:
    CallNode(QString name, const StandardFunction* standard, std::vector<NodePtr> arguments,
             QStringList argumentTexts);
    QVariant evaluate(EvalState& state) const override;
    void collectAggregates(QList<AggregateCall>& calls) const override;
    // Whether a standard function or a registered library answers the name.
    bool isKnownFunction() const;
    QVariantList argumentValues(EvalState& state) const;

private:
    QVariant call(EvalState& state) const;

    QString m_name;
    const StandardFunction* m_standard;
    std::vector<NodePtr> m_arguments;
    QStringList m_argumentTexts;
};

// SUM, AVG, MIN, MAX, COUNT: answered by the context, which accumulates them.
class AggregateNode : public Node {
public:
    explicit AggregateNode(AggregateCall call) : m_call(std::move(call)) {}
    QVariant evaluate(EvalState& state) const override { return state.context.aggregate(m_call); }
    void collectAggregates(QList<AggregateCall>& calls) const override { calls.append(m_call); }

private:
    AggregateCall m_call;
};

} // namespace ordexa::engine
