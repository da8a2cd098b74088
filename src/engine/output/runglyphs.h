#pragma once

#include <QPointF>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <span>

namespace ordexa::engine {

struct RunChunk;

// A glyph run's glyph ids with their positions, its text and per character of the text the
// index of its first glyph, in one block of memory. A page holds hundreds of runs; with four
// blocks a run, the allocator took a fifth of all the work. The blocks of the runs a thread makes
// one after another come from one chunk, freed when the last of its runs goes (on whichever
// thread): a page's runs are made in a row and go together, and a malloc and free for each was
// still a tenth of the builder's allocator work.
class RunGlyphs {
public:
    RunGlyphs() = default;
    // Room for `glyphCount` glyphs and their positions, and for the clusters of `text` (copied),
    // all zero for the maker to fill.
    RunGlyphs(qsizetype glyphCount, QStringView text);
    // The same for a maker that writes every glyph id, position and cluster itself: the room is
    // left as it comes.
    struct Unzeroed {};
    RunGlyphs(qsizetype glyphCount, QStringView text, Unzeroed);
    RunGlyphs(const RunGlyphs& other);
    RunGlyphs(RunGlyphs&& other) noexcept;
    RunGlyphs& operator=(const RunGlyphs& other);
    RunGlyphs& operator=(RunGlyphs&& other) noexcept;
    // Most runs that go were moved from and hold nothing: those need no call.
    ~RunGlyphs() {
        if (m_chunk)
            release();
    }

    std::span<QPointF> positions() { return {positionData(), size_t(m_glyphCount)}; }
    std::span<const QPointF> positions() const { return {positionData(), size_t(m_glyphCount)}; }
    std::span<quint32> glyphs() { return {glyphData(), size_t(m_glyphCount)}; }
    std::span<const quint32> glyphs() const { return {glyphData(), size_t(m_glyphCount)}; }
    std::span<int> clusters() { return {clusterData(), size_t(m_textSize)}; }
    std::span<const int> clusters() const { return {clusterData(), size_t(m_textSize)}; }
    QStringView text() const { return {textData(), m_textSize}; }

private:
    // Widest alignment first: positions, glyph ids, clusters, the text's UTF-16 units.
    static size_t bytesFor(qsizetype glyphCount, qsizetype textSize) {
        return size_t(glyphCount) * (sizeof(QPointF) + sizeof(quint32)) +
               size_t(textSize) * (sizeof(int) + sizeof(char16_t));
    }
    void allocate(size_t bytes);
    void release();
    QPointF* positionData() const { return reinterpret_cast<QPointF*>(m_block); }
    quint32* glyphData() const { return reinterpret_cast<quint32*>(positionData() + m_glyphCount); }
    int* clusterData() const { return reinterpret_cast<int*>(glyphData() + m_glyphCount); }
    char16_t* textData() const { return reinterpret_cast<char16_t*>(clusterData() + m_textSize); }

    int m_glyphCount = 0;
    int m_textSize = 0;
    std::byte* m_block = nullptr; // none when the run has neither glyphs nor text
    RunChunk* m_chunk = nullptr;  // that holds the block
};

} // namespace ordexa::engine
