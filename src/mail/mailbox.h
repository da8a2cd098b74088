#pragma once

#include <QString>

namespace ordexa::mail {

// One party of a mail: an address with an optional display name.
struct Mailbox {
    QString displayName; // empty for a bare address
    QString address;

    QString domain() const { return address.mid(address.lastIndexOf(u'@') + 1); }
};

// True for an ASCII address local@domain whose local part is a dot-atom and whose domain is a
// host name: nothing that could end a header or an SMTP command.
bool isMailAddress(const QString& text);

// Reads "\"Display name\" <address>" (blanks between the two allowed) or a bare address.
// `what` names the value in the error raised for anything else.
Mailbox parseMailbox(const QString& text, const QString& what);

} // namespace ordexa::mail
