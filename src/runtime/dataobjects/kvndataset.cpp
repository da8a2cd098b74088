/*
 * Connects a layout object's properties and script methods to a KvnRows that the report reads
 * under a registered name. Reads of the rows come back through a hook, which opens a closed data
 * set while a report is being prepared and then lets a derived class follow its master. Opening
 * fetches the rows, hands them over with the field list and the filter, and records the result in
 * Active. A change of Active from outside opens or closes the data set instead, and m_settingState
 * tells the two directions apart. The object must be attached to a report before it can open.
 */
#include "runtime/dataobjects/kvndataset.h"

#include "engine/expressions/expression.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/layoutlookup.h"
#include "support/interaction.h"

namespace ordexa::dataobjects {

TfrKVNDataset::TfrKVNDataset() {
    defineProperty(QStringLiteral("Database"), QString(),
                   engine::componentOf({QStringLiteral("TfrKVNDatabase")}));
    defineProperty(QStringLiteral("Filter"), QString());
    m_rows->beforeRead = [this] { beforeRead(); };
}

engine::PropertyType TfrKVNDataset::dataObjectReference() {
    return engine::componentOf(
        {QStringLiteral("TfrKVNTable"), QStringLiteral("TfrKVNFile"), QStringLiteral("TfrKVNQuery")});
}

TfrKVNDataset::~TfrKVNDataset() {
    // The report may keep the rows a little longer than this object lives.
    m_rows->beforeRead = nullptr;
}

void TfrKVNDataset::defineStateProperties() {
    defineProperty(QStringLiteral("Active"), false);
    defineProperty(QStringLiteral("Fields"), QString(),
                   engine::withEditor(engine::kMultiLineText, QStringLiteral("Fields")));
    // Read through the rows, so that a detail answers for its master's current record.
    const KvnRows& rows = *m_rows;
    // The getters hold a reference to the KvnRows object, not to m_rows, so m_rows must go on
    // pointing at the object it was created with.
    defineComputedProperty(QStringLiteral("FieldCount"), 0, [&rows] { return rows.fieldCount(); });
    defineComputedProperty(QStringLiteral("EOF"), true, [&rows] { return rows.eof(); });
    defineComputedProperty(QStringLiteral("RecordCount"), 0, [&rows] { return rows.recordCount(); });
    defineComputedProperty(QStringLiteral("IsEmpty"), true, [&rows] { return rows.isEmpty(); });
    defineIndexedProperty(QStringLiteral("Fields"), [&rows](const QVariant& field) {
        return rows.fieldByName(field.toString().trimmed()).value();
    });
    // Goes through the property and not open(), so a script's call takes the path of applyActive,
    // which shows a failure and puts Active back to false.
    defineMethod(QStringLiteral("Open"), [this](const QVariantList&) {
        setProperty(QStringLiteral("Active"), true);
        return QVariant();
    });
    defineMethod(QStringLiteral("Close"), [this](const QVariantList&) {
        setProperty(QStringLiteral("Active"), false);
        return QVariant();
    });
    const std::pair<const char16_t*, void (data::Dataset::*)()> moves[] = {{u"First", &data::Dataset::first},
                                                                           {u"Next", &data::Dataset::next},
                                                                           {u"Prior", &data::Dataset::prior},
                                                                           {u"Last", &data::Dataset::last}};
    // The lambda copies the member pointer, because the moves array is gone once this method
    // returns.
    for (const auto& [method, move] : moves)
        defineMethod(QString::fromUtf16(method), [this, move](const QVariantList&) {
            (m_rows.get()->*move)();
            return QVariant();
        });
}

engine::PreparedContent TfrKVNDataset::prepare(engine::RenderContext& context) const {
    (void)context;
    return {}; // lives on a dialog page; nothing to print
}

// m_registeredName keeps the name the report knows the rows by, so a rename can remove the old
// entry first: when "Jobs" becomes "Orders", "_Jobs" goes and "_Orders" is added. Calling it again
// under the same name just adds the rows again.
void TfrKVNDataset::attach(engine::Report& report) {
    m_report = &report;
    if (m_registeredName != datasetName()) {
        if (!m_registeredName.isEmpty())
            report.removeDataset(m_registeredName);
        m_registeredName = datasetName();
    }
    report.addDataset(m_registeredName, m_rows);
}

void TfrKVNDataset::nameChanged() {
    if (m_report)
        attach(*m_report);
}

// Attaching comes first because open() refuses to run without a report. A failure is swallowed
// here, unlike in applyActive, so one unreachable source does not stop the layout from loading.
void TfrKVNDataset::finishLoading(engine::Report& report) {
    attach(report);
    if (!flag(QStringLiteral("Active")) || isOpen())
        return;
    try {
        open();
    } catch (const Exception&) {
        setStateProperty(QStringLiteral("Active"), false); // stays closed, as a layout that loads must
    }
}

void TfrKVNDataset::leavingReport(engine::Report& report) {
    if (!m_registeredName.isEmpty())
        report.removeDataset(m_registeredName);
    m_registeredName.clear();
    m_report = nullptr;
}

// A null context ends the preparation, and from then on a read no longer opens a closed data set.
void TfrKVNDataset::preparing(engine::Report& report, engine::RenderContext* context) {
    m_context = context;
    if (context)
        attach(report);
}

// The second test is not an else: a data set opened a moment ago also gets its followMaster call.
void TfrKVNDataset::beforeRead() {
    // While a report is prepared, a data set opens when the report first reads it.
    if (m_context && !isOpen())
        openForReport();
    if (isOpen())
        followMaster();
}

// Keeps an expression error an EExpressionError and turns the rest into EDatabaseError. For an
// object "Jobs", the message "Jobs has no database" passes unchanged, while "no such table"
// becomes "Jobs: no such table".
void TfrKVNDataset::openForReport() {
    // The report's error names the object once.
    const auto named = [this](const Exception& error) {
        return error.message().startsWith(name()) ? error.message()
                                                  : name() + QStringLiteral(": ") + error.message();
    };
    try {
        open();
    } catch (const engine::EExpressionError& error) {
        throw engine::EExpressionError(named(error));
    } catch (const Exception& error) {
        throw EDatabaseError(named(error));
    }
}

void TfrKVNDataset::open() {
    if (!m_report)
        throw EDatabaseError(QStringLiteral("%1 belongs to no layout").arg(name()));
    // Fetching comes before the rows are touched, so a failed fetch leaves the earlier rows in
    // place. The old filter is then dropped, since KvnRows keeps it and would apply it to the new
    // rows while opening.
    data::MemoryDataset fetched = fetch();
    m_rows->setFilter(std::nullopt);
    // The lambda captures the report and not this, because the rows store it and may outlive the
    // object.
    const engine::Report* report = m_report;
    m_rows->open(std::move(fetched), persistentFields(),
                 [report](const QString& dataObject) -> const KvnRows* {
                     const auto* source = findDataObject<TfrKVNDataset>(*report, dataObject);
                     return source ? source->rows().get() : nullptr;
                 });
    m_rows->setFilter(filter());
    setStateProperty(QStringLiteral("Active"), true);
}

void TfrKVNDataset::close() {
    m_rows->close();
    setStateProperty(QStringLiteral("Active"), false);
}

// Runs a full fetch into a local, whether open or closed, and never passes the rows to m_rows.
std::vector<data::FieldDef> TfrKVNDataset::availableFields() {
    const data::MemoryDataset fetched = fetch();
    std::vector<data::FieldDef> fields;
    for (int i = 0; i < fetched.fieldCount(); ++i)
        fields.push_back(fetched.fieldDef(i));
    return fields;
}

QStringList TfrKVNDataset::availableFieldNames() {
    QStringList names;
    for (const data::FieldDef& field : availableFields())
        names << field.name;
    return names;
}

std::vector<PersistentField> TfrKVNDataset::persistentFields() const {
    return parseFieldList(text(QStringLiteral("Fields")));
}

void TfrKVNDataset::setPersistentFields(const std::vector<PersistentField>& fields) {
    setProperty(QStringLiteral("Fields"), fieldListText(fields));
}

std::optional<RecordFilter> TfrKVNDataset::filter() const {
    const QString text = this->text(QStringLiteral("Filter"));
    if (text.trimmed().isEmpty())
        return std::nullopt; // a blank filter is kept but filters nothing
    return RecordFilter::parse(text);
}

// Changes a property without propertyChanged acting on it. Otherwise close() setting Active to
// false would lead through applyActive back into close(). The guard object lowers the flag even
// when setProperty throws.
void TfrKVNDataset::setStateProperty(const QString& name, const QVariant& value) {
    m_settingState = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_settingState};
    setProperty(name, value, true);
}

void TfrKVNDataset::propertyChanged(const QString& name) {
    if (m_settingState)
        return;
    if (name == u"Active") {
        if (m_report)
            applyActive();
    } else if (name == u"Database") {
        // The rows came from the previous database. Nothing reopens them here; that takes a new
        // Active or a read during preparation.
        if (isOpen())
            close();
    } else if (name == u"Filter") {
        if (isOpen())
            m_rows->setFilter(filter());
    } else if (name == u"Fields") {
        // Parsing first lets a bad list throw while the rows are still open. The reopening is
        // needed because the columns are built from the list in KvnRows::open.
        persistentFields(); // refuses a list that is no field list
        if (isOpen()) {
            close();
            open();
        }
    }
}

// Serves changes made by a user or script. The exception is caught by non-const reference because
// markShown() alters it, and the bare throw passes on that same object.
void TfrKVNDataset::applyActive() {
    if (!flag(QStringLiteral("Active"))) {
        close();
        return;
    }
    if (isOpen())
        return;
    try {
        open();
    } catch (Exception& error) {
        setStateProperty(QStringLiteral("Active"), false);
        interaction().showError(QStringLiteral("Error:\n") + error.message());
        error.markShown();
        throw;
    }
}

const SqlConnection& TfrKVNDataset::sqlConnection() const {
    const QString databaseName = text(QStringLiteral("Database"));
    auto* database = m_report ? findDataObject<TfrKVNDatabase>(*m_report, databaseName) : nullptr;
    if (!database)
        throw EDatabaseError(databaseName.trimmed().isEmpty()
                                 ? QStringLiteral("%1 has no database").arg(name())
                                 : QStringLiteral("%1: database %2 not found").arg(name(), databaseName));
    return database->connection();
}

TfrKVNDataset* TfrKVNDataset::findDataset(const QString& name) const {
    return m_report ? findDataObject<TfrKVNDataset>(*m_report, name) : nullptr;
}

// A missing data set, a closed one and an unknown field give a null value and no error. The
// recNo() call is there for its side effect and must precede the isOpen() test.
QVariant TfrKVNDataset::currentValue(const TfrKVNDataset* dataset, const QString& field) {
    if (!dataset)
        return {};
    dataset->rows()->recNo(); // lets a master that has not been read yet open for the report
    if (!dataset->isOpen())
        return {};
    const auto found = dataset->rows()->findField(field.trimmed());
    return found ? found->value() : QVariant();
}

FormAttributes TfrKVNDataset::formAttributes() const {
    FormAttributes attributes{{QStringLiteral("Database"), text(QStringLiteral("Database"))},
                              {QStringLiteral("Filter"), text(QStringLiteral("Filter"))}};
    for (auto& attribute : ownFormAttributes())
        attributes.push_back(std::move(attribute));
    return attributes;
}

} // namespace ordexa::dataobjects
