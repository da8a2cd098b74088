#pragma once

#include "engine/output/pdf/pdffontprogram.h"

#include <QByteArray>
#include <memory>
#include <vector>

namespace ordexa::engine::pdf {

// A font program cut down to the glyphs a document uses, by HarfBuzz's subsetter, compressed for
// its stream. The glyphs keep their ids, so the pages can be written before the document's last
// glyph is known.
struct FontSubset {
    QByteArray deflated;
    qsizetype length = 0; // uncompressed, the stream's /Length1
    QByteArray tag;       // the six capitals that mark the font's name as a subset's
};

// The subset of `glyphs` (ascending ids); empty bytes when the subsetter fails. A subset is made
// once per process for a font and glyph set: every invoice of a run uses the same glyphs.
// Safe to call from any thread.
std::shared_ptr<const FontSubset> fontSubset(const std::shared_ptr<const FontProgram>& program,
                                             const std::vector<quint32>& glyphs);

} // namespace ordexa::engine::pdf
