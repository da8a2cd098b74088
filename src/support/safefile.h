#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa {

// Replaces the file's contents all at once: the bytes go to a temporary file in the same folder
// that is then renamed over the old one, so a crash or a full disk leaves the old file or the new
// one, never a torn one. Throws EFCreateError naming the file when it cannot be written, and the
// folder when that is why.
void writeFileAtomically(const QString& fileName, const QByteArray& contents);

// The whole file; EFOpenError naming it when it cannot be opened or read.
QByteArray readWholeFile(const QString& fileName);

} // namespace ordexa
