#pragma once

#include "data/dataset.h"
#include "runtime/dataobjects/fieldlist.h"
#include "runtime/dataobjects/recordfilter.h"

#include <functional>
#include <optional>

namespace ordexa::dataobjects {

class KvnRows;
using LookupSource = std::function<const KvnRows*(const QString& dataObjectName)>;

// The rows of a data object as the report's bands and expressions see them: what the object
// fetched, seen through its persistent fields, its filter and its link to a master.
class KvnRows : public data::Dataset {
public:
    // Called before every read, so that a detail can follow its master's current record.
    std::function<void()> beforeRead;
    // Whether beforeRead has work once the rows are open. Rows that follow nothing skip the call
    // then: a report reads them for every field of every record.
    bool followsWhileOpen = true;

    // EDatabaseError for a persistent field the rows do not have, or a filter naming an unknown field.
    void open(data::MemoryDataset rows, std::vector<PersistentField> fields, LookupSource lookupSource);
    void close();
    bool isOpen() const { return m_open; }
    // nullopt switches filtering off.
    void setFilter(std::optional<RecordFilter> filter);
    // Only rows whose named fields hold these values show; an empty link shows all.
    void setLink(std::vector<std::pair<QString, QVariant>> link);

    // The shown rows' value of `resultField` in the first row whose `keyFields` hold `keys`.
    std::optional<QVariant> lookup(const QStringList& keyFields, const std::vector<QVariant>& keys,
                                   const QString& resultField) const;
    QStringList fieldNames() const;

    int fieldCount() const override;
    const data::FieldDef& fieldDef(int index) const override;
    QVariant value(int index) const override;
    std::optional<QVariant> valueIfNamed(int index, const QString& name) const override;
    int recordCount() const override;
    int recNo() const override;
    void moveTo(int recNo) override;
    // Back to the first row without fetching or following a master: the next read does that.
    void rewind() override;

private:
    struct Column {
        data::FieldDef def;
        int baseIndex = -1; // -1: a lookup field
        PersistentField lookup;
        mutable bool lookingUp = false;
    };

    // Inline: the builder reads a field of open rows that follow nothing many times per record.
    void sync() const {
        if (beforeRead && !m_syncing && (!m_open || followsWhileOpen))
            callBeforeRead();
    }
    void callBeforeRead() const;
    void select();
    int columnIndex(const QString& name) const;
    // Inline up to the fetched rows' value, which nearly every column reads: the builder reads a
    // field of every record many times.
    QVariant cell(int row, int column) const {
        const Column& source = m_columns[size_t(column)];
        return source.baseIndex >= 0 ? m_base.valueAt(row, source.baseIndex) : lookedUpCell(row, source);
    }
    QVariant lookedUpCell(int row, const Column& source) const;
    QVariant currentCell(int column) const { // without sync()
        if (m_recNo < 0 || m_recNo >= int(m_visible.size()))
            return {};
        return cell(m_visible[size_t(m_recNo)], column);
    }
    QVariant cell(int row, const QString& fieldName) const;

    bool m_open = false;
    data::MemoryDataset m_base;
    std::vector<Column> m_columns;
    LookupSource m_lookupSource;
    std::optional<RecordFilter> m_filter;
    std::vector<std::pair<QString, QVariant>> m_link;
    std::vector<int> m_visible; // rows of m_base that show
    int m_recNo = 0;
    mutable bool m_syncing = false;
};

// Values compared the way a link or a lookup key compares them: numbers by value, the rest as text.
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace ordexa::dataobjects
