#pragma once

#include "mail/mailserver.h"

#include <QByteArray>
#include <QStringList>

namespace ordexa::mail {

// Hands a composed message to the server over SMTP, with STARTTLS whenever the server offers
// it. Returns only when the server has accepted the message for every recipient; otherwise
// raises an error naming the server and what went wrong (connection, a refused sender or
// recipient, a refused message).
void sendMessage(const MailServer& server, const QString& sender, const QStringList& recipients,
                 const QByteArray& message);

} // namespace ordexa::mail
