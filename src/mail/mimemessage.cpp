/*
 * Builds the full text of a mail with one PDF. Each header line ends in CR LF, and the header
 * values that come from outside are encoded first, each told how much room its own name takes. The
 * body is a fixed text part followed by the PDF, divided by a boundary drawn afresh for each
 * message. Time comes in as a parameter, so apart from the random parts the result depends on the
 * arguments alone.
 */
#include "mail/mimemessage.h"

#include "mail/headerencoding.h"

#include <QLocale>
#include <QRandomGenerator>

namespace ordexa::mail {

namespace {

constexpr qsizetype kBase64LineLength = 76;

// Returns two hex digits per byte, so 12 bytes give 24 characters.
QByteArray randomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return random.toHex();
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Room for a CR LF per full line plus one for a last partial line: 80 encoded characters make
    // lines of 76 and 4, and 80 + 2 + 2 = 84 bytes.
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength)
        lines += encoded.mid(at, kBase64LineLength) + "\r\n";
    return lines;
}

// Counts the ": " that header() puts after the name, so "Subject" takes 9; the two must stay in
// step or the line folding is off.
qsizetype headerNameLength(QByteArrayView name) {
    return name.size() + 2;
}

QByteArray header(QByteArrayView name, const QByteArray& value) {
    return name.toByteArray() + ": " + value + "\r\n";
}

} // namespace

QByteArray rfc5322Date(const QDateTime& time) {
    const int offsetMinutes = time.offsetFromUtc() / 60;
    // The sign is set apart from the digits, because -30 minutes divided by 60 gives 0 and would
    // lose it. An offset of -210 becomes "-0330".
    const int absolute = qAbs(offsetMinutes);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offsetMinutes < 0 ? u'-' : u'+'))
                             .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                             .arg(absolute % 60, 2, 10, QLatin1Char('0'));
    // Day and month names in English whatever the locale.
    return (QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

QByteArray composeMessage(const PdfMail& mail, const QDateTime& now) {
    // "=_" cannot occur in base64 or in the text part, so the boundary never meets the content.
    const QByteArray boundary = "=_postivo_" + randomHex(12);
    QByteArray message;
    message += "Date: " + rfc5322Date(now) + "\r\n";
    message += header("From", encodeMailbox(mail.from, headerNameLength("From")));
    message += header("To", encodeMailbox(mail.to, headerNameLength("To")));
    if (mail.cc)
        message += header("Cc", encodeMailbox(*mail.cc, headerNameLength("Cc")));
    message += header("Subject", encodeUnstructured(mail.subject, headerNameLength("Subject")));
    // With a token, nothing random or time-bound may enter the identity, or a repeated mail would
    // get another Message-ID.
    const QByteArray identity =
        mail.jobToken.isEmpty() ? randomHex(16) : "job." + mail.jobToken.toLatin1() + ".postivo";
    message += "Message-ID: <" + identity + '@' + mail.from.domain().toLatin1() + ">\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    message += "\r\n";
    message += "This is a multi-part message in MIME format.\r\n";
    message += "\r\n--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=us-ascii\r\n";
    message += "Content-Transfer-Encoding: 7bit\r\n";
    message += "\r\n";
    message += "Bijgaand vindt u het document als PDF-bestand.\r\n";
    // The CR LF before the dashes belongs to the delimiter, not to the part above it.
    message += "\r\n--" + boundary + "\r\n";
    message += "Content-Type: application/pdf;\r\n " + fileNameParameter("name", mail.fileName) + "\r\n";
    message += "Content-Transfer-Encoding: base64\r\n";
    message +=
        "Content-Disposition: attachment;\r\n " + fileNameParameter("filename", mail.fileName) + "\r\n";
    message += "\r\n";
    message += base64Lines(mail.pdf);
    message += "\r\n--" + boundary + "--\r\n";
    return message;
}

} // namespace ordexa::mail
