/*
 * Prints a recordset as text: first one line per field with its number, name and type, then one
 * line per row with name=value pairs. The file is read completely into a dataset in memory before
 * the first line is written.
 */
#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "data/recordsetreader.h"
#include "data/recordsettypes.h"

#include <QTextStream>

namespace ordexa::tool {

namespace {

using namespace data;

// Values in double quotes with their quotes, backslashes and line breaks escaped, so every row
// stays on one line and a value of "null" is told apart from a null.
QString quoted(QString text) {
    // Backslashes go first. Done after the quotes, this step would also double the backslash that
    // escapes a quote, turning a"b into a\\"b instead of a\"b.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// The size is shown when it is above zero, as in "TYPE(30)"; otherwise the type stands alone.
QString typeText(const FieldDef& def) {
    const QString type = recordset::dtTypeOf(def.type);
    return def.size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(def.size) : type;
}

int runDump(const QStringList& args) {
    MemoryDataset dataset = readRecordsetFile(takeJobFileArgument(args).fileName);
    QTextStream out(stdout);
    for (int i = 0; i < dataset.fieldCount(); ++i)
        out << "field " << i + 1 << ": " << quoted(dataset.fieldDef(i).name) << ' '
            << typeText(dataset.fieldDef(i)) << '\n';
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        out << "row " << dataset.recNo() + 1 << ':';
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            // An invalid QVariant is a null field and is printed as a bare word without quotes.
            const QVariant value = dataset.value(i);
            out << ' ' << dataset.fieldDef(i).name << '='
                << (value.isValid() ? quoted(recordset::formatValue(dataset.fieldDef(i).type, value))
                                    : QStringLiteral("null"));
        }
        out << '\n';
    }
    return 0;
}

const bool registered = registerCommand(jobFileCommand(
    QStringLiteral("dump"),
    QStringLiteral("Shows the fields and rows of a job file (.kvx or any persisted recordset)."),
    QStringLiteral("the job file"), runDump));

} // namespace

} // namespace ordexa::tool
