#pragma once

#include <QString>

namespace ordexa::render {

// The job file's name without its folder, cut before its first "." (R0001.x.kvx gives R0001).
QString jobBaseName(const QString& fileName);

// A job may name a sub-folder of a configured folder, nothing outside it: the relative path with
// "\" read as "/", or an Exception naming the field when it is absolute or climbs out with "..".
QString subFolderOf(const QString& fieldName, const QString& value);

// The folder a job's archive copy goes to: the archive folder, then the job's sub-folder, made
// when missing. EFCreateError naming it when it cannot be made or written: the job then waits
// in the import folder.
QString archiveFolder(const QString& archiefPath, const QString& archief);

// The name a finished job file gets in its archive folder (made as above): an older copy of that
// name is removed first, and "_1", "_2", ... go before the first "." only when it stays.
QString archiveTarget(const QString& fileName, const QString& archiefPath, const QString& archief);

// <job-info folder>/<layout>/
QString jobInfoFolder(const QString& jobInfoPath, const QString& layoutFile);
// <job-info folder>/<layout>/<base name>.json; a base name too long for that is cut and given a
// tail made from the whole name: "<first bytes>~<8 hexadecimal digits>.json", 255 bytes.
QString jobInfoFile(const QString& jobInfoPath, const QString& layoutFile, const QString& baseName);

// The job-info line, CR LF included.
QByteArray jobInfoLine(const QString& pdfBaseName, const QString& archivedName);

} // namespace ordexa::render
