/*
 * Writes through QSaveFile, whose destructor discards the temporary file when no commit has
 * succeeded, so a throw leaves the old contents in place.
 */
#include "support/safefile.h"

#include "support/exceptions.h"

#include <QSaveFile>

namespace ordexa {

void writeFileAtomically(const QString& fileName, const QByteArray& contents) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

} // namespace ordexa
