#pragma once

#include <QString>

namespace ordexa {

// Makes a text safe inside a quoted XML attribute value: control characters, the XML
// specials, DEL and the upper half of the ANSI code page become "&#NNN;" with the character's
// ANSI code in three digits. One process-wide instance: Tiso8859::instance().
class Tiso8859 {
public:
    static Tiso8859& instance();

    static constexpr qsizetype MaxTextLength = 65535;

    QString CharRef(int code) const;
    QString EncodeChar(QChar c) const;
    // ERangeError for a text longer than MaxTextLength characters.
    QString EncodeText(const QString& text) const;
};

} // namespace ordexa
