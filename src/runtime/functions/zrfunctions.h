#pragma once

#include "engine/expressions/expression.h"

namespace ordexa::design {

// The program's own report functions (category "Korvane"). Their accumulator and error flag
// live as long as the library, which is registered once for the whole process, so values carry
// over from job to job.
class Tzr_FrFunctions : public engine::FunctionLibrary {
public:
    Tzr_FrFunctions();

    QList<Info> functions() const override { return m_help; }
    // Every failure the function does not handle itself is shown as "Error in zrFRFunction : "
    // and its message; the call then answers 0 and the report goes on.
    QVariant call(const QString& name, const QStringList& arguments, engine::Evaluator& evaluator,
                  engine::EvalContext& context) override;

    // The function names; a name's position is its dispatch index.
    const QStringList& names() const { return m_names; }

private:
    struct Call;
    QVariant dispatch(int index, const Call& call);
    QVariant int64Acc(const QString& value);
    QVariant int64Add(const QString& value);
    QVariant int64Error();
    QVariant isNumber(const QString& value);
    QVariant number(const QString& value);

    QStringList m_names;
    QList<Info> m_help;
    qint64 m_accumulator = 0;
    bool m_error = false;
};

// Adds the library to the engine; calling it again changes nothing.
void registerReportFunctions();

} // namespace ordexa::design
