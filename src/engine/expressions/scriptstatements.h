/*
 * Holds a parsed script as a tree of statements, together with the data one run of it needs. A run
 * enters at the outermost statement's execute, and compound statements pass the same ScriptRun
 * down to their children. Whatever changes during the run sits in that ScriptRun: the local
 * variables, the evaluation state and the loop allowance. The statements keep just what they were
 * constructed with and run as const, so one tree can serve several runs. Expressions read names
 * through ScriptContext, which stands between them and the host.
 */
#pragma once

#include "engine/expressions/expressionnodes.h"
#include "engine/expressions/script.h"

#include <QHash>

namespace ordexa::engine {

// The context a running script's expressions see: its local variables before the host's names.
class ScriptContext : public EvalContext {
public:
    // Only a reference is kept, so the host must outlive this context and the ScriptRun that holds
    // it.
    explicit ScriptContext(ScriptHost& host) : m_host(host) {}

    ScriptHost& host() { return m_host; }
    // Locals are keyed by the upper-cased name here and in setLocal, so n and N are one variable.
    // Other access to m_locals has to fold the case the same way or it misses entries.
    bool hasLocal(const QString& name) const { return m_locals.contains(name.toUpper()); }
    void setLocal(const QString& name, const QVariant& value) { m_locals.insert(name.toUpper(), value); }

    std::optional<QVariant> variable(const QString& name) override;
    std::optional<QVariant> field(const QString& dataset, const QString& field) override {
        return m_host.field(dataset, field);
    }
    std::optional<QVariant> fieldWithHint(const QString& dataset, const QString& field,
                                          FieldHint& hint) override {
        return m_host.fieldWithHint(dataset, field, hint);
    }
    std::optional<QVariant> member(const QString& object, const QString& property) override {
        return m_host.member(object, property);
    }
    std::optional<QVariant> indexedMember(const QString& object, const QString& property,
                                          const QVariant& index) override {
        return m_host.indexedMember(object, property, index);
    }
    QVariant aggregate(const AggregateCall& call) override { return m_host.aggregate(call); }
    std::optional<QVariant> systemValue(const QString& name) override { return m_host.systemValue(name); }

private:
    ScriptHost& m_host;
    QHash<QString, QVariant> m_locals;
};

struct ScriptRun {
    ScriptContext context;
    EvalState state;
    // Shared by the loops of a run rather than reset for each: with the default limit of
    // 10,000,000, two loops of 6,000,000 rounds exceed it together although neither does alone.
    qint64 loopRoundsLeft;
};

class Statement {
public:
    explicit Statement(int line) : m_line(line) {}
    virtual ~Statement() = default;
    // Faults and errors leave as EScriptError naming the innermost statement's line.
    void execute(ScriptRun& run) const;

protected:
    // Protected, so a compound statement cannot call this on a child through a Statement pointer
    // and has to go through execute. That is what gives a fault the child's line instead of the
    // outer statement's.
    virtual void perform(ScriptRun& run) const = 0;
    int line() const { return m_line; }

private:
    int m_line;
};
using StatementPtr = std::unique_ptr<Statement>;

class BlockStatement : public Statement {
public:
    BlockStatement(int line, std::vector<StatementPtr> statements)
        : Statement(line), m_statements(std::move(statements)) {}

protected:
    void perform(ScriptRun& run) const override;

private:
    std::vector<StatementPtr> m_statements;
};

// Local := value, Name := value (host variable) or Object.Property.Path := value.
class AssignStatement : public Statement {
public:
    AssignStatement(int line, QString object, QString path, NodePtr value)
        : Statement(line), m_object(std::move(object)), m_path(std::move(path)), m_value(std::move(value)) {}

protected:
    void perform(ScriptRun& run) const override;

private:
    // For Memo1.Font.Color := clRed this is Memo1 and the path is Font.Color; for n := 0 it is the
    // variable name n itself.
    QString m_object;
    QString m_path; // empty for a variable
    NodePtr m_value;
};

class IfStatement : public Statement {
public:
    IfStatement(int line, NodePtr condition, StatementPtr thenBranch, StatementPtr elseBranch)
        : Statement(line), m_condition(std::move(condition)), m_then(std::move(thenBranch)),
          m_else(std::move(elseBranch)) {}

protected:
    void perform(ScriptRun& run) const override;

private:
    NodePtr m_condition;
    StatementPtr m_then; // null for an empty statement
    StatementPtr m_else;
};

class WhileStatement : public Statement {
public:
    WhileStatement(int line, NodePtr condition, StatementPtr body)
        : Statement(line), m_condition(std::move(condition)), m_body(std::move(body)) {}

protected:
    void perform(ScriptRun& run) const override;

private:
    NodePtr m_condition;
    StatementPtr m_body;
};

// Procedure, Procedure(arguments), Object.Method or Object.Path.Method(arguments). A procedure
// with the name of a function of the language calls that function.
class CallStatement : public Statement {
public:
    CallStatement(int line, QString object, QString name, std::unique_ptr<CallNode> call)
        : Statement(line), m_object(std::move(object)), m_name(std::move(name)), m_call(std::move(call)) {}

protected:
    void perform(ScriptRun& run) const override;

private:
    QString m_object; // empty for a procedure
    // Includes any path before the method: ADOQuery1.SQL.Add splits into the object ADOQuery1 and
    // the name SQL.Add, the form ScriptHost::callMethod takes.
    QString m_name;
    std::unique_ptr<CallNode> m_call;
};

} // namespace ordexa::engine
