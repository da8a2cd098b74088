#pragma once

#include <QString>

// The namespaces of the persisted-recordset XML format, shared by its reader and writer.
namespace ordexa::data::recordset {

inline const QString schemaNamespace = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
inline const QString datatypeNamespace = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
inline const QString rowsetNamespace = QStringLiteral("urn:schemas-microsoft-com:rowset");
inline const QString rowNamespace = QStringLiteral("#RowsetSchema");

} // namespace ordexa::data::recordset
