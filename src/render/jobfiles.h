#pragma once

#include <QString>

namespace ordexa::render {

// The job file's name without its folder, cut before its first "." (R0001.x.kvx gives R0001).
QString jobBaseName(const QString& fileName);

// A job may name a sub-folder of a configured folder, nothing outside it: the relative path with
// "\" read as "/", or an Exception naming the field when it is absolute or climbs out with "..".
QString subFolderOf(const QString& fieldName, const QString& value);

// Moves the finished job file into the archive folder (and the job's sub-folder), or deletes it
// when it is not to be archived or the folder cannot be made. Returns the archived file's path,
// empty when the job file was deleted. Failures to move or delete are not reported: the job
// file then stays where it was.
QString ArchiveJobFile(const QString& fileName, const QString& archiefPath, const QString& archief,
                       bool archiveer);

// Writes <job-info folder>/<layout>/<base name>.json, one line naming the PDF and the archived job
// file. EInOutError when it cannot be written.
void WriteJobInfo(const QString& jobInfoPath, const QString& layoutFile, const QString& baseName,
                  const QString& pdfBaseName, const QString& archivedName);

// The job-info line, CR LF included.
QByteArray jobInfoLine(const QString& pdfBaseName, const QString& archivedName);

} // namespace ordexa::render
