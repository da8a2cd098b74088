#pragma once

#include <QMetaType>
#include <QString>

namespace ordexa {

// A control's font as the settings store keeps it: face, size in points, colour as a
// 0x00BBGGRR value, and the four style flags.
struct FontValue {
    QString name = QStringLiteral("Arial");
    int size = 10;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontValue&) const = default;
};

} // namespace ordexa

Q_DECLARE_METATYPE(ordexa::FontValue)
