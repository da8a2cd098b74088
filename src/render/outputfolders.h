#pragma once

#include <QString>

namespace ordexa {
class Exception;
}

namespace ordexa::render {

// The folder made when missing and able to take a new file now: EFCreateError otherwise, whose
// message names the folder's role and what is wrong ("PDF folder full (/srv/jobs/PDF)"). The scan
// leaves a job that fails with it in the import folder and takes it again once the folder is
// fixed, so it is asked before anything of the job goes out.
void requireWritableFolder(const QString& role, const QString& folder);

// A write of `needed` bytes into the folder failed with `error`: the folder's own trouble when it
// has one (full, too little room for those bytes, not writable), else `error` itself; both leave
// the job waiting. A disk seldom stays at its last block, as the failed file is removed, so the
// room is tried for real.
[[noreturn]] void rethrowFolderTrouble(const QString& role, const QString& folder, const Exception& error,
                                       qint64 needed = 0);

} // namespace ordexa::render
