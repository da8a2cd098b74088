#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct hb_face_t;

namespace ordexa::engine::pdf {

// A font file's face as the PDF describes and embeds it: what its font descriptor says, every
// glyph's advance, and the face HarfBuzz subsets. Loaded once per process and never changed, so
// documents on any thread share it.
class FontProgram {
public:
    // nullptr when the file cannot be read as a font.
    static std::shared_ptr<const FontProgram> of(const QString& fontFile, int faceIndex);
    ~FontProgram();

    hb_face_t* face() const { return m_face; }
    // The PostScript name, without characters a PDF name may not hold.
    const QByteArray& postScriptName() const { return m_postScriptName; }
    // CFF outlines (embedded as OpenType) rather than TrueType ones.
    bool cff() const { return m_cff; }
    // Advance in thousandths of the em, the unit of a PDF font's widths.
    double advance(quint32 glyph) const { return glyph < m_advances.size() ? m_advances[glyph] : 0; }
    quint32 glyphCount() const { return quint32(m_advances.size()); }

    // Font descriptor values, in thousandths of the em.
    double ascent = 0;
    double descent = 0;
    double capHeight = 0;
    double bbox[4] = {0, 0, 0, 0};
    double italicAngle = 0;
    bool fixedPitch = false;
    bool serif = false;

    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;

private:
    explicit FontProgram(hb_face_t* face);

    hb_face_t* m_face;
    QByteArray m_postScriptName;
    bool m_cff = false;
    std::vector<double> m_advances;
};

} // namespace ordexa::engine::pdf
