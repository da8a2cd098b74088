/*
 * Presents fetched base rows as a data set with its own columns, a filter and a link. The columns
 * map to base fields or to lookups in other data sets, and select() lists the base rows that pass.
 * The position m_recNo counts within that list, not within the base rows. Reads call sync() first,
 * which can reach the owner's hook and so open the data or replace the rows; anything taken from
 * the rows before a sync may be outdated after it.
 */
#include "runtime/dataobjects/kvnrows.h"

#include "support/exceptions.h"

namespace ordexa::dataobjects {

namespace {

// Booleans are not counted as numbers, so sameValue compares them as text.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Data objects lean on each other: a detail on its master's current record, a lookup field on
// another object's rows. A layout can chain them without end, or in a circle; past this depth
// that is an error rather than a stack overflow.
constexpr int maxChainDepth = 64;
// Counted per thread, since each thread has its own stack to protect.
thread_local int chainDepth = 0;

// Hook calls and lookups share this count: 64 nested steps pass and the 65th throws. The throw
// comes before the increment because a constructor that throws gets no destructor call to undo it.
// A copy would count down twice, so copying is deleted.
class ChainStep {
public:
    ChainStep() {
        if (chainDepth >= maxChainDepth)
            throw EDatabaseError(QStringLiteral("Data objects lean on each other more than %1 deep "
                                                "(masters, data sources and lookup fields)")
                                     .arg(maxChainDepth));
        ++chainDepth;
    }
    ~ChainStep() { --chainDepth; }
    ChainStep(const ChainStep&) = delete;
    ChainStep& operator=(const ChainStep&) = delete;
};

// Marks a lookup field while its value is being looked up; a lookup that needs its own value
// on the way (its key fields lead back to it) is refused, naming the field.
class LookupInProgress {
public:
    // Throwing before the flag is touched leaves it set for the outer lookup, which clears it when
    // it ends.
    LookupInProgress(bool& flag, const QString& field) : m_flag(flag) {
        if (m_flag)
            throw EDatabaseError(
                QStringLiteral("Lookup field '%1' needs its own value: its key fields lead back to it")
                    .arg(field));
        m_flag = true;
    }
    ~LookupInProgress() { m_flag = false; }
    LookupInProgress(const LookupInProgress&) = delete;
    LookupInProgress& operator=(const LookupInProgress&) = delete;

private:
    bool& m_flag;
};

} // namespace

bool sameValue(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// Without a field list, each base field becomes a column. With one, a plain field must exist in
// the base rows, while a lookup field keeps base index -1. The columns are built in a local, so an
// unknown field throws before the present rows change.
void KvnRows::open(data::MemoryDataset rows, std::vector<PersistentField> fields, LookupSource lookupSource) {
    std::vector<Column> columns;
    if (fields.empty()) {
        for (int i = 0; i < rows.fieldCount(); ++i)
            columns.push_back({rows.fieldDef(i), i, {}});
    }
    for (PersistentField& field : fields) {
        Column column{{field.name, field.type, field.size, true}, -1, field};
        if (!field.lookup) {
            column.baseIndex = rows.findFieldIndex(field.name);
            if (column.baseIndex < 0)
                throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field.name));
        }
        columns.push_back(std::move(column));
    }
    m_base = std::move(rows);
    m_columns = std::move(columns);
    m_lookupSource = std::move(lookupSource);
    m_open = true;
    try {
        // Filter and link values are read here and may throw; closing then avoids an open data set
        // with a half-built row list.
        select();
    } catch (...) {
        close();
        throw;
    }
}

// The filter, link and lookup source survive a close and apply again to the next rows opened.
void KvnRows::close() {
    m_open = false;
    m_base = {};
    m_columns.clear();
    m_visible.clear();
    m_recNo = 0;
}

void KvnRows::setFilter(std::optional<RecordFilter> filter) {
    m_filter = std::move(filter);
    select();
}

void KvnRows::setLink(std::vector<std::pair<QString, QVariant>> link) {
    m_link = std::move(link);
    select();
}

// If base rows 1 and 3 of four pass, m_visible is {1, 3} and position 0 means base row 1. The
// position returns to the start because the old one has no meaning in the new list. After a link
// mismatch no further cells are read, which spares needless lookups.
void KvnRows::select() {
    m_visible.clear();
    m_recNo = 0;
    if (m_open) {
        const int rows = m_base.recordCount();
        for (int row = 0; row < rows; ++row) {
            bool shows = true;
            for (const auto& [field, value] : m_link)
                shows = shows && sameValue(cell(row, field), value);
            if (shows && m_filter)
                shows = m_filter->matches([&](const QString& field) { return cell(row, field); });
            if (shows)
                m_visible.push_back(row);
        }
    }
}

int KvnRows::columnIndex(const QString& name) const {
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Takes a base row number, not a position. Falling back to the base fields lets filters, links and
// keys use a field that is not among the columns.
QVariant KvnRows::cell(int row, const QString& fieldName) const {
    const int column = columnIndex(fieldName);
    if (column >= 0)
        return cell(row, column);
    const int base = m_base.findFieldIndex(fieldName);
    if (base < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(fieldName));
    return m_base.valueAt(row, base);
}

QVariant KvnRows::lookedUpCell(int row, const Column& source) const {
    const KvnRows* other = m_lookupSource ? m_lookupSource(source.lookup.lookupDataset) : nullptr;
    if (!other || other == this)
        return {};
    // Both guards must stand before the keys are read, since a key field may itself be a lookup.
    // Keys pair up by place: "A;B" against "C;D" compares A with C and B with D.
    const LookupInProgress inProgress(source.lookingUp, source.def.name);
    const ChainStep step;
    const QStringList keyFields = source.lookup.keyFields.split(u';', Qt::SkipEmptyParts);
    std::vector<QVariant> keys;
    for (const QString& key : keyFields)
        keys.push_back(cell(row, key.trimmed()));
    return other
        ->lookup(source.lookup.lookupKeyFields.split(u';', Qt::SkipEmptyParts), keys,
                 source.lookup.resultField)
        .value_or(QVariant());
}

// Searches the visible rows, so this data set's own filter and link limit what can be found, and
// the first match wins. Two empty key lists match the first visible row. The current position does
// not move.
std::optional<QVariant> KvnRows::lookup(const QStringList& keyFields, const std::vector<QVariant>& keys,
                                        const QString& resultField) const {
    sync();
    if (!m_open || size_t(keyFields.size()) != keys.size())
        return std::nullopt;
    for (int row : m_visible) {
        bool match = true;
        for (size_t i = 0; i < keys.size() && match; ++i)
            match = sameValue(cell(row, keyFields[qsizetype(i)].trimmed()), keys[i]);
        if (match)
            return cell(row, resultField);
    }
    return std::nullopt;
}

// Does not sync, so asking for the names never opens the data set; while it is closed the list is
// empty.
QStringList KvnRows::fieldNames() const {
    QStringList names;
    for (const Column& column : m_columns)
        names << column.def.name;
    return names;
}

void KvnRows::callBeforeRead() const {
    // Taken before the flag is raised, so a refusal at the depth limit leaves m_syncing down.
    const ChainStep step;
    m_syncing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_syncing};
    beforeRead();
}

int KvnRows::fieldCount() const {
    sync();
    return int(m_columns.size());
}

// A negative index becomes a huge size_t, so at() throws for it as well. The reference lasts until
// the columns are rebuilt or closed.
const data::FieldDef& KvnRows::fieldDef(int index) const {
    sync();
    return m_columns.at(size_t(index)).def;
}

QVariant KvnRows::value(int index) const {
    sync();
    return currentCell(index);
}

std::optional<QVariant> KvnRows::valueIfNamed(int index, const QString& name) const {
    // One sync for the three reads: the rows stay as they are between them.
    sync();
    if (index < 0 || size_t(index) >= m_columns.size())
        return std::nullopt;
    // The name kept with a place is mostly the column's own, one shared string.
    const QString& own = m_columns[size_t(index)].def.name;
    // Same buffer and length means the same text, which saves comparing characters. Case counts
    // here, unlike in columnIndex: "custno" does not match a column "CustNo".
    const bool shared = own.constData() == name.constData() && own.size() == name.size();
    if (!shared && own != name)
        return std::nullopt;
    return currentCell(index);
}

int KvnRows::recordCount() const {
    sync();
    return int(m_visible.size());
}

int KvnRows::recNo() const {
    sync();
    return m_recNo;
}

// Syncs before clamping, because that may change the number of rows. With three visible rows, -1
// becomes 0 and 10 becomes 3, one past the last row.
void KvnRows::moveTo(int recNo) {
    sync();
    m_recNo = std::clamp(recNo, 0, int(m_visible.size()));
}

void KvnRows::rewind() {
    if (!m_open || m_recNo == 0)
        return; // a closed data object opens at its first row when it is read
    m_recNo = 0;
}

} // namespace ordexa::dataobjects
