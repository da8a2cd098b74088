#include "engine/output/fontresolver.h"

#include "support/exceptions.h"

#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <unordered_map>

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
    FcChar8* matchedFamily = nullptr;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily);
    return {QString::fromUtf8(reinterpret_cast<const char*>(file)), index,
            matchedFamily ? QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily)) : QString()};
}

} // namespace

ResolvedFont resolveFont(const FontSpec& font) {
    // Asked once for every text laid out: keyed by the family as written, so the lookup builds
    // no new string; a family written in two cases is matched once for each.
    struct Key {
        QString family;
        bool bold;
        bool italic;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return qHashMulti(0, key.family, key.bold, key.italic); }
    };
    static std::unordered_map<Key, ResolvedFont, KeyHash> cache;
    const Key key{font.family, font.bold, font.italic};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, matchFont(font)).first;
    return found->second;
}

} // namespace ordexa::engine
