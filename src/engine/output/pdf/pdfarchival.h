#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ordexa::engine::pdf {

// What a PDF/A file of conformance B adds to its catalog: the XMP metadata packet (the part, 2 or
// 3, and the same title, creator and date as the document information) and the sRGB profile of
// its output intent.
QByteArray archivalMetadata(int part, const QString& title, const QString& creator, const QDateTime& created);
QByteArray srgbProfile();

} // namespace ordexa::engine::pdf
