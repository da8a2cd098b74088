#pragma once

#include "runtime/dataobjects/kvndataset.h"

namespace ordexa::dataobjects {

// The rows of a persisted-recordset file (the same kind of file as a KVX job). "TableName" is the
// file's path; without one the object reads the file that the layout variable "DataSource"
// names, which is how a layout reads the rows of the job it prints.
class TfrKVNFile : public TfrKVNDataset {
public:
    TfrKVNFile();
    QString className() const override { return QStringLiteral("TfrKVNFile"); }

    // The file the object reads now (empty when neither the path nor "DataSource" gives one).
    QString filePath() const;
    void preparing(engine::Report& report, engine::RenderContext* context) override;

protected:
    data::MemoryDataset fetch() override;
    FormAttributes ownFormAttributes() const override;

private:
    QString m_fetchedPath; // the file whose rows it read last
};

} // namespace ordexa::dataobjects
