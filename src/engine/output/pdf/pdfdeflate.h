#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ordexa::engine::pdf {

// The bytes compressed for a stream's FlateDecode filter (a zlib stream).
QByteArray deflate(QByteArrayView data);

} // namespace ordexa::engine::pdf
