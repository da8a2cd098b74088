/*
 * Turns text into a Mailbox and decides which addresses are acceptable. parseMailbox splits a
 * closing angle-bracket address from an optional quoted name, and both forms then pass through
 * isMailAddress, so a returned address has been checked. isMailAddress tests the part before the
 * last @ itself and leaves the part after it to isHostName. Refusals in this code end in refuse,
 * which throws.
 */
#include "mail/mailbox.h"

#include "mail/headerencoding.h"
#include "mail/mailserver.h"
#include "support/exceptions.h"

namespace ordexa::mail {

namespace {

bool isAtomChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

bool isDotAtom(QStringView text) {
    if (text.isEmpty() || text.startsWith(u'.') || text.endsWith(u'.') || text.contains(u".."))
        return false;
    for (const QChar c : text)
        if (c != u'.' && !isAtomChar(c))
            return false;
    return true;
}

[[noreturn]] void refuse(const QString& what, const QString& text) {
    throw Exception(what + QStringLiteral(" is geen geldig e-mailadres: ") + text);
}

// The text between the double quotes, with its backslash escapes undone.
QString unquoted(QStringView quoted, const QString& what, const QString& text) {
    if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
        refuse(what, text);
    QString name;
    const QStringView inner = quoted.sliced(1, quoted.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"')
            refuse(what, text);
        // Steps past the backslash to the character it protects, so a\"b becomes a"b; a backslash
        // at the very end protects nothing and is refused.
        if (inner[i] == u'\\' && ++i == inner.size())
            refuse(what, text);
        name += inner[i];
    }
    return name;
}

} // namespace

bool isMailAddress(const QString& text) {
    const qsizetype at = text.lastIndexOf(u'@');
    // The index of the @ is also the length of the local part. A missing @ gives -1 and fails
    // here, before first(at) could be called with it.
    if (at < 1 || at > 64 || text.size() > 254)
        return false;
    return isDotAtom(QStringView(text).first(at)) && isHostName(QStringView(text).sliced(at + 1));
}

Mailbox parseMailbox(const QString& text, const QString& what) {
    requireSingleLine(text, what);
    const QString trimmed = text.trimmed();
    Mailbox mailbox;
    if (trimmed.endsWith(u'>')) {
        const qsizetype open = trimmed.lastIndexOf(u'<');
        if (open < 0)
            refuse(what, text);
        const QStringView name = QStringView(trimmed).first(open).trimmed();
        if (!name.isEmpty())
            mailbox.displayName = unquoted(name, what, text);
        // Leaves out both brackets: for <a@b> open is 0, and 5 - 0 - 2 keeps the 3 characters
        // between them.
        mailbox.address = trimmed.sliced(open + 1, trimmed.size() - open - 2);
    } else {
        mailbox.address = trimmed;
    }
    if (!isMailAddress(mailbox.address))
        refuse(what, text);
    return mailbox;
}

} // namespace ordexa::mail
