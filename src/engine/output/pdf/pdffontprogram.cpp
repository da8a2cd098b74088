/*
 * Turns one face of a font file into the numbers and name a PDF font descriptor needs. The lookup
 * loads a face under a lock and keeps the result for the whole process; the constructor reads the
 * raw big-endian tables through short-lived table references, scales them to thousandths of the
 * em, then asks HarfBuzz for the advances.
 */
#include "engine/output/pdf/pdffontprogram.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <cstring>
#include <hb-ot.h>
#include <hb.h>
#include <mutex>

namespace ordexa::engine::pdf {

namespace {

// A big-endian value in a font table; 0 beyond its end.
int tableValue(hb_blob_t* table, unsigned offset, bool isSigned) {
    unsigned length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(table, &length));
    // A table the font lacks comes as an empty blob, so its fields read as 0 too.
    if (offset + 2 > length)
        return 0;
    const unsigned value = (unsigned(data[offset]) << 8) | data[offset + 1];
    return isSigned ? int(qint16(value)) : int(value);
}

struct Table {
    hb_blob_t* blob;
    Table(hb_face_t* face, const char* tag)
        : blob(hb_face_reference_table(face, hb_tag_from_string(tag, 4))) {}
    ~Table() { hb_blob_destroy(blob); }
    int value(unsigned offset, bool isSigned = true) const { return tableValue(blob, offset, isSigned); }
    bool present() const { return hb_blob_get_length(blob) > 0; }
};

} // namespace

// Takes over the caller's reference to the face, which the destructor gives back.
FontProgram::FontProgram(hb_face_t* face) : m_face(face) {
    const Table head(face, "head");
    const Table hhea(face, "hhea");
    const Table post(face, "post");
    const Table os2(face, "OS/2");
    // With 2048 units per em the factor is 0.48828, so an ascender of 1854 becomes 905 once
    // truncated. An em of 0 would divide by zero, hence the 1.
    const double perEm = head.value(18, false) > 0 ? 1000.0 / head.value(18, false) : 1;
    // The values the writers before this one put in the descriptor (hhea's, not OS/2's), so text
    // boxes that readers compute from them stay where they were.
    ascent = std::trunc(hhea.value(4) * perEm);
    descent = std::trunc(hhea.value(6) * perEm);
    for (int i = 0; i < 4; ++i)
        bbox[i] = std::trunc(head.value(36 + 2 * unsigned(i)) * perEm);
    capHeight = bbox[3];
    // A 16.16 fixed-point number: signed whole part, unsigned fraction. -12.5 is stored as -13 and
    // 32768, giving -13 + 0.5.
    italicAngle = post.value(4) + post.value(6, false) / 65536.0;
    fixedPitch = post.value(12, false) != 0 || post.value(14, false) != 0;
    // The OS/2 family class: 1..7 are serif classes.
    const int familyClass = os2.value(30) >> 8;
    serif = familyClass >= 1 && familyClass <= 7;
    m_cff = Table(face, "CFF ").present();

    char name[128];
    unsigned size = sizeof name;
    if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name) > 0)
        for (unsigned i = 0; i < size && name[i]; ++i)
            if (name[i] > ' ' && name[i] < 127 && !strchr("()<>[]{}/%#", name[i]))
                m_postScriptName.append(name[i]);
    // The font's BaseFont entry is built from this name, so it must not be empty.
    if (m_postScriptName.isEmpty())
        m_postScriptName = "Font";

    hb_font_t* font = hb_font_create(face);
    const unsigned count = hb_face_get_glyph_count(face);
    m_advances.resize(count);
    // A new HarfBuzz font is scaled to the face's units per em, so its advances are in font units.
    for (unsigned glyph = 0; glyph < count; ++glyph)
        m_advances[glyph] = hb_font_get_glyph_h_advance(font, glyph) * perEm;
    hb_font_destroy(font);
}

FontProgram::~FontProgram() {
    hb_face_destroy(m_face);
}

std::shared_ptr<const FontProgram> FontProgram::of(const QString& fontFile, int faceIndex) {
    static std::mutex mutex;
    static auto* programs = new QHash<std::pair<QString, int>, std::shared_ptr<const FontProgram>>;
    const std::pair<QString, int> key(fontFile, faceIndex);
    std::lock_guard lock(mutex);
    auto found = programs->constFind(key);
    if (found != programs->constEnd())
        return *found;
    std::shared_ptr<const FontProgram> program;
    if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(QFile::encodeName(fontFile).constData())) {
        hb_face_t* face = hb_face_create(blob, unsigned(faceIndex));
        // The face holds its own reference to the blob.
        hb_blob_destroy(blob);
        if (hb_face_get_glyph_count(face) > 0)
            program.reset(new FontProgram(face));
        else
            hb_face_destroy(face);
    }
    // A failed load is stored as null too, so that file is not tried again.
    programs->insert(key, program);
    return program;
}

} // namespace ordexa::engine::pdf
