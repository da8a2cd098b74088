#pragma once

#include <QString>

namespace ordexa::mail {

// The SMTP server of the setting "Mail|Host".
struct MailServer {
    QString host; // a host name, an IPv4 address or an IPv6 address without brackets
    int port = 25;

    QString displayText() const; // host:port, as messages name the server
    QString url() const;         // smtp://host:port/
};

// Labels of letters, digits and hyphens separated by dots (an IPv4 address is one too).
bool isHostName(QStringView text);

// Reads "host", "host:port", "[IPv6]" or "[IPv6]:port". Anything else, credentials or a path
// included, is refused without repeating the text: a setting that holds a password must not
// end up in the log.
MailServer parseMailServer(const QString& text);

} // namespace ordexa::mail
