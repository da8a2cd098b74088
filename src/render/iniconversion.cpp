/*
 * Turns an INI job into a KVT job by cutting its text down to the detail lines, writing those
 * beside the source and only then deleting the source.
 */
#include "render/iniconversion.h"

#include "render/textlines.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QFile>
#include <algorithm>

namespace ordexa::render {

namespace {

// Exactly four characters count after trimming, so "<12>" is filler while "<b>" or "<123>" stays
// as text.
bool isClosingFiller(const QByteArray& line) {
    const QByteArray trimmed = trimmedLine(line);
    return trimmed.isEmpty() || (trimmed.size() == 4 && trimmed.startsWith('<') && trimmed.endsWith('>'));
}

} // namespace

QByteArray convertIniText(const QByteArray& text) {
    QList<QByteArray> lines = splitLines(text);
    qsizetype detail = 0;
    while (detail < lines.size() && !lines[detail].contains("[DETAIL]"))
        ++detail;
    // Without a marker detail equals the line count, so the clamp removes every line and the
    // result is empty.
    lines.remove(0, std::min(detail + 1, lines.size()));

    while (!lines.isEmpty() && isClosingFiller(lines.last()))
        lines.removeLast();
    if (!lines.isEmpty() && lines.last().endsWith('\f'))
        lines.last().chop(1);
    return joinLines(lines);
}

QString ConvertIniJob(const QString& fileName) {
    const QString kvtFileName = fileName + QStringLiteral(".kvt");
    // A failed write throws here, with the INI file still in place.
    writeFileAtomically(kvtFileName, convertIniText(readWholeFile(fileName)));
    // An INI file left behind would be converted, and its text printed, a second time.
    if (!QFile::remove(fileName))
        throw Exception(
            QStringLiteral("Cannot delete file \"%1\" after writing \"%2\"").arg(fileName, kvtFileName));
    return kvtFileName;
}

} // namespace ordexa::render
