#pragma once

#include <QString>
#include <functional>

namespace ordexa {

// DOS-era text conversion, the line pitch of the current printer page, and folder-path and
// field helpers. One process-wide instance: Tkor::instance().
class Tkor {
public:
    static Tkor& instance();

    // Each character read from an OEM (DOS) file, as its byte, becomes the ANSI character that
    // shows the same letter.
    QString OemToAnsi(const QString& text) const;
    QByteArray OemToAnsi(QByteArrayView bytes) const;

    // The current printer's printable page height in device pixels divided by n (remainder
    // dropped). The printing layer supplies the height; EDivByZero for n = 0.
    int PageLineHeight(int n) const;
    void setPrintableHeightSource(std::function<int()> source);

    QChar LastChar(const QString& text) const;
    // A folder path ending in a path delimiter: "/" is appended unless the path already ends in
    // "/" or "\".
    QString AddBackslash(const QString& path) const;
    // Field `number` (from 0) of the text split at `separator`; empty beyond the last field.
    QString FieldAt(const QString& text, QChar separator, int number) const;

private:
    std::function<int()> m_printableHeight;
};

} // namespace ordexa
