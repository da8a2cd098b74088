#include "engine/output/pdf/pdffontsubset.h"

#include "engine/output/pdf/pdfdeflate.h"

#include <QHash>
#include <hb-subset.h>
#include <map>
#include <mutex>

namespace ordexa::engine::pdf {

namespace {

using Key = std::pair<const FontProgram*, std::vector<quint32>>;

// Kept while their bytes stay below this; a run with ever new glyph sets starts again.
constexpr qsizetype CacheBytes = 32 * 1024 * 1024;

struct Cache {
    std::mutex mutex;
    // The programs are kept with their subsets, so an address is never reused for another font.
    std::map<Key, std::pair<std::shared_ptr<const FontProgram>, std::shared_ptr<const FontSubset>>> subsets;
    qsizetype bytes = 0;
};

QByteArray subsetTag(const std::vector<quint32>& glyphs) {
    size_t hash = qHashRange(glyphs.begin(), glyphs.end());
    QByteArray tag(6, 'A');
    for (char& c : tag) {
        c = char('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

std::shared_ptr<const FontSubset> makeSubset(const FontProgram& program, const std::vector<quint32>& glyphs) {
    auto subset = std::make_shared<FontSubset>();
    subset->tag = subsetTag(glyphs);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return subset;
    hb_set_t* set = hb_subset_input_glyph_set(input);
    for (quint32 glyph : glyphs)
        hb_set_add(set, glyph);
    // Hinting is for screens at small sizes, which PDF viewers rasterise without; ids kept.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    if (hb_face_t* face = hb_subset_or_fail(program.face(), input)) {
        hb_blob_t* blob = hb_face_reference_blob(face);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        subset->length = length;
        subset->deflated = deflate(QByteArrayView(data, length));
        hb_blob_destroy(blob);
        hb_face_destroy(face);
    }
    hb_subset_input_destroy(input);
    return subset;
}

} // namespace

std::shared_ptr<const FontSubset> fontSubset(const std::shared_ptr<const FontProgram>& program,
                                             const std::vector<quint32>& glyphs) {
    static auto* cache = new Cache;
    Key key(program.get(), glyphs);
    {
        std::lock_guard lock(cache->mutex);
        auto found = cache->subsets.find(key);
        if (found != cache->subsets.end())
            return found->second.second;
    }
    // Made outside the lock: two threads may make the same subset once each, never wait on it.
    std::shared_ptr<const FontSubset> subset = makeSubset(*program, glyphs);
    std::lock_guard lock(cache->mutex);
    if (cache->bytes + subset->deflated.size() > CacheBytes) {
        cache->subsets.clear();
        cache->bytes = 0;
    }
    cache->bytes += subset->deflated.size();
    cache->subsets.emplace(std::move(key), std::make_pair(program, subset));
    return subset;
}

} // namespace ordexa::engine::pdf
