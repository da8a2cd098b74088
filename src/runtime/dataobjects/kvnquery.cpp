/*
 * Runs an SQL statement whose named parameters are bound by position. The SQL text is split into a
 * positional statement and a list of names, boundValues turns that list into values, and the
 * connection then selects or executes. A fetch also remembers the master's values, and
 * followMaster compares them with the current ones before a read to decide whether to fetch again.
 * Script methods edit the SQL line by line but write it back as one property, so propertyChanged
 * sees those edits too.
 */
#include "runtime/dataobjects/kvnquery.h"

#include "engine/builder/rendercontext.h"
#include "engine/expressions/expression.h"
#include "runtime/dataobjects/propdata.h"
#include "runtime/dataobjects/sqlconnection.h"
#include "support/interaction.h"

namespace ordexa::dataobjects {

namespace {
const QString kMarker = QStringLiteral("BuilderStateMarker");
constexpr int kBuilderStateFollows = 1;
} // namespace

TfrKVNQuery::TfrKVNQuery() {
    defineProperty(QStringLiteral("DataSource"), QString(), dataObjectReference());
    defineProperty(QStringLiteral("SQL"), QString(),
                   engine::withEditor(engine::kMultiLineText, QStringLiteral("SQL")));
    defineStateProperties();
    defineProperty(QStringLiteral("Params"), QString(),
                   engine::withEditor(engine::kMultiLineText, QStringLiteral("Params")));
    defineProperty(kMarker, kBuilderStateFollows);
    defineProperty(QStringLiteral("BuilderState"), QString(),
                   engine::withEditor(engine::kMultiLineText, QStringLiteral("BuilderState")));
    // Starts at 0 to match the empty SQL; propertyChanged keeps it in step with sqlLines().
    defineProperty(QStringLiteral("SQL.Count"), 0, true);
    defineMethod(QStringLiteral("ExecSQL"), [this](const QVariantList&) {
        execSql();
        return QVariant();
    });
    defineMethod(QStringLiteral("SQL.Add"), [this](const QVariantList& args) {
        setSqlLines(sqlLines() << args.value(0).toString());
        return QVariant();
    });
    defineMethod(QStringLiteral("SQL.Clear"), [this](const QVariantList&) {
        setSqlLines({});
        return QVariant();
    });
    // Delete accepts the index of an existing line, while Insert also accepts the line count,
    // which appends. With three lines, Delete takes 0 to 2 and Insert 0 to 3. An argument left out
    // counts as index 0.
    defineMethod(QStringLiteral("SQL.Delete"), [this](const QVariantList& args) {
        QStringList lines = sqlLines();
        const int index = args.value(0).toInt();
        if (index < 0 || index >= lines.size())
            throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
        lines.removeAt(index);
        setSqlLines(lines);
        return QVariant();
    });
    defineMethod(QStringLiteral("SQL.Insert"), [this](const QVariantList& args) {
        QStringList lines = sqlLines();
        const int index = args.value(0).toInt();
        if (index < 0 || index > lines.size())
            throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
        lines.insert(index, args.value(1).toString());
        setSqlLines(lines);
        return QVariant();
    });
}

// One final line break ends the last line and does not start another: "a\nb\n" gives two lines.
// Empty text gives no lines, where split() alone would give one empty line and SQL.Add would then
// leave a blank line in front.
QStringList TfrKVNQuery::sqlLines() const {
    QString text = sql();
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfrKVNQuery::setSqlLines(const QStringList& lines) {
    setProperty(QStringLiteral("SQL"), lines.join(u'\n'));
}

std::vector<QueryParam> TfrKVNQuery::parameters() const {
    return paramsForSql(sql(), parseParamList(text(QStringLiteral("Params"))));
}

void TfrKVNQuery::setParameters(const std::vector<QueryParam>& params) {
    setProperty(QStringLiteral("Params"), paramListText(params));
}

// A blank expression is reported for expression parameters, and an absent or unknown DataSource
// for master parameters. An input whose missing text stays empty has a source for its value,
// though evaluating it may still fail.
QList<engine::ReportObject::Input> TfrKVNQuery::inputs() const {
    const QString master = text(QStringLiteral("DataSource")).trimmed();
    QList<Input> inputs;
    for (const QueryParam& param : parameters()) {
        Input input{QStringLiteral("parameter :%1").arg(param.name), QString(), QString()};
        if (param.kind == ParamKind::Expression) {
            input.expression = param.expression;
            if (param.expression.trimmed().isEmpty())
                input.missing = QStringLiteral("has no value: give it an expression, or its value from the "
                                               "master data set");
        } else if (master.isEmpty()) {
            input.missing =
                QStringLiteral("takes its value from the master data set, but DataSource names none");
        } else if (!findDataset(master)) {
            input.missing =
                QStringLiteral("takes its value from the master data set, but DataSource names %1, "
                               "which is no data object of the layout")
                    .arg(master);
        }
        inputs << input;
    }
    return inputs;
}

// Setting the marker after clearing the text makes the step happen once: later loads find the
// marker at 1 and keep the builder state. The base call comes last because it may open the query.
void TfrKVNQuery::finishLoading(engine::Report& report) {
    if (property(kMarker).toInt() != kBuilderStateFollows) {
        // Written without a builder state: whatever stands there is not one.
        setProperty(QStringLiteral("BuilderState"), QString());
        setProperty(kMarker, kBuilderStateFollows);
    }
    TfrKVNDataset::finishLoading(report);
}

void TfrKVNQuery::preparing(engine::Report& report, engine::RenderContext* context) {
    // Reset at both ends of a preparation, so the next report gets its own warnings.
    m_warned = false;
    if (context && isOpen())
        close(); // opened while designing, with placeholders: run again with the real values
    TfrKVNDataset::preparing(report, context);
}

QStringList TfrKVNQuery::parametersWithoutValue() const {
    QStringList warnings;
    for (const Input& input : inputs())
        if (!input.missing.isEmpty())
            warnings << input.name + QStringLiteral(" has no value");
    return warnings;
}

// Returns one value per entry of names, in that order, so a name listed twice is bound twice. The
// names must come from the SQL that parameters() reads, because the search below counts on finding
// a match.
QVariantList TfrKVNQuery::boundValues(const QStringList& names) {
    if (engine::RenderContext* context = preparingContext(); context && !m_warned) {
        // The query may run again for each master record; the flag keeps the warnings from being
        // repeated.
        m_warned = true;
        for (const QString& warning : parametersWithoutValue())
            context->addError(name() + QStringLiteral(": ") + warning);
    }
    const std::vector<QueryParam> params = parameters();
    const TfrKVNDataset* master = findDataset(text(QStringLiteral("DataSource")));
    QVariantList values;
    for (const QString& name : names) {
        const auto param = std::find_if(params.begin(), params.end(), [&](const QueryParam& candidate) {
            return candidate.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // Master parameters take this branch while designing too, and bind a null value when there
        // is no master, it is closed or it lacks the field.
        if (param->kind == ParamKind::MasterValue) {
            values << paramValue(param->type, currentValue(master, param->name));
            continue;
        }
        engine::RenderContext* context = preparingContext();
        if (!context) {
            values << paramValue(param->type, designPlaceholder(param->type));
            continue;
        }
        try {
            values << paramValue(param->type, context->evaluate(param->expression));
        } catch (const Exception& error) {
            // Rethrown as EExpressionError with the parameter and its expression in the text;
            // openForReport keeps that type and adds the object's name.
            interaction().showError(QStringLiteral("Error: ") + error.message());
            throw engine::EExpressionError(
                QStringLiteral("parameter %1 = %2: %3").arg(param->name, param->expression, error.message()));
        }
    }
    return values;
}

// Reading a value through currentValue first brings the master up to date with its own master, so
// a change travels down the whole chain. A query that names itself as master yields an empty list.
std::vector<QVariant> TfrKVNQuery::masterValues() const {
    std::vector<QVariant> values;
    const TfrKVNDataset* master = findDataset(text(QStringLiteral("DataSource")));
    if (!master || master == this)
        return values;
    for (const QueryParam& param : parameters())
        if (param.kind == ParamKind::MasterValue)
            values.push_back(currentValue(master, param.name));
    return values;
}

data::MemoryDataset TfrKVNQuery::fetch() {
    const PositionalSql statement = positionalSql(sql());
    if (statement.sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("%1 has no SQL").arg(name()));
    const SqlConnection& connection = sqlConnection();
    // Stored with the fetch so that followMaster can tell whether the rows still belong to the
    // master's current record.
    m_fetchedWith = masterValues();
    return connection.select(statement.sql, boundValues(statement.names));
}

// Needs a database but no open data set, and leaves the rows, Active and m_fetchedWith alone.
void TfrKVNQuery::execSql() {
    const PositionalSql statement = positionalSql(sql());
    const SqlConnection& connection = sqlConnection();
    connection.execute(statement.sql, boundValues(statement.names));
}

void TfrKVNQuery::followMaster() {
    // If the master moves from a record with 7 to one with 8, {8} is compared with the stored {7}
    // and the query reopens at its first row. Passing both ends of both lists makes a different
    // number of values count as a change too.
    const std::vector<QVariant> values = masterValues();
    if (std::equal(values.begin(), values.end(), m_fetchedWith.begin(), m_fetchedWith.end(),
                   [](const QVariant& a, const QVariant& b) { return sameValue(a, b); }))
        return;
    open(); // the master moved on: fetch the rows of its new record
}

void TfrKVNQuery::propertyChanged(const QString& name) {
    // The open rows answer the old statement, so they are closed and not fetched again at once; a
    // script can then add several lines without running a half-built query.
    if (name == u"SQL") {
        setProperty(QStringLiteral("SQL.Count"), int(sqlLines().size()), true);
        if (isOpen())
            close();
    } else if (name == u"Params") {
        parseParamList(text(name)); // refuses a type index beyond the table
    }
    TfrKVNDataset::propertyChanged(name);
}

FormAttributes TfrKVNQuery::ownFormAttributes() const {
    FormAttributes attributes{{QStringLiteral("SQL.text"), sql()}};
    const std::vector<QueryParam> params = parameters();
    if (!params.empty())
        attributes.emplace_back(QStringLiteral("Propdata"), paramsPropdata(params));
    return attributes;
}

} // namespace ordexa::dataobjects
