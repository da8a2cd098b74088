/*
 * Edits a connection string as separate fields for one of three kinds of connection. A given
 * string is split into the fields of the kind its driver belongs to, and the string is put
 * together again from the fields of the kind now selected. Switching the kind swaps the visible
 * rows, and the test opens a temporary connection with the string as it stands in the fields.
 */
#include "design/dataobjectdialogs/connectionstringdialog.h"

#include "runtime/dataobjects/connectionstring.h"
#include "runtime/dataobjects/sqlconnection.h"
#include "support/exceptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ordexa::dataobjects {

namespace {
constexpr int kOutcomeColumns = 80;
}

ConnectionStringDialog::ConnectionStringDialog(const QString& connectionString, QWidget* parent)
    : QDialog(parent), m_kind(new QComboBox(this)), m_file(new QLineEdit(this)), m_host(new QLineEdit(this)),
      m_port(new QLineEdit(this)), m_database(new QLineEdit(this)), m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this)), m_odbc(new QLineEdit(this)), m_outcome(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Connection"));
    // The order must match the Kind enum, because the combo box's index is compared with its
    // values throughout.
    m_kind->addItems(
        {QStringLiteral("SQLite file"), QStringLiteral("PostgreSQL server"), QStringLiteral("ODBC")});
    m_password->setEchoMode(QLineEdit::Password);
    // The object names are the keys field() searches by, so renaming one breaks its callers
    // without a compile error.
    m_file->setObjectName(QStringLiteral("Data Source"));
    m_host->setObjectName(QStringLiteral("Host"));
    m_port->setObjectName(QStringLiteral("Port"));
    m_database->setObjectName(QStringLiteral("Database"));
    m_user->setObjectName(QStringLiteral("User ID"));
    m_password->setObjectName(QStringLiteral("Password"));
    m_odbc->setObjectName(QStringLiteral("ODBC"));
    // A driver's message can run to thousands of characters (a path, the statement): it wraps
    // within a reading width, and the dialog takes the height it needs, so it and its buttons
    // stay on the screen.
    m_outcome->setWordWrap(true);
    // With an average character 7 pixels wide this allows 80 * 7 = 560 pixels before the text
    // wraps.
    m_outcome->setMaximumWidth(m_outcome->fontMetrics().averageCharWidth() * kOutcomeColumns);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* test = new QPushButton(QStringLiteral("&Test connection"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    // Ties the dialog to its size hint, so it shrinks and grows as rows are hidden or the outcome
    // text wraps; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addRow(QStringLiteral("&Kind:"), m_kind);
    layout->addRow(QStringLiteral("&File:"), m_file);
    layout->addRow(QStringLiteral("&Host:"), m_host);
    layout->addRow(QStringLiteral("&Port:"), m_port);
    layout->addRow(QStringLiteral("&Database:"), m_database);
    layout->addRow(QStringLiteral("&User:"), m_user);
    layout->addRow(QStringLiteral("Pass&word:"), m_password);
    layout->addRow(QStringLiteral("&ODBC:"), m_odbc);
    layout->addRow(test, m_outcome);
    layout->addRow(buttons);
    // Connected after the rows exist, since showKind() works on the form layout. Filling the combo
    // box above already selected its first item without calling it.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    connect(test, &QPushButton::clicked, this, &ConnectionStringDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setConnectionString(connectionString);
}

// Null when no line edit has that name.
QLineEdit* ConnectionStringDialog::field(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

// Fills the fields of the recognised kind and leaves those of the other kinds as they were.
void ConnectionStringDialog::setConnectionString(const QString& text) {
    const ConnectionString parts(text);
    const SqlConnectionSettings settings = sqlConnectionSettings(text);
    if (settings.driver == u"QSQLITE") {
        m_kind->setCurrentIndex(Sqlite);
        m_file->setText(settings.databaseName);
    } else if (settings.driver == u"QPSQL") {
        m_kind->setCurrentIndex(PostgreSql);
        m_host->setText(settings.host);
        // A port of 0 or less shows as an empty field rather than as a number.
        m_port->setText(settings.port > 0 ? QString::number(settings.port) : QString());
        m_database->setText(settings.databaseName);
        m_user->setText(settings.user);
        m_password->setText(settings.password);
    } else {
        // Any driver other than the two above lands here, with the whole string kept verbatim so
        // that connectionString() gives it back unchanged.
        m_kind->setCurrentIndex(Odbc);
        m_odbc->setText(text);
    }
    // Needed although the combo box's signal calls it too: the signal is not sent when the index
    // stays the same, as for an SQLite string in a new dialog, where index 0 is already selected.
    showKind();
}

QString ConnectionStringDialog::connectionString() const {
    switch (m_kind->currentIndex()) {
    case Sqlite:
        return QStringLiteral("Provider=SQLite;Data Source=") + m_file->text();
    case PostgreSql: {
        // One arg() call with all four values replaces the markers in a single pass, so a "%2"
        // typed into the host field is not taken for a marker.
        QString text = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4")
                           .arg(m_host->text(), m_port->text(), m_database->text(), m_user->text());
        // Without a password here the server's own means apply (a password file, trust).
        if (!m_password->text().isEmpty())
            text += QStringLiteral(";Password={%1}").arg(m_password->text());
        return text;
    }
    default:
        return m_odbc->text();
    }
}

// The rows are hidden, not emptied, so text typed for one kind is still there when the user
// switches back. The last outcome is cleared because it belonged to the previous choice.
void ConnectionStringDialog::showKind() {
    const int kind = m_kind->currentIndex();
    auto* layout = static_cast<QFormLayout*>(this->layout());
    layout->setRowVisible(m_file, kind == Sqlite);
    for (QLineEdit* edit : {m_host, m_port, m_database, m_user, m_password})
        layout->setRowVisible(edit, kind == PostgreSql);
    layout->setRowVisible(m_odbc, kind == Odbc);
    m_outcome->clear();
}

void ConnectionStringDialog::testConnection() {
    // Declared outside the try block, so the wait scope covers the opening of the connection and
    // its destruction as well.
    const SqlWaitScope waiting(m_waiter);
    try {
        // Local to the attempt: nothing of the connection outlives the test, whether it succeeds
        // or throws.
        SqlConnection connection;
        connection.open(connectionString());
        m_outcome->setText(QStringLiteral("Connected"));
    } catch (const Exception& error) {
        m_outcome->setText(error.message());
    }
}

} // namespace ordexa::dataobjects
