/*
 * Supplies a data set whose rows are read from a recordset file. fetch() asks filePath() for the
 * path, which takes the object's own "TableName" first and falls back to a report variable, and
 * then reads the whole file into memory.
 */
#include "design/dataobjects/kvnfile.h"

#include "data/recordsetreader.h"
#include "engine/builder/rendercontext.h"
#include "engine/expressions/expression.h"

namespace ordexa::dataobjects {

namespace {
const QString kDataSourceVariable = QStringLiteral("DataSource");
}

TfrKVNFile::TfrKVNFile() {
    defineProperty(QStringLiteral("TableName"), QString());
    defineStateProperties();
}

QString TfrKVNFile::filePath() const {
    const QString path = text(QStringLiteral("TableName"));
    if (!path.trimmed().isEmpty() || !report())
        return path;
    // While a report is being prepared the variable is evaluated in the running context, so it can
    // depend on values known only then.
    if (engine::RenderContext* context = preparingContext())
        return context->evaluate(kDataSourceVariable).toString();
    // While designing: the variable holds a text literal ('path') or nothing.
    const QString expression = report()->dictionary().Get(kDataSourceVariable);
    if (expression.isEmpty())
        return {};
    // The context knows no names, which is enough for a literal: 'jobs/a.dat' in quotes evaluates
    // to jobs/a.dat.
    engine::EvalContext noNames;
    return engine::Evaluator().evaluate(expression, noNames).toString();
}

data::MemoryDataset TfrKVNFile::fetch() {
    const QString path = filePath();
    // Trimmed again because filePath() can return a TableName of blanks as it is when there is no
    // report.
    if (path.trimmed().isEmpty())
        throw EDatabaseError(
            QStringLiteral("%1 has no file to read: neither TableName nor the variable %2 names one")
                .arg(name(), kDataSourceVariable));
    return data::readRecordsetFile(path);
}

Fr3Attributes TfrKVNFile::ownFr3Attributes() const {
    return {{QStringLiteral("TableName"), text(QStringLiteral("TableName"))}};
}

} // namespace ordexa::dataobjects
