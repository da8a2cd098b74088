#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ordexa::engine::pdf {

// What a PDF/A-2b file adds to its catalog: the XMP metadata packet (the level, and the same
// title, creator and date as the document information) and the sRGB profile of its output intent.
QByteArray archivalMetadata(const QString& title, const QString& creator, const QDateTime& created);
QByteArray srgbProfile();

} // namespace ordexa::engine::pdf
