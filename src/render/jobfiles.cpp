#include "render/jobfiles.h"

#include "support/exceptions.h"
#include "support/kor.h"
#include "support/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace ordexa::render {

namespace {

// JSON's escapes; an ordinary path comes out unchanged.
QString jsonText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString jobBaseName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString subFolderOf(const QString& fieldName, const QString& value) {
    QString path = value;
    path.replace(u'\\', u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (path.startsWith(u'/') || parts.contains(QStringLiteral("..")))
        throw Exception(QStringLiteral("%1 \"%2\" does not name a folder inside its configured folder")
                            .arg(fieldName, value));
    return parts.join(u'/');
}

QString ArchiveJobFile(const QString& fileName, const QString& archiefPath, const QString& archief,
                       bool archiveer) {
    const Tkor& kor = Tkor::instance();
    QString folder = kor.AddBackslash(archiefPath);
    const QString sub = subFolderOf(QStringLiteral("Archief"), archief.trimmed());
    if (!sub.isEmpty())
        folder += sub;
    QDir().mkpath(folder);
    if (!archiveer || !QFileInfo(folder).isDir()) {
        QFile::remove(fileName);
        return {};
    }
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? QString() : name.left(dot);
    const QString rest = dot < 0 ? name : name.mid(dot);
    const QString directory = kor.AddBackslash(folder);
    QFile::remove(directory + base + rest);
    QString suffix;
    for (int n = 1; QFileInfo::exists(directory + base + suffix + rest); ++n)
        suffix = u'_' + QString::number(n);
    const QString archived = directory + base + suffix + rest;
    QFile::rename(fileName, archived);
    return archived;
}

QByteArray jobInfoLine(const QString& pdfBaseName, const QString& archivedName) {
    return (QStringLiteral("{\"PDF\":\"") + jsonText(pdfBaseName) + QStringLiteral(".pdf\" , \"KVX\" : \"") +
            jsonText(archivedName) + QStringLiteral("\"}\r\n"))
        .toUtf8();
}

void WriteJobInfo(const QString& jobInfoPath, const QString& layoutFile, const QString& baseName,
                  const QString& pdfBaseName, const QString& archivedName) {
    const Tkor& kor = Tkor::instance();
    const QString folder = kor.AddBackslash(kor.AddBackslash(jobInfoPath) + layoutFile);
    QDir().mkpath(folder);
    try {
        writeFileAtomically(folder + baseName + QStringLiteral(".json"),
                            jobInfoLine(pdfBaseName, archivedName));
    } catch (const EFCreateError& error) {
        throw EInOutError(EIO, error.message());
    }
}

} // namespace ordexa::render
