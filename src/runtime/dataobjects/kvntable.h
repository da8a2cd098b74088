#pragma once

#include "runtime/dataobjects/kvndataset.h"

namespace ordexa::dataobjects {

// A table of the layout's database. With a master ("MasterSource", a data object's name) it
// shows only the rows that belong to the master's current record: the n-th of the
// "MasterFields" (";" between names) equals the n-th field of this table.
class TfrKVNTable : public TfrKVNDataset {
public:
    TfrKVNTable();
    QString className() const override { return QStringLiteral("TfrKVNTable"); }

    // The tables and views of the database, for the "TableName" choice.
    QStringList tableNames() const;
    QStringList masterFields() const;
    // The data object "MasterSource" names, nullptr when none.
    TfrKVNDataset* masterDataset() const;

protected:
    data::MemoryDataset fetch() override;
    void followMaster() override;
    FormAttributes ownFormAttributes() const override;
    void propertyChanged(const QString& name) override;

private:
    std::vector<std::pair<QString, QVariant>> m_link; // what the rows follow now
};

} // namespace ordexa::dataobjects
