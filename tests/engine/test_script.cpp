/*
 * Runs short scripts against a TestContext and checks either the calls it recorded or the text of
 * the error thrown. The run rows compare host.calls joined with semicolons; the errors rows go
 * through errorOf, which covers parsing and running alike because either can throw. Each script
 * gets its own host and evaluator, so no variable survives into the next one. The remaining tests
 * cover the limits on loops and text length, the line number an error carries, and parsing of
 * stored fixture inputs.
 */
#include "engine/expressions/script.h"
#include "fuzzfixtures.h"
#include "testcontext.h"

#include <QTest>

using namespace ordexa;
using namespace ordexa::engine;

namespace {

// Evaluates its only argument in the caller's context: a script's locals must be visible.
class EvalLibrary : public FunctionLibrary {
public:
    QList<Info> functions() const override { return {{"tstEval", "Test", "tstEval(<expression>)"}}; }
    QVariant call(const QString&, const QStringList& arguments, Evaluator& evaluator,
                  EvalContext& context) override {
        // The argument arrives as unevaluated source text, which is why it can be evaluated here
        // against the caller's context. value(0) yields an empty string when no argument was
        // given, where at(0) would be out of range.
        return evaluator.evaluate(arguments.value(0), context);
    }
};

} // namespace

class TestScript : public QObject {
    Q_OBJECT

    QString errorOf(const QString& source) {
        TestContext host;
        Evaluator evaluator;
        try {
            Script::parse(source).run(host, evaluator);
        } catch (const EScriptError& error) {
            return error.message();
        }
        // A script that unexpectedly succeeds then shows up as a plain mismatch with the expected
        // message.
        return "no error";
    }

private Q_SLOTS:
    // Qt Test calls this once before the other slots, so tstEval is known by the time the rows
    // that use it run.
    void initTestCase() { registerFunctionLibrary(std::make_shared<EvalLibrary>()); }

    void run_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("calls");
        QTest::newRow("local variables") << "n := 2; n := n * 3; ShowMessage(n)"
                                         << "ShowMessage(6)";
        QTest::newRow("block") << "begin x := 'a'; x := x + 'b'; end; ShowMessage(x)"
                               << "ShowMessage(ab)";
        // Total is 12 in TestContext, so this condition holds and the one in the next row does
        // not.
        QTest::newRow("if taken") << "if [Total] > 10 then ShowMessage('big') else ShowMessage('small')"
                                  << "ShowMessage(big)";
        QTest::newRow("else taken") << "if Total < 10 then ShowMessage('big') else ShowMessage('small')"
                                    << "ShowMessage(small)";
        // The outer condition is true and the inner one false, so "b" appears only if the else
        // belongs to the inner if; bound to the outer one, nothing would be shown.
        QTest::newRow("else binds to the inner if")
            << "if 1 = 1 then if 1 = 2 then ShowMessage('a') else ShowMessage('b')"
            << "ShowMessage(b)";
        // The last pass starts with i = 4 and adds 5, so s is 1 + 2 + 3 + 4 + 5 = 15.
        QTest::newRow("while")
            << "i := 0; s := 0;\nwhile i < 5 do\nbegin\n  i := i + 1;\n  s := s + i\nend;\nShowMessage(s)"
            << "ShowMessage(15)";
        // The semicolon ends the loop body, so the second call stands outside the loop and runs.
        QTest::newRow("while never entered") << "while False do ShowMessage('no'); ShowMessage('yes')"
                                             << "ShowMessage(yes)";
        // The host records a call without parentheses as "Open()", the same form as one written
        // with them.
        QTest::newRow("method calls") << "ADOQuery1.Open; ADOQuery1.Close(); Query.SQL.Add('select 1', 2)"
                                      << "ADOQuery1.Open();ADOQuery1.Close();Query.SQL.Add(select 1,2)";
        // clRed is a host variable with the value 255. The assignment is stored under the whole
        // path and read back through the same path.
        QTest::newRow("property path") << "Memo1.Font.Color := clRed; ShowMessage(Memo1.Font.Color)"
                                       << "ShowMessage(255)";
        // Total starts at 12; the assignment changes the host's own variable, which the bracketed
        // form then reads as 13.
        QTest::newRow("host variable") << "Total := Total + 1; ShowMessage([Total])"
                                       << "ShowMessage(13)";
        // The result of UPPERCASE is dropped and leaves no trace in the recorded calls.
        QTest::newRow("function as a statement") << "UPPERCASE('x'); ShowMessage('done')"
                                                 << "ShowMessage(done)";
        // n is not a variable of the host, so 42 can only come from the script's own locals being
        // visible to the library.
        QTest::newRow("library sees locals") << "n := 41; ShowMessage(tstEval(n + 1))"
                                             << "ShowMessage(42)";
        // Keywords and names match in any letter case, but the host records the procedure name as
        // the script spelled it.
        QTest::newRow("comments and letter case")
            << "BEGIN { a comment } // another\n (* and one *) showmessage('ok') END."
            << "showmessage(ok)";
        QTest::newRow("empty statements") << ";; begin end; ShowMessage(1);"
                                          << "ShowMessage(1)";
        QTest::newRow("empty script") << ""
                                      << "";
    }

    void run() {
        QFETCH(QString, source);
        QFETCH(QString, calls);
        TestContext host;
        Evaluator evaluator;
        Script::parse(source).run(host, evaluator);
        // A script without calls gives an empty list, which joins to the empty string expected by
        // the last row.
        QCOMPARE(host.calls.join(';'), calls);
    }

    void errors_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "x := 1;\ny := ;"
                                << "Script line 2: syntax error: an operand is missing before \";\"";
        // The line reported is the one where the unexpected "y" stands, not the one that lacks the
        // semicolon.
        QTest::newRow("missing semicolon") << "begin\n  x := 1\n  y := 2\nend"
                                           << "Script line 3: syntax error: \";\" expected but \"y\" found";
        QTest::newRow("missing end") << "begin\nx := 1"
                                     << "Script line 2: syntax error: \"end\" expected but the end found";
        QTest::newRow("missing then")
            << "if 1 = 1 ShowMessage('x')"
            << "Script line 1: syntax error: \"then\" expected but \"ShowMessage\" found";
        QTest::newRow("unknown variable") << "a := 1;\n\nb := Unknown"
                                          << "Script line 3: unknown variable \"Unknown\"";
        // The error names the line of the failing statement, not the line where the block begins.
        QTest::newRow("inside a block") << "begin\n  x := 1 div 0\nend"
                                        << "Script line 2: division by zero";
        // An error from the nested evaluation quotes its own expression, and the script line is
        // put in front of that.
        QTest::newRow("in a called expression") << "x := 1;\nShowMessage(tstEval(1 div 0))"
                                                << "Script line 2: Expression \"1 div 0\": division by zero";
        // TestContext refuses whatever is asked of an object called Missing, which gives this row
        // and "unknown method" their errors.
        QTest::newRow("property not settable") << "Missing.Visible := False"
                                               << "Script line 1: cannot set Missing.Visible";
        // ShowMessage is the one procedure TestContext accepts.
        QTest::newRow("unknown procedure") << "x := 1;\nNoSuchProc(1)"
                                           << "Script line 2: unknown procedure \"NoSuchProc\"";
        QTest::newRow("unknown method") << "Missing.Open"
                                        << "Script line 1: unknown method Missing.Open";
        QTest::newRow("condition not Boolean") << "if 'abc' then x := 1"
                                               << "Script line 1: if needs a Boolean, not text 'abc'";
        // None of the 5000 blocks is closed, so the nesting limit must strike before the missing
        // "end" is noticed.
        QTest::newRow("deep nesting") << QString("begin ").repeated(5000)
                                      << "Script line 1: syntax error: statements nested too deeply";
    }

    void errors() {
        QFETCH(QString, source);
        QFETCH(QString, message);
        QCOMPARE(errorOf(source), message);
    }

    void endlessLoopStops() {
        Script script = Script::parse("i := 0;\nwhile True do\n  i := i + 1");
        // A low limit keeps the test quick; the error must point at the line of the while, not at
        // the body.
        script.setLoopLimit(1000);
        TestContext host;
        Evaluator evaluator;
        try {
            script.run(host, evaluator);
            QFAIL("no error");
        } catch (const EScriptError& error) {
            QCOMPARE(error.message(),
                     QString("Script line 2: loops ran too many times (a loop that never ends?)"));
        }
    }

    // A text that doubles in a loop stops at the language's text limit instead of taking all memory.
    void doublingTextStops() {
        // s starts at one character and 24 doublings bring it to exactly 16777216, which is still
        // allowed; the next one would pass the limit.
        QCOMPARE(errorOf("s := 'x';\nwhile True do\n  s := s + s"),
                 QString("Script line 3: the text would be longer than 16777216 characters"));
    }

    void errorCarriesLine() {
        try {
            Script::parse("\n\nx := ");
            QFAIL("no error");
        } catch (const EScriptError& error) {
            QCOMPARE(error.line(), 3);
            QCOMPARE(error.className(), QString("EScriptError"));
        }
    }

    // Inputs that once broke the script parser: each must parse or fail with a script error.
    void fuzzFixtures() {
        const QStringList texts = fuzzFixtureTexts("*.script");
        // Without this check a fixture directory that was not found would let the test pass
        // without parsing anything.
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            try {
                // The texts are only parsed, not run. Only script errors are caught below, so any
                // other exception fails the test.
                Script::parse(text);
            } catch (const EScriptError&) {
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScript)
#include "test_script.moc"
