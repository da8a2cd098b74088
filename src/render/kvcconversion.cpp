/*
 * Rewrites bracketed job text as quoted, encoded text and puts the result under a free KVX name.
 * Text is split into lines, each scanned from left to right, and joined again. The file is written
 * first and renamed last, so the new name appears only on converted text.
 */
#include "render/kvcconversion.h"

#include "render/textlines.h"
#include "support/codepage.h"
#include "support/exceptions.h"
#include "support/iso8859.h"
#include "support/kor.h"
#include "support/safefile.h"

#include <QDir>
#include <QFileInfo>

namespace ordexa::render {

namespace {

QByteArray fromCharSet(QByteArrayView text, bool oem) {
    return oem ? Tkor::instance().OemToAnsi(text) : text.toByteArray();
}

QByteArray quotedValue(QByteArrayView value, bool oem) {
    const QString encoded = Tiso8859::instance().EncodeText(codepage::fromAnsi(fromCharSet(value, oem)));
    return '\'' + encoded.toLatin1() + '\'';
}

// For "ab[cd]e" pos goes 0, 2, 6, 7: plain text is copied up to the next "[", then the value
// between the brackets is quoted. A "]" outside a value is copied as it is, and a "[" inside one
// belongs to the value.
QByteArray convertLine(QByteArrayView line, bool oem, int lineNumber) {
    QByteArray result;
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (line[pos] != '[') {
            qsizetype open = line.indexOf('[', pos);
            if (open < 0)
                open = line.size();
            result += fromCharSet(line.sliced(pos, open - pos), oem);
            pos = open;
            continue;
        }
        const qsizetype close = line.indexOf(']', pos);
        if (close < 0)
            throw EConvertError(QStringLiteral("Line %1: \"[\" without a closing \"]\"").arg(lineNumber));
        result += quotedValue(line.sliced(pos + 1, close - pos - 1), oem);
        pos = close + 1;
    }
    return result;
}

bool existsIgnoringCase(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

QByteArray convertKvcText(const QByteArray& text, bool oem) {
    QList<QByteArray> lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i] = convertLine(trimmedLine(lines[i]), oem, int(i + 1));
    return joinLines(lines);
}

QString ConvertKvcJob(const QString& fileName, bool oem) {
    // The whole text is converted before the write begins, so a conversion error leaves the file
    // untouched.
    writeFileAtomically(fileName, convertKvcText(readWholeFile(fileName), oem));
    return RenameToKvx(fileName);
}

QString RenameToKvx(const QString& fileName) {
    const QFileInfo file(fileName);
    const QDir folder = file.dir();
    // Folders and hidden entries block a name too, as does the file itself.
    const QStringList taken = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const QString base = file.fileName().section(u'.', 0, 0);
    QString name = base + QStringLiteral(".KVX");
    // With job.kvx and JOB_1.KVX present, base "job" ends at job_2.KVX.
    for (int n = 1; existsIgnoringCase(taken, name); ++n)
        name = QStringLiteral("%1_%2.KVX").arg(base).arg(n);
    const QString target = folder.filePath(name);
    // QFile::rename never overwrites, so a name taken since the listing makes it fail.
    return QFile::rename(fileName, target) ? target : fileName;
}

} // namespace ordexa::render
