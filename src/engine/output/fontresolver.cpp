#include "engine/output/fontresolver.h"

#include "support/exceptions.h"

#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace ordexa::engine {

namespace {

// Windows families that fontconfig does not alias to a metric-compatible face by itself.
QString substituteFamily(const QString& family) {
    static const QHash<QString, QString> substitutes{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("ms serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return substitutes.value(family.trimmed().toLower(), family.trimmed());
}

struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

ResolvedFont matchFont(const FontSpec& font) {
    // The pattern is built field by field rather than parsed from a name, so a family name
    // holding ':' or '-' cannot smuggle in other properties.
    PatternPtr pattern(FcPatternCreate());
    const QByteArray family = substituteFamily(font.family).toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw Exception(QStringLiteral("No font found for \"%1\"").arg(font.family));
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return {QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
}

} // namespace

ResolvedFont resolveFont(const FontSpec& font) {
    static QHash<QString, ResolvedFont> cache;
    const QString key = font.family.toLower() + QChar(u'\n') + QChar(font.bold ? u'b' : u'-') +
                        QChar(font.italic ? u'i' : u'-');
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const ResolvedFont resolved = matchFont(font);
    cache.insert(key, resolved);
    return resolved;
}

} // namespace ordexa::engine
