#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa {

// Replaces the file's contents all at once: the bytes go to a temporary file in the same folder
// that is then renamed over the old one, so a crash or a full disk leaves the old file or the new
// one, never a torn one. Throws EFCreateError naming the file when it cannot be written, and the
// folder when that is why.
void writeFileAtomically(const QString& fileName, const QByteArray& contents);

// The same for files that come and go many times a second (a record per job): the contents go into
// `spare`, a file of the caller's in the same folder (made when missing), which then takes the
// file's name, an old file of that name taking the spare's in the same step. So no inode is made
// or freed per write: a file system without a journal looks at every inode freed in the last
// seconds each time it makes one. Where the spare cannot serve (it is missing meanwhile, or a
// link, which is never followed), as writeFileAtomically.
void writeFileThroughSpare(const QString& fileName, const QString& spare, const QByteArray& contents);
// Removes the file by giving it the spare's name, for the next writeFileThroughSpare; deletes it
// when a spare is there already.
void retireAsSpare(const QString& fileName, const QString& spare);

// The whole file; EFOpenError naming it when it cannot be opened or read.
QByteArray readWholeFile(const QString& fileName);

} // namespace ordexa
