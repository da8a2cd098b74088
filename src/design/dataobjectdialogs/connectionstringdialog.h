#pragma once

#include "design/dataobjectdialogs/windowsqlwaiter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ordexa::dataobjects {

// Builds a connection string: an SQLite file, a PostgreSQL server, or an ODBC connection string
// (a DSN keeps the credentials out of the layout). The password field never shows its text, and
// a failed test shows the error without it.
class ConnectionStringDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { Sqlite, PostgreSql, Odbc };

    explicit ConnectionStringDialog(const QString& connectionString, QWidget* parent = nullptr);

    QString connectionString() const;
    void setConnectionString(const QString& text);
    // Connects once and shows the outcome in the dialog; the dialog's events go on meanwhile,
    // with a busy box that offers Cancel.
    void testConnection();

    QComboBox* kind() const { return m_kind; }
    QLineEdit* field(const QString& name) const;
    QLabel* outcome() const { return m_outcome; }

private:
    void showKind();

    QComboBox* m_kind;
    QLineEdit* m_file;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_odbc;
    QLabel* m_outcome;
    WindowSqlWaiter m_waiter{this};
};

} // namespace ordexa::dataobjects
