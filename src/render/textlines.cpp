/*
 * Cuts 8-bit job text into lines and joins lines again with CR LF, so splitting and then joining
 * turns mixed line breaks into one kind.
 */
#include "render/textlines.h"

namespace ordexa::render {

QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one break: "a\r\nb" gives "a" and "b" with no empty line between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray joinLines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

QByteArray trimmedLine(QByteArrayView line) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be trimmed.
    const auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlankOrControl(line[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin).toByteArray();
}

} // namespace ordexa::render
