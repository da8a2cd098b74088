/*
 * Keeps one SQL connection in step with the "DatabaseName" and "Connected" properties. The
 * connection opens on demand, through connection() or by setting Connected, and a new DatabaseName
 * closes it, so the next use connects with the new text.
 */
#include "runtime/dataobjects/kvndatabase.h"

#include "support/exceptions.h"

namespace ordexa::dataobjects {

TfrKVNDatabase::TfrKVNDatabase() {
    defineProperty(QStringLiteral("DatabaseName"), QString(),
                   engine::withEditor(engine::PropertyType{}, QStringLiteral("ConnectionString")));
    defineProperty(QStringLiteral("Connected"), false);
}

engine::PreparedContent TfrKVNDatabase::prepare(engine::RenderContext& context) const {
    (void)context;
    return {}; // lives on a dialog page; nothing to print
}

const SqlConnection& TfrKVNDatabase::connection() {
    if (!m_connection.isOpen()) {
        // If open throws, the next line is skipped and Connected is not set to true.
        m_connection.open(connectionString());
        setConnectedFlag(true);
    }
    return m_connection;
}

void TfrKVNDatabase::setConnectedFlag(bool connected) {
    // Marks the write as internal, so propertyChanged returns at once and neither closes nor
    // reopens the connection.
    m_settingFlag = true;
    setProperty(QStringLiteral("Connected"), connected);
    m_settingFlag = false;
}

void TfrKVNDatabase::propertyChanged(const QString& name) {
    if (m_settingFlag)
        return;
    if (name == u"DatabaseName") {
        m_connection.close();
        setConnectedFlag(false);
    } else if (name == u"Connected") {
        if (!flag(name)) {
            m_connection.close();
            return;
        }
        try {
            connection();
        } catch (const Exception&) {
            setConnectedFlag(false); // a failing connect leaves the object unconnected, quietly
        }
    }
}

FormAttributes TfrKVNDatabase::formAttributes() const {
    FormAttributes attributes{{QStringLiteral("DatabaseName"), connectionString()},
                              {QStringLiteral("LoginPrompt"), QStringLiteral("False")}};
    // Taken from the real state of the connection, not from the Connected property.
    if (isConnected())
        attributes.emplace_back(QStringLiteral("Connected"), QStringLiteral("True"));
    return attributes;
}

} // namespace ordexa::dataobjects
