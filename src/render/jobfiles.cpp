/*
 * Works out the names and folders that a finished job's archive copy and job-info file get, and
 * builds the job-info text. The archive path runs from the job's own sub-folder, checked to stay
 * inside the configured one, through a folder that must be writable, to a free file name. These
 * functions keep no state of their own, but archiveTarget deletes an older copy, so calling it is
 * more than a query.
 */
#include "render/jobfiles.h"

#include "render/outputfolders.h"
#include "support/exceptions.h"
#include "support/kor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ordexa::render {

namespace {

constexpr qsizetype kMaxNameBytes = 255;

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

// Empty parts are dropped, so "2024\mei\" gives "2024/mei" and an empty value gives an empty path,
// meaning the configured folder itself. The leading slash is tested on the unsplit path because
// splitting loses it. Only a whole part ".." is refused; "a..b" passes.
QString subFolderOf(const QString& fieldName, const QString& value) {
    QString path = value;
    path.replace(u'\\', u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (path.startsWith(u'/') || parts.contains(QStringLiteral("..")))
        throw Exception(QStringLiteral("%1 \"%2\" does not name a folder inside its configured folder")
                            .arg(fieldName, value));
    return parts.join(u'/');
}

QString archiveFolder(const QString& archiefPath, const QString& archief) {
    QString folder = Tkor::instance().AddBackslash(archiefPath);
    const QString sub = subFolderOf(QStringLiteral("Archief"), archief.trimmed());
    if (!sub.isEmpty())
        folder += sub;
    requireWritableFolder(QStringLiteral("Archive folder"), folder);
    return folder;
}

QString archiveTarget(const QString& fileName, const QString& archiefPath, const QString& archief) {
    const QString directory = Tkor::instance().AddBackslash(archiveFolder(archiefPath, archief));
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.indexOf(u'.');
    // A name without a dot goes wholly into rest, so a number would come in front of it.
    const QString base = dot < 0 ? QString() : name.left(dot);
    const QString rest = dot < 0 ? name : name.mid(dot);
    // The result is not checked: if the old copy stays, the loop below finds it and R0001.x.kvx
    // becomes R0001_1.x.kvx.
    QFile::remove(directory + base + rest);
    QString suffix;
    for (int n = 1; QFileInfo::exists(directory + base + suffix + rest); ++n)
        suffix = u'_' + QString::number(n);
    return directory + base + suffix + rest;
}

QByteArray jobInfoLine(const QString& pdfBaseName, const QString& archivedName) {
    return (QStringLiteral("{\"PDF\":\"") + jsonText(pdfBaseName) + QStringLiteral(".pdf\" , \"KVX\" : \"") +
            jsonText(archivedName) + QStringLiteral("\"}\r\n"))
        .toUtf8();
}

QString jobInfoFolder(const QString& jobInfoPath, const QString& layoutFile) {
    const Tkor& kor = Tkor::instance();
    return kor.AddBackslash(kor.AddBackslash(jobInfoPath) + layoutFile);
}

QString jobInfoFile(const QString& jobInfoPath, const QString& layoutFile, const QString& baseName) {
    const QString extension = QStringLiteral(".json");
    // Measured in UTF-8 bytes, not characters, since an accented letter takes two or more.
    const QByteArray name = baseName.toUtf8();
    if (name.size() + extension.size() <= kMaxNameBytes)
        return jobInfoFolder(jobInfoPath, layoutFile) + baseName + extension;
    // The same long name always gives the same short one, and two long names that share their
    // beginning still get their own.
    const QString tail =
        u'~' + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(8));
    // 255 less 9 for the tail and 5 for the extension leaves 241 bytes. The byte at keep is the
    // first one dropped; while it is a continuation byte the cut moves back, so a three-byte
    // character starting at 240 is left out whole and the name gets 254 bytes.
    qsizetype keep = kMaxNameBytes - tail.size() - extension.size();
    while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80) // not in the middle of a character
        --keep;
    return jobInfoFolder(jobInfoPath, layoutFile) + QString::fromUtf8(name.left(keep)) + tail + extension;
}

} // namespace ordexa::render
