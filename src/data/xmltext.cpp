/*
 * Turns the raw bytes of an XML file into text, and checks ahead of time whether a device's bytes
 * hold up as UTF-8. Decoding looks for a byte-order mark, then the encoding named in the XML
 * declaration, and with neither tries strict UTF-8 before the ANSI code page. The check shares the
 * declaration lookup but validates block by block, so its memory use stays the same however long
 * the input is.
 */
#include "data/xmltext.h"

#include "support/codepage.h"
#include "support/exceptions.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>

namespace ordexa::data {

namespace {

// Stateless makes a sequence cut off at the end count as an error instead of being kept for a
// later call.
std::optional<QString> strictlyDecoded(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    // decode() converts lazily, when its result becomes a QString, so hasError() means something
    // only after this assignment.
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
QString declaredEncoding(QByteArrayView bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    // Matched against the declaration alone, so an "encoding=" in the document body cannot count.
    // The result is lowercased, which the comparisons in the callers and codePageNamed() rely on.
    static const QRegularExpression encoding(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"));
    return encoding.match(QString::fromLatin1(bytes.first(end))).captured(1).toLower();
}

// How many of the last bytes begin a sequence of UTF-8 that goes on past them: 0 to 3.
qsizetype cutSequence(QByteArrayView bytes) {
    // Walks back to the last lead byte. For a block ending in E2 82, back 1 is a continuation byte
    // and back 2 announces 3 bytes, so 2 are cut. Three continuation bytes in a row give 0: they
    // either complete a four-byte sequence or are invalid, which the validation then decides.
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// "windows-1252" and "cp1252" both give 1252; a name of any other form gives 0.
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

    // Reached without a byte-order mark only, so a mark outranks whatever the declaration says.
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
    // One buffer for every block: checking must not touch fresh memory for each. A sequence the
    // block cuts is carried to the front of the next one.
    constexpr qsizetype block = 1 << 20;
    constexpr qsizetype carriedMost = 3;
    // Room for a full block behind the up to three bytes carried over from the previous one.
    QByteArray buffer(block + carriedMost, Qt::Uninitialized);
    char* const bytes = buffer.data();
    qsizetype size = std::max<qint64>(device.read(bytes, block), 0);
    const QByteArrayView first(bytes, size);
    if (first.startsWith("\xFF\xFE") || first.startsWith("\xFE\xFF"))
        return false;
    const qsizetype bom = first.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString encoding = declaredEncoding(first.sliced(bom));
    if (!encoding.isEmpty() && encoding != u"utf-8")
        return false;
    qsizetype carried = 0;
    while (size > 0) {
        const QByteArrayView held(bytes, carried + size);
        const QByteArrayView whole = held.chopped(cutSequence(held));
        if (!whole.isValidUtf8())
            return false;
        // If a block ends in E2 82, both bytes move to the front and the next read lands behind
        // them, so the sequence is validated whole. The count is taken before the move, which
        // overwrites what the views point at.
        carried = held.size() - whole.size();
        std::memmove(bytes, bytes + whole.size(), size_t(carried));
        size = std::max<qint64>(device.read(bytes + carried, block), 0);
    }
    // A sequence cut off at the very end is as invalid as a wrong one.
    return carried == 0;
}

} // namespace ordexa::data
