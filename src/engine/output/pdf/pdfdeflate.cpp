#include "engine/output/pdf/pdfdeflate.h"

#include <libdeflate.h>
#include <memory>

namespace ordexa::engine::pdf {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

QByteArray compressed(libdeflate_compressor* compressor, QByteArrayView data) {
    if (!compressor)
        return {};
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, size_t(data.size()))),
                   Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor, data.data(), size_t(data.size()), out.data(),
                                                 size_t(out.size()));
    if (size == 0)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

// A compressor holds its work tables (a few hundred KB): one per thread and level, made once, not
// per stream.

QByteArray deflate(QByteArrayView data) {
    // Font programs and pictures are compressed once per process (their streams are kept), the
    // maps, colour profile and embedded files once per document and small: most of a one-page
    // invoice's bytes, little of anyone's time. Level 7 makes an invoice 0.3 KB smaller than 6 did.
    constexpr int Level = 7;
    thread_local Compressor compressor(libdeflate_alloc_compressor(Level));
    return compressed(compressor.get(), data);
}

QByteArray deflatePage(QByteArrayView operators) {
    // Page contents are most of what a long document compresses, each page once: the fastest level.
    // Level 1, with one-byte glyph codes, takes half the time of 6 on a list's pages and leaves a
    // list page at 1.97 KB and a text job's at 1.05 KB, smaller than two-byte codes at level 6 made
    // them (2.01, 1.14); levels 2 to 4 take four fifths of the time of 6.
    constexpr int Level = 1;
    thread_local Compressor compressor(libdeflate_alloc_compressor(Level));
    return compressed(compressor.get(), operators);
}

} // namespace ordexa::engine::pdf
