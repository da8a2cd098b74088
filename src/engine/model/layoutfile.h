#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa::engine {

class Report;

// The layout file (.kvf): XML, versioned, one element per page, band and object, every property
// that differs from its default stored by name. See docs/layout-format.md.
namespace layoutfile {

constexpr int kVersion = 1;

QByteArray write(const Report& report);
// Replaces the report's pages and variables. ELayoutError naming `source` and the line when the
// bytes are no layout, damaged, or from a newer version.
void read(Report& report, const QByteArray& bytes, const QString& source);

} // namespace layoutfile

} // namespace ordexa::engine
