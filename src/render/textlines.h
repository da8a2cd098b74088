#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// 8-bit job texts as lists of lines, the way the converters read and write them.
namespace ordexa::render {

// Lines end at CR, LF or CR LF; a break at the very end starts no further line.
QList<QByteArray> splitLines(const QByteArray& text);
// Every line followed by CR LF, the last one too.
QByteArray joinLines(const QList<QByteArray>& lines);
// Without blanks and control characters at either end.
QByteArray trimmedLine(QByteArrayView line);

} // namespace ordexa::render
