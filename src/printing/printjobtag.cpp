/*
 * Makes print job names that end in a copy tag and reads the tag back from them. The text built by
 * tagText and the pattern in copyTagOf must change together, or copies already queued are no
 * longer recognised.
 */
#include "printing/printjobtag.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace ordexa::printing {

namespace {

constexpr qsizetype kMaxJobNameBytes = 255;

QString tagText(const CopyTag& tag) {
    return QStringLiteral(" [%1/%2 %3]").arg(tag.copy).arg(tag.copies).arg(tag.token);
}

QString cutToBytes(const QString& text, qsizetype bytes) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    qsizetype end = qMax<qsizetype>(bytes, 0);
    // Bytes of the form 10xxxxxx continue a character. Cutting "aé" (3 bytes) to 2 would split the
    // é, so the end steps back to 1 and "a" is left.
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80) // not in the middle of a character
        --end;
    return QString::fromUtf8(utf8.left(end));
}

} // namespace

QString newJobToken() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QString taggedJobName(const QString& title, const CopyTag& tag) {
    const QString suffix = tagText(tag);
    // The tag " [1/3 <token>]" takes 23 bytes, which leaves 232 for the title.
    return cutToBytes(title, kMaxJobNameBytes - suffix.toUtf8().size()) + suffix;
}

std::optional<CopyTag> copyTagOf(const QString& jobName) {
    // At most nine digits, so that toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral(R"( \[(\d{1,9})/(\d{1,9}) ([0-9a-f]{16})\]$)"));
    const QRegularExpressionMatch match = pattern.match(jobName);
    if (!match.hasMatch())
        return std::nullopt;
    return CopyTag{match.captured(3), match.captured(1).toInt(), match.captured(2).toInt()};
}

QString fitJobName(const QString& name) {
    return cutToBytes(name, kMaxJobNameBytes);
}

} // namespace ordexa::printing
