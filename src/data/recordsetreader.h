#pragma once

#include "data/dataset.h"

#include <QByteArray>
#include <QString>

namespace ordexa::data {

// Reads a recordset persisted as XML (the KVX job format): every field the schema declares, in
// the order of their numbers, and every row, positioned on the first. A field a row leaves out is
// null. Throws EDatabaseError saying what is wrong and where for contents that are no such
// recordset.
MemoryDataset readRecordset(const QByteArray& bytes);
// As above; EFOpenError when the file cannot be opened, and the file's name in every message.
MemoryDataset readRecordsetFile(const QString& fileName);

} // namespace ordexa::data
