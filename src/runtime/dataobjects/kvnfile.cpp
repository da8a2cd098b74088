#include "runtime/dataobjects/kvnfile.h"

#include "data/recordsetreader.h"
#include "engine/builder/rendercontext.h"
#include "engine/expressions/expression.h"

namespace ordexa::dataobjects {

namespace {
const QString kDataSourceVariable = QStringLiteral("DataSource");
}

TfrKVNFile::TfrKVNFile() {
    defineProperty(QStringLiteral("TableName"), QString(),
                   engine::withEditor(engine::PropertyType{}, QStringLiteral("RecordsetFile")));
    defineStateProperties();
    // A file follows no master: once open, its rows need nothing before a read.
    rows()->followsWhileOpen = false;
}

QString TfrKVNFile::filePath() const {
    const QString path = text(QStringLiteral("TableName"));
    if (!path.trimmed().isEmpty() || !report())
        return path;
    if (engine::RenderContext* context = preparingContext())
        return context->evaluate(kDataSourceVariable).toString();
    // While designing: the variable holds a text literal ('path') or nothing.
    const QString expression = report()->dictionary().Get(kDataSourceVariable);
    if (expression.isEmpty())
        return {};
    engine::EvalContext noNames;
    return engine::Evaluator().evaluate(expression, noNames).toString();
}

void TfrKVNFile::preparing(engine::Report& report, engine::RenderContext* context) {
    TfrKVNDataset::preparing(report, context);
    if (!context || !isOpen())
        return;
    // Opened while the layout loaded or was designed, "DataSource" may have named another file
    // (the designer's sample) than the job the report is built for now.
    bool sameFile = false;
    try {
        sameFile = filePath() == m_fetchedPath;
    } catch (const Exception&) {
        // reading the file reports what is wrong with the variable
    }
    if (!sameFile)
        close();
}

data::MemoryDataset TfrKVNFile::fetch() {
    const QString path = filePath();
    if (path.trimmed().isEmpty())
        throw EDatabaseError(
            QStringLiteral("%1 has no file to read: neither TableName nor the variable %2 names one")
                .arg(name(), kDataSourceVariable));
    data::MemoryDataset rows = data::readRecordsetFile(path);
    m_fetchedPath = path;
    return rows;
}

FormAttributes TfrKVNFile::ownFormAttributes() const {
    return {{QStringLiteral("TableName"), text(QStringLiteral("TableName"))}};
}

} // namespace ordexa::dataobjects
