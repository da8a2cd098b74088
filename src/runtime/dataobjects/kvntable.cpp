/*
 * Fetches a whole table and, when a master is set, narrows the fetched rows to those that belong
 * to the master's current record. Table, master and key fields are kept as text properties and
 * read anew at each use; the one piece of state held besides them is the link last handed to the
 * rows. Following the master builds a fresh link, compares it with that one and passes it on only
 * if it differs. A change of the master properties drops both copies.
 */
#include "runtime/dataobjects/kvntable.h"

#include "runtime/dataobjects/sqlconnection.h"

namespace ordexa::dataobjects {

TfrKVNTable::TfrKVNTable() {
    defineProperty(QStringLiteral("IndexName"), QString());
    defineProperty(QStringLiteral("MasterFields"), QString(),
                   engine::withEditor(engine::PropertyType{}, QStringLiteral("MasterFields")));
    defineProperty(QStringLiteral("MasterSource"), QString(), dataObjectReference());
    defineProperty(QStringLiteral("TableName"), QString(),
                   engine::withEditor(engine::PropertyType{}, QStringLiteral("TableName")));
    defineStateProperties();
}

QStringList TfrKVNTable::tableNames() const {
    QStringList names;
    for (const auto& entry : sqlConnection().catalog())
        names << entry.name;
    return names;
}

QStringList TfrKVNTable::masterFields() const {
    QStringList fields = text(QStringLiteral("MasterFields")).split(u';', Qt::SkipEmptyParts);
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

// A table that names itself as its master counts as having none; it would otherwise have to read
// its own rows in order to filter them.
TfrKVNDataset* TfrKVNTable::masterDataset() const {
    TfrKVNDataset* master = findDataset(text(QStringLiteral("MasterSource")));
    return master == this ? nullptr : master;
}

data::MemoryDataset TfrKVNTable::fetch() {
    const QString table = text(QStringLiteral("TableName")).trimmed();
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1 has no table name").arg(name()));
    const SqlConnection& connection = sqlConnection();
    return connection.select(QStringLiteral("SELECT * FROM ") + connection.quotedTableName(table));
}

void TfrKVNTable::followMaster() {
    const QStringList fields = masterFields();
    const TfrKVNDataset* master = masterDataset();
    if (fields.isEmpty() || !master)
        return;
    const QStringList detailFields = rows()->fieldNames();
    std::vector<std::pair<QString, QVariant>> link;
    // Pairs go by position, not by name: master fields "Id;Year" and a detail starting with
    // OrderId and Period give OrderId = Id's value and Period = Year's value. A master field
    // beyond the detail's last field keeps its own name.
    for (qsizetype i = 0; i < fields.size(); ++i)
        link.emplace_back(detailFields.value(i, fields[i]), currentValue(master, fields[i]));
    // Validity is compared on its own, so that a key going from null to a value counts as a change
    // whatever sameValue makes of the two.
    if (link.size() == m_link.size() &&
        std::equal(link.begin(), link.end(), m_link.begin(), [](const auto& a, const auto& b) {
            return a.first == b.first && a.second.isValid() == b.second.isValid() &&
                   sameValue(a.second, b.second);
        }))
        return;
    m_link = link;
    rows()->setLink(std::move(link));
}

void TfrKVNTable::propertyChanged(const QString& name) {
    if (name == u"MasterSource" || name == u"MasterFields") {
        // Both copies are emptied together; a stale m_link would let followMaster take the link
        // for unchanged and leave the rows unlinked.
        m_link.clear();
        rows()->setLink({});
    }
    TfrKVNDataset::propertyChanged(name);
}

FormAttributes TfrKVNTable::ownFormAttributes() const {
    FormAttributes attributes{{QStringLiteral("IndexName"), text(QStringLiteral("IndexName"))},
                              {QStringLiteral("TableName"), text(QStringLiteral("TableName"))}};
    const QString master = text(QStringLiteral("MasterSource"));
    if (!master.isEmpty()) {
        attributes.emplace_back(QStringLiteral("Master"), QStringLiteral("db") + master);
        attributes.emplace_back(QStringLiteral("MasterFields"), text(QStringLiteral("MasterFields")));
    }
    return attributes;
}

} // namespace ordexa::dataobjects
