#include "engine/output/pdf/pdfdeflate.h"

#include <zlib.h>

namespace ordexa::engine::pdf {

QByteArray deflate(QByteArrayView data) {
    // zlib's default level: a list page's operators come out 15 % smaller than at its fastest
    // level for 0.04 ms more a page, which keeps the files as small as before this writer.
    constexpr int Level = Z_DEFAULT_COMPRESSION;
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), Level) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace ordexa::engine::pdf
