#pragma once

#include "engine/expressions/expression.h"

namespace ordexa::engine {

// A failing script: the message names the line ("Script line 3: ...").
class EScriptError : public EExpressionError {
public:
    EScriptError(int line, const QString& message);
    int line() const { return m_line; }
    QString className() const override { return QStringLiteral("EScriptError"); }

private:
    int m_line;
};

// What a script can reach: everything an expression can read, plus writing properties and
// calling methods and procedures. Names match without regard to case; each operation answers
// false when it does not know the name, and the script then fails naming its line.
class ScriptHost : public EvalContext {
public:
    // Object.Property := value; the path may go deeper ("Font.Color").
    virtual bool setMember(const QString& object, const QString& propertyPath, const QVariant& value) {
        (void)object;
        (void)propertyPath;
        (void)value;
        return false;
    }
    // Object.Method or Object.Method(arguments); the method may follow a path ("SQL.Add").
    virtual bool callMethod(const QString& object, const QString& method, const QVariantList& arguments) {
        (void)object;
        (void)method;
        (void)arguments;
        return false;
    }
    // Procedure(arguments) such as ShowMessage('text'), when it is no function of the language.
    virtual bool callProcedure(const QString& name, const QVariantList& arguments) {
        (void)name;
        (void)arguments;
        return false;
    }
    // Name := value for a name the host owns (a dictionary variable); on false the name becomes
    // a local variable of the running script.
    virtual bool setVariable(const QString& name, const QVariant& value) {
        (void)name;
        (void)value;
        return false;
    }
};

class Statement;

// An event script in the report's Pascal style:
//   begin
//     if [Items."Amount"] > 1000 then Memo1.Font.Color := clRed else Memo1.Visible := False;
//     n := 0; while n < 3 do n := n + 1;
//     ADOQuery1.Open; ShowMessage('Total: ' + STR(n))
//   end
// Statements are separated by ";" and need no surrounding begin/end; a local variable comes
// into being with its first assignment.
class Script {
public:
    Script();
    // EScriptError naming the line of a syntax error.
    static Script parse(const QString& source);
    // EScriptError naming the line of the statement that failed.
    void run(ScriptHost& host, Evaluator& evaluator) const;
    bool isEmpty() const;

    // A loop that does not end fails after this many rounds (summed over a run) instead of
    // hanging the report.
    static constexpr qint64 defaultLoopLimit = 10'000'000;
    void setLoopLimit(qint64 rounds) { m_loopLimit = rounds; }

private:
    std::shared_ptr<const Statement> m_body;
    qint64 m_loopLimit = defaultLoopLimit;
};

} // namespace ordexa::engine
