#include "engine/output/pdf/pdfdeflate.h"

#include <zlib.h>

namespace ordexa::engine::pdf {

QByteArray deflate(QByteArrayView data) {
    // zlib's fastest level: a page's operators and a font's tables compress nearly as well as at
    // the default level in a fraction of the time, and the writer is what a list page waits for.
    constexpr int Level = 1;
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), Level) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace ordexa::engine::pdf
