#pragma once

#include "engine/model/reportobject.h"
#include "runtime/dataobjects/formattributes.h"
#include "runtime/dataobjects/sqlconnection.h"

namespace ordexa::dataobjects {

// A layout's database connection. "DatabaseName" holds the connection string (see
// docs/data-objects.md); "Connected" connects or disconnects, a failure leaving it unconnected.
class TfrKVNDatabase : public engine::ReportObject, public FormExportable {
public:
    TfrKVNDatabase();
    QString className() const override { return QStringLiteral("TfrKVNDatabase"); }
    engine::PreparedContent prepare(engine::RenderContext& context) const override;
    // A connection made while the report was built stays for the next build.
    bool keepsBuildChanges(const QString& property) const override { return property == u"Connected"; }

    QString connectionString() const { return text(QStringLiteral("DatabaseName")); }
    bool isConnected() const { return m_connection.isOpen(); }
    // Connects first when needed: EDatabaseError, without the password, when that fails.
    const SqlConnection& connection();

    FormAttributes formAttributes() const override;

protected:
    void propertyChanged(const QString& name) override;

private:
    void setConnectedFlag(bool connected);

    SqlConnection m_connection;
    bool m_settingFlag = false;
};

} // namespace ordexa::dataobjects
