#include "runtime/functions/zrtextfunctions.h"

#include "engine/expressions/expression.h"
#include "support/exceptions.h"
#include "support/trimblanks.h"

namespace ordexa::design {

namespace {
// A fill field is part of a printed line; a million characters is far beyond any page, and
// the limit keeps a mistyped width from exhausting memory.
constexpr int maximumFillWidth = 1'000'000;
} // namespace

QString insertSpaces(const QString& text) {
    QString result;
    result.reserve(text.size() * 2);
    for (QChar c : text) {
        result += c;
        result += u' ';
    }
    return result;
}

QString leftFill(int width, const QString& fill, const QString& value) {
    if (fill.isEmpty())
        throw Exception(QStringLiteral("the fill character is empty"));
    if (width > maximumFillWidth)
        throw ERangeError(QStringLiteral("width %1 is too large").arg(width));
    if (width <= 0)
        return QString();
    return (QString(width, fill[0]) + trimBlanks(value)).right(width);
}

QString removeCharacters(const QString& text, const QString& characters) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!characters.contains(c))
            result += c;
    return result;
}

QString replaceAll(const QString& text, const QString& search, const QString& replacement) {
    if (search.isEmpty())
        return text;
    // Checked before it is made: a long replacement of a short text multiplies the length.
    const qsizetype growth = text.count(search, Qt::CaseSensitive) * (replacement.size() - search.size());
    if (text.size() + growth > engine::maxTextLength)
        throw ERangeError(
            QStringLiteral("the result would be longer than %1 characters").arg(engine::maxTextLength));
    return QString(text).replace(search, replacement, Qt::CaseSensitive);
}

} // namespace ordexa::design
