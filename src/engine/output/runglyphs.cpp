#include "engine/output/runglyphs.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ordexa::engine {

RunGlyphs::RunGlyphs(qsizetype glyphCount, QStringView text, Unzeroed)
    : m_glyphCount(int(glyphCount)), m_textSize(int(text.size())) {
    const size_t bytes = bytesFor(glyphCount, text.size());
    if (bytes > 0)
        m_block.reset(new std::byte[bytes]);
    std::copy(text.utf16(), text.utf16() + text.size(), textData());
}

RunGlyphs::RunGlyphs(qsizetype glyphCount, QStringView text) : RunGlyphs(glyphCount, text, Unzeroed{}) {
    // Zeroed, so an entry the maker leaves out is glyph 0 at the run's origin, never garbage.
    if (m_block)
        std::memset(m_block.get(), 0,
                    bytesFor(m_glyphCount, m_textSize) - size_t(m_textSize) * sizeof(char16_t));
}

RunGlyphs::RunGlyphs(const RunGlyphs& other)
    : m_glyphCount(other.m_glyphCount), m_textSize(other.m_textSize) {
    const size_t bytes = bytesFor(m_glyphCount, m_textSize);
    if (bytes > 0) {
        m_block.reset(new std::byte[bytes]);
        std::memcpy(m_block.get(), other.m_block.get(), bytes);
    }
}

RunGlyphs::RunGlyphs(RunGlyphs&& other) noexcept
    : m_glyphCount(std::exchange(other.m_glyphCount, 0)), m_textSize(std::exchange(other.m_textSize, 0)),
      m_block(std::move(other.m_block)) {}

RunGlyphs& RunGlyphs::operator=(const RunGlyphs& other) {
    if (this != &other)
        *this = RunGlyphs(other);
    return *this;
}

RunGlyphs& RunGlyphs::operator=(RunGlyphs&& other) noexcept {
    m_glyphCount = std::exchange(other.m_glyphCount, 0);
    m_textSize = std::exchange(other.m_textSize, 0);
    m_block = std::move(other.m_block);
    return *this;
}

} // namespace ordexa::engine
