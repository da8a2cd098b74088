#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ordexa::engine::pdf {

// The bytes compressed for a stream's FlateDecode filter (a zlib stream): a page's operators at
// the fastest level, any other stream at a stronger one.
QByteArray deflate(QByteArrayView data);
QByteArray deflatePage(QByteArrayView operators);

} // namespace ordexa::engine::pdf
