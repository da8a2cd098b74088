#pragma once

#include <QByteArray>
#include <QImage>

namespace ordexa::engine {

// The picture these bytes hold (PNG, JPEG, BMP, ...), decoded once per process for each content:
// every job loads its layout again, and with it the same logo. A null image when they hold none.
QImage decodedPicture(const QByteArray& bytes);

} // namespace ordexa::engine
