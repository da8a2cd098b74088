#include "support/safefile.h"

#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace ordexa {

namespace {

// Why the file cannot be written: the new contents go to a temporary file beside it first, so a
// folder that may not be written fails even when the file itself could be.
QString failure(const QString& fileName, const QString& reason) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Cannot create file \"%1\". The folder \"%2\" does not exist.")
            .arg(fileName, QDir::toNativeSeparators(folder));
    QTemporaryFile probe(folder + QStringLiteral("/.ordexa-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("Cannot create file \"%1\". The folder \"%2\" cannot be written to (%3).")
            .arg(fileName, QDir::toNativeSeparators(folder), probe.errorString());
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason);
}

} // namespace

void writeFileAtomically(const QString& fileName, const QByteArray& contents) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw EFCreateError(failure(fileName, file.errorString()));
}

QByteArray readWholeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return contents;
}

} // namespace ordexa
