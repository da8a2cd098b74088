#pragma once

#include "config/setupvalues.h"
#include "mail/mailserver.h"

#include <QByteArray>
#include <QStringList>

#include <QString>

namespace ordexa::mail {

// A mail of the PDF to the recipient with the server, sender and copy address of the settings,
// checked and composed: what is left is to hand it to the server.
struct OutgoingMail {
    MailServer server;
    QString sender;
    QStringList recipients;
    QByteArray message;

    // Raises an error naming the server and what went wrong unless the server took the message.
    void send() const;
};

// Everything is checked before the server is contacted; any failure raises an error whose
// message says what was wrong. The PDF is only read. A job's token makes the Message-ID.
OutgoingMail composePdfMail(const QString& pdfPath, const QString& recipient, const QString& subject,
                            const SetupValues& settings, const QString& jobToken = {});

} // namespace ordexa::mail
