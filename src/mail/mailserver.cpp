/*
 * Splits a mail server setting into host and port, and writes the pair back as display text or as
 * an SMTP URL. parseMailServer takes a leading [ as the sign of an IPv6 address, whose own colons
 * would otherwise be read as the port separator; other text is cut at its first colon. The host is
 * checked before the port.
 */
#include "mail/mailserver.h"

#include "support/exceptions.h"

#include <QList>
#include <optional>

namespace ordexa::mail {

namespace {

bool isHostLabel(QStringView label) {
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (const QChar c : label)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'))
            return false;
    return true;
}

// Looks at the characters only. Requiring a colon keeps a host name or an IPv4 address out of the
// brackets.
bool isIpv6Address(QStringView text) {
    if (!text.contains(u':'))
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
              c == u'.'))
            return false;
    return true;
}

[[noreturn]] void refuse() {
    throw Exception(
        QStringLiteral("Mail|Host is geen geldige mailserver (gebruik \"host\" of \"host:poort\")"));
}

int portNumber(QStringView text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    // toInt accepts a leading plus, so +25 would pass the range test without the sign check.
    if (!ok || port < 1 || port > 65535 || text.startsWith(u'+') || text.startsWith(u'-'))
        refuse();
    return port;
}

} // namespace

QString MailServer::displayText() const {
    // A checked host holds a colon only when it is IPv6, so ::1 with port 25 becomes [::1]:25.
    return (host.contains(u':') ? u'[' + host + u']' : host) + u':' + QString::number(port);
}

QString MailServer::url() const {
    return QStringLiteral("smtp://") + displayText() + u'/';
}

bool isHostName(QStringView text) {
    if (text.isEmpty() || text.size() > 253)
        return false;
    // split keeps empty parts, so a..b or a trailing dot yields an empty label and is refused.
    for (const QStringView label : text.split(u'.'))
        if (!isHostLabel(label))
            return false;
    return true;
}

MailServer parseMailServer(const QString& text) {
    const QString trimmed = text.trimmed();
    MailServer server;
    // Stays unset when the text has no port, which leaves the default 25. A bare "host:" does set
    // it, to an empty text that portNumber refuses.
    std::optional<QStringView> port;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            refuse();
        server.host = trimmed.sliced(1, close - 1);
        if (!isIpv6Address(server.host))
            refuse();
        const QStringView rest = QStringView(trimmed).sliced(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            refuse();
        if (!rest.isEmpty())
            port = rest.sliced(1);
    } else {
        const qsizetype colon = trimmed.indexOf(u':');
        server.host = colon < 0 ? trimmed : trimmed.first(colon);
        if (!isHostName(server.host))
            refuse();
        if (colon >= 0)
            port = QStringView(trimmed).sliced(colon + 1);
    }
    if (port)
        server.port = portNumber(*port);
    return server;
}

} // namespace ordexa::mail
