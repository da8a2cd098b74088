/*
 * Executes the statement tree. Each node runs its children through execute(), which wraps
 * perform() and ties any failure to a line, while values, locals and the loop budget travel in the
 * shared ScriptRun.
 */
#include "engine/expressions/scriptstatements.h"

#include "engine/expressions/expressionerrors.h"
#include "engine/expressions/expressionvalues.h"

namespace ordexa::engine {

namespace {

// Evaluates afresh at each call, so a while condition sees what the loop body changed.
bool holds(ScriptRun& run, const NodePtr& condition, const char16_t* statement) {
    return toBoolean(condition->evaluate(run.state), QString::fromUtf16(statement));
}

} // namespace

// A local hides a host variable of the same name; keys are upper case, hence the conversion before
// the lookup.
std::optional<QVariant> ScriptContext::variable(const QString& name) {
    const auto local = m_locals.constFind(name.toUpper());
    if (local != m_locals.constEnd())
        return *local;
    return m_host.variable(name);
}

void Statement::execute(ScriptRun& run) const {
    const QString subject = QStringLiteral("Script line %1").arg(m_line);
    try {
        perform(run);
    } catch (const EScriptError&) {
        // An inner statement has already added its line, so its error passes unchanged and the
        // message gets a single line prefix.
        throw;
    } catch (const NamedExpressionError& error) {
        throw EScriptError(m_line, subject + QStringLiteral(": ") + error.message());
    } catch (const ExpressionFault& fault) {
        throw EScriptError(m_line, subject + QStringLiteral(": ") + fault.message);
    } catch (const Exception& error) {
        throw EScriptError(m_line, subject + QStringLiteral(": ") + error.message());
    } catch (const std::exception& error) {
        throw EScriptError(m_line, subject + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
    }
}

void BlockStatement::perform(ScriptRun& run) const {
    for (const StatementPtr& statement : m_statements)
        statement->execute(run);
}

void AssignStatement::perform(ScriptRun& run) const {
    const QVariant value = m_value->evaluate(run.state);
    if (!m_path.isEmpty()) {
        if (!run.context.host().setMember(m_object, m_path, value))
            fail(QStringLiteral("cannot set %1.%2").arg(m_object, m_path));
        return;
    }
    // An existing local wins without asking the host. With a host that refuses n, "n := 0" creates
    // the local and a later "n := n + 1" goes straight to it.
    if (run.context.hasLocal(m_object) || !run.context.host().setVariable(m_object, value))
        run.context.setLocal(m_object, value);
}

void IfStatement::perform(ScriptRun& run) const {
    const StatementPtr& branch = holds(run, m_condition, u"if") ? m_then : m_else;
    if (branch)
        branch->execute(run);
}

void WhileStatement::perform(ScriptRun& run) const {
    while (holds(run, m_condition, u"while")) {
        // The budget is shared by all loops of the run, nested ones included. With 3 left, three
        // rounds run and a fourth true condition fails; an empty body uses up rounds as well.
        if (run.loopRoundsLeft-- <= 0)
            fail(QStringLiteral("loops ran too many times (a loop that never ends?)"));
        if (m_body)
            m_body->execute(run);
    }
}

void CallStatement::perform(ScriptRun& run) const {
    // The function's result is dropped. A call with an object skips this test, so a method named
    // like a function still reaches the host.
    if (m_object.isEmpty() && m_call->isKnownFunction()) {
        m_call->evaluate(run.state);
        return;
    }
    const QVariantList arguments = m_call->argumentValues(run.state);
    if (m_object.isEmpty()) {
        if (!run.context.host().callProcedure(m_name, arguments))
            fail(QStringLiteral("unknown procedure \"%1\"").arg(m_name));
    } else if (!run.context.host().callMethod(m_object, m_name, arguments)) {
        fail(QStringLiteral("unknown method %1.%2").arg(m_object, m_name));
    }
}

} // namespace ordexa::engine
