#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ordexa::data {

// The text of an XML file's bytes. A byte-order mark or the XML declaration's encoding decides;
// without either the bytes are UTF-8 when they are valid UTF-8, else text in the ANSI code page
// (job files come from programs that write either). Throws EDatabaseError for an encoding we
// cannot read or bytes that break the declared one.
QString decodeXmlText(const QByteArray& bytes);

// Whether decodeXmlText would read the device's bytes as UTF-8: then an XML reader may read them
// straight from the device, in blocks, and a long file is never held whole. Reads the device to
// its end (once, in blocks) and leaves it there.
bool readsAsUtf8(QIODevice& device);

} // namespace ordexa::data
