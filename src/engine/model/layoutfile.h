#pragma once

#include <QByteArray>
#include <QString>

class QVariant;

namespace ordexa::engine {

class Report;

// The layout file (.kvf): XML, versioned, one element per page, band and object, every property
// that differs from its default stored by name. See docs/layout-format.md.
namespace layoutfile {

constexpr int kVersion = 1;

QByteArray write(const Report& report);
// A property value as the file stores it: numbers with a decimal point, true or false, colours
// as #rrggbb, binary data in base64, texts as they are.
QString valueText(const QVariant& value);
// Replaces the report's pages and variables. ELayoutError naming `source` and the line when the
// bytes are no layout, damaged, or from a newer version.
void read(Report& report, const QByteArray& bytes, const QString& source);

} // namespace layoutfile

} // namespace ordexa::engine
