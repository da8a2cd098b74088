/*
 * Prepares a PDF mail from the settings and the caller's arguments, and hands it over later as a
 * separate step. Composing parses the addresses, reads the PDF into memory and builds the message.
 * The result holds all that sending needs, so send() touches neither settings nor file.
 */
#include "mail/pdfmail.h"

#include "mail/headerencoding.h"
#include "mail/mimemessage.h"
#include "mail/smtpsender.h"
#include "support/exceptions.h"

#include <QFile>
#include <QFileInfo>

namespace ordexa::mail {

namespace {

QByteArray readPdf(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("PDF-bestand %1 kan niet gelezen worden").arg(path));
    // readAll() returns what it got even when reading broke off, so only the error state tells a
    // whole PDF from a part of one.
    const QByteArray pdf = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(
            QStringLiteral("PDF-bestand %1 kan niet gelezen worden: %2").arg(path, file.errorString()));
    return pdf;
}

} // namespace

void OutgoingMail::send() const {
    sendMessage(server, sender, recipients, message);
}

OutgoingMail composePdfMail(const QString& pdfPath, const QString& recipient, const QString& subject,
                            const SetupValues& settings, const QString& jobToken) {
    if (settings.mailHost.trimmed().isEmpty() || settings.mailFrom.trimmed().isEmpty())
        throw Exception(QStringLiteral("Mailserver en FROM moeten ingevuld zijn !!"));
    const MailServer server = parseMailServer(settings.mailHost);
    PdfMail mail;
    mail.from = parseMailbox(settings.mailFrom, QStringLiteral("Mail|From"));
    mail.to = parseMailbox(recipient, QStringLiteral("Ontvanger"));
    if (!settings.mailCC.trimmed().isEmpty())
        mail.cc = parseMailbox(settings.mailCC, QStringLiteral("Mail|CC"));
    // Must come before the subject goes into a header.
    requireSingleLine(subject, QStringLiteral("Onderwerp"));
    mail.subject = subject;
    mail.fileName = QFileInfo(pdfPath).fileName();
    mail.pdf = readPdf(pdfPath);
    mail.jobToken = jobToken;

    // The server delivers to this list, not to the To and Cc headers, so the copy address has to
    // be in both.
    QStringList recipients{mail.to.address};
    if (mail.cc)
        recipients.append(mail.cc->address);
    return {server, mail.from.address, recipients, composeMessage(mail, QDateTime::currentDateTime())};
}

} // namespace ordexa::mail
