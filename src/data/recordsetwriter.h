#pragma once

#include "data/dataset.h"

#include <QByteArray>
#include <QString>

namespace ordexa::data {

// A data set's fields and all its rows as a persisted-recordset XML document (UTF-8). Field names
// that are no valid XML names are stored under a stand-in name with the real one beside it. The
// data set's current record is kept.
QByteArray writeRecordset(Dataset& dataset);
// Replaces the file at once (EFCreateError when it cannot be written).
void saveRecordsetFile(const QString& fileName, Dataset& dataset);

} // namespace ordexa::data
