/*
 * Keeps one QRawFont per file and size for the life of the process, loading it on first request.
 */
#include "engine/output/rawfonts.h"

#include <QHash>

namespace ordexa::engine {

namespace {

struct FontKey {
    QString file;
    double size;
    bool operator==(const FontKey&) const = default;
};

// Hashes the same fields that equality compares; sizes match exactly, so 10 and 10.5 are separate
// entries.
size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.file, key.size);
}

} // namespace

const QRawFont& rawFont(const QString& fontFile, double pointSize) {
    static QHash<FontKey, QRawFont> cache;
    const FontKey key{fontFile, pointSize};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, QRawFont(fontFile, pointSize, QFont::PreferNoHinting));
    return *found;
}

} // namespace ordexa::engine
