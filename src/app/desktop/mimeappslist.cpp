/*
 * Sets keys in one section of an ini-style text file and leaves the other lines as they are. The
 * file becomes a list of lines, in which the section is found or appended at the end. Each pair
 * then replaces the line with its key or adds a new one, and the joined list is written back in
 * one call.
 */
#include "app/desktop/mimeappslist.h"

#include "app/desktop/desktopentry.h"

#include <QFile>
#include <QStringList>

namespace ordexa::desktop {

namespace {

const QString kDefaultsGroup = QStringLiteral("[Default Applications]");

QStringList readLines(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Text ending in a newline splits into one extra empty element; without this step each rewrite
    // would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isGroupHeader(const QString& line) {
    return line.trimmed().startsWith(u'[');
}

QString keyOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

void setDefaultApplications(const QString& fileName,
                            const QList<std::pair<QString, QString>>& mimeTypeToDesktopId) {
    QStringList lines = readLines(fileName);
    qsizetype group = lines.indexOf(kDefaultsGroup);
    if (group < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << kDefaultsGroup;
        group = lines.size() - 1;
    }
    qsizetype end = group + 1;
    while (end < lines.size() && !isGroupHeader(lines[end]))
        ++end;
    for (const auto& [mimeType, desktopId] : mimeTypeToDesktopId) {
        const QString line = mimeType + u'=' + desktopId;
        qsizetype at = group + 1;
        while (at < end && keyOf(lines[at]) != mimeType)
            ++at;
        if (at < end) {
            lines[at] = line;
        } else {
            // Blank lines that close the group stay after the new line.
            qsizetype insertAt = end;
            while (insertAt > group + 1 && lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, line);
            // The section has grown by one line, so a later pair with the same MIME type finds
            // this line and replaces it.
            ++end;
        }
    }
    writeDesktopFile(fileName, (lines.join(u'\n') + u'\n').toUtf8());
}

} // namespace ordexa::desktop
