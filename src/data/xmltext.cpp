#include "data/xmltext.h"

#include "support/codepage.h"
#include "support/exceptions.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace ordexa::data {

namespace {

std::optional<QString> strictlyDecoded(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodedOrError(QStringDecoder::Encoding encoding, QByteArrayView bytes, const QString& encodingName) {
    std::optional<QString> text = strictlyDecoded(encoding, bytes);
    if (!text)
        throw EDatabaseError(QStringLiteral("The file is not valid %1 text").arg(encodingName));
    return *std::move(text);
}

// The encoding named in "<?xml ... encoding='...'?>" at the start, empty when there is none.
QString declaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression encoding(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"));
    return encoding.match(QString::fromLatin1(bytes.left(end))).captured(1).toLower();
}

int codePageNamed(const QString& name) {
    static const QRegularExpression codePage(QStringLiteral(R"(^(?:windows-|cp|ibm|ms-?)(\d+)$)"));
    const QRegularExpressionMatch match = codePage.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

QString decodeXmlText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodedOrError(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3), QStringLiteral("UTF-8"));
    if (bytes.startsWith("\xFF\xFE"))
        return decodedOrError(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2),
                              QStringLiteral("UTF-16"));
    if (bytes.startsWith("\xFE\xFF"))
        return decodedOrError(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2),
                              QStringLiteral("UTF-16"));

    const QString encoding = declaredEncoding(bytes);
    if (encoding.isEmpty()) {
        std::optional<QString> utf8 = strictlyDecoded(QStringDecoder::Utf8, bytes);
        return utf8 ? *std::move(utf8) : codepage::fromAnsi(bytes);
    }
    if (encoding == u"utf-8" || encoding == u"utf8")
        return decodedOrError(QStringDecoder::Utf8, bytes, QStringLiteral("UTF-8"));
    if (encoding == u"iso-8859-1" || encoding == u"latin1" || encoding == u"us-ascii")
        return QString::fromLatin1(bytes);
    if (const int codePage = codePageNamed(encoding); codepage::isSupported(codePage))
        return codepage::decode(bytes, codePage);
    throw EDatabaseError(QStringLiteral("The file's encoding \"%1\" is not supported").arg(encoding));
}

bool readsAsUtf8(QIODevice& device) {
    constexpr qint64 block = 1 << 20;
    QByteArray bytes = device.read(block);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString encoding = declaredEncoding(bytes.mid(bom));
    if (!encoding.isEmpty() && encoding != u"utf-8")
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!bytes.isEmpty()) {
        // decode() only decodes once its result becomes a QString.
        (void)QString(decoder.decode(bytes));
        if (decoder.hasError())
            return false;
        bytes = device.read(block);
    }
    // A sequence cut off at the very end is as invalid as a wrong one.
    (void)QString(decoder.decode(QByteArrayView()));
    return !decoder.hasError() && decoder.isValid();
}

} // namespace ordexa::data
