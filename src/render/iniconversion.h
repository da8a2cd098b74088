#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa::render {

// An INI job's text as KVT text: what follows the first line holding "[DETAIL]" (nothing when no
// line does), without the blank lines and four-character tags ("<12>", "</B>") at its end and
// without a form feed that ends the last line; lines ended by CR LF.
QByteArray convertIniText(const QByteArray& text);

// Writes the INI job file's KVT job beside it, under its full name plus ".kvt", replacing any such
// file, and then deletes the INI file. Returns the KVT file's name.
QString ConvertIniJob(const QString& fileName);

} // namespace ordexa::render
