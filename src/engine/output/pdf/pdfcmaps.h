#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ordexa::engine::pdf {

// The CMaps of the fonts: how a font's codes, one or two bytes each, stand for its CIDs and for
// text.

// The character collection of the fonts' CIDs, which are the glyph ids: the same in the CIDFont
// and in the CMaps that encode it, as PDF/A wants of a font whose encoding is not Identity-H.
// Written as it is in a PDF dictionary and in a CMap program.
inline constexpr char CharacterCollection[] = "<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>";

// An encoding of one-byte codes, embedded as a font's /Encoding: each code with its CID. `cids` is
// indexed by code.
QByteArray encodingCMap(const QByteArray& name, const std::vector<quint32>& cids);
// The encoding's stream dictionary (but for its length and filter), saying what its program says.
QByteArray encodingCMapDictionary(const QByteArray& name);

// A font's ToUnicode CMap: each code with the text its glyph stands for, so the text can be
// searched and copied. `texts` is indexed by code, of `codeBytes` bytes (1 or 2); null strings are
// left out.
QByteArray toUnicodeCMap(const std::vector<QString>& texts, int codeBytes);

} // namespace ordexa::engine::pdf
