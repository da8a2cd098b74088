#include "engine/output/pdf/pdfdeflate.h"

#include <libdeflate.h>
#include <memory>

namespace ordexa::engine::pdf {

namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A compressor holds its work tables (a few hundred KB): one per thread, made once, not per stream.
libdeflate_compressor* threadCompressor() {
    // libdeflate's level 6 makes a list's or a text job's pages a few percent smaller than zlib's
    // default level did, in half its time; level 7 is 2 % smaller still for two fifths more time.
    constexpr int Level = 6;
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(Level));
    return compressor.get();
}

} // namespace

QByteArray deflate(QByteArrayView data) {
    libdeflate_compressor* compressor = threadCompressor();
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

} // namespace ordexa::engine::pdf
