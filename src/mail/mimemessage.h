#pragma once

#include "mail/mailbox.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace ordexa::mail {

// A mail that carries one PDF.
struct PdfMail {
    Mailbox from;
    Mailbox to;
    std::optional<Mailbox> cc;
    QString subject;
    QString fileName; // as the attachment is named, without folder
    QByteArray pdf;
    // Makes the Message-ID: the same for every message of one job, so that a mail sent again
    // after an interruption is known as the same message. Empty: a new one.
    QString jobToken;
};

// The whole message as it goes to the server, lines ended by CR LF: headers with Date and
// Message-ID, then multipart/mixed with a short text and the PDF in base64.
QByteArray composeMessage(const PdfMail& mail, const QDateTime& now);

// The Date header's value, e.g. "Tue, 04 Mar 2025 10:11:12 +0100".
QByteArray rfc5322Date(const QDateTime& time);

} // namespace ordexa::mail
