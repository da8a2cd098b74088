#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa::render {

// A KVC text as KVX text: each line trimmed, every "[value]" written as a single-quoted value with
// character references, lines ended by CR LF. With oem set, all text is first taken from the OEM
// code page. EConvertError naming the line for a "[" that its line never closes; ERangeError for
// a value longer than character references allow.
QByteArray convertKvcText(const QByteArray& text, bool oem);

// Converts the KVC job file in place and gives it its KVX name, which it returns. A file that
// cannot be converted is left as it was.
QString ConvertKvcJob(const QString& fileName, bool oem);

// Moves the file to its folder, its name up to the first ".", and ".KVX", with "_1", "_2", ...
// before the extension while that name is taken (names compared without regard to case, as the
// job folder's users expect). Returns the new name, or the old one when the move failed.
QString RenameToKvx(const QString& fileName);

} // namespace ordexa::render
