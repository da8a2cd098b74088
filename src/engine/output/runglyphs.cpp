#include "engine/output/runglyphs.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace ordexa::engine {

// Blocks of runs, handed out in order; `users` counts the runs in it and, while it is the chunk
// its thread fills, that thread.
struct RunChunk {
    explicit RunChunk(size_t capacity) : capacity(capacity) {}
    std::byte* data() { return reinterpret_cast<std::byte*>(this + 1); }

    std::atomic<int> users{1};
    size_t used = 0; // touched by the filling thread only
    const size_t capacity;
};
static_assert(sizeof(RunChunk) % alignof(QPointF) == 0);

namespace {

// A page's runs take about 30 KB; a chunk that fills up gives way to the next.
constexpr size_t kChunkBytes = 32 * 1024;
// A long run has a chunk of its own, so that a chunk's free end wastes little.
constexpr size_t kOwnChunkAbove = kChunkBytes / 8;

RunChunk* newChunk(size_t capacity) {
    return new (::operator new(sizeof(RunChunk) + capacity)) RunChunk(capacity);
}

void releaseChunk(RunChunk* chunk) {
    if (chunk->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~RunChunk();
        ::operator delete(chunk);
    }
}

// The chunk this thread fills: the thread holds one use of it until it moves on to the next or
// ends.
struct FilledChunk {
    FilledChunk() = default;
    FilledChunk(const FilledChunk&) = delete;
    FilledChunk& operator=(const FilledChunk&) = delete;
    ~FilledChunk() {
        if (chunk)
            releaseChunk(chunk);
    }
    RunChunk* chunk = nullptr;
};
thread_local FilledChunk t_filled;

} // namespace

void RunGlyphs::allocate(size_t bytes) {
    bytes = (bytes + alignof(QPointF) - 1) / alignof(QPointF) * alignof(QPointF);
    if (bytes > kOwnChunkAbove) {
        m_chunk = newChunk(bytes);
        m_block = m_chunk->data();
        return;
    }
    RunChunk*& filled = t_filled.chunk;
    if (!filled || filled->capacity - filled->used < bytes) {
        if (filled)
            releaseChunk(std::exchange(filled, nullptr));
        filled = newChunk(kChunkBytes);
    }
    filled->users.fetch_add(1, std::memory_order_relaxed);
    m_chunk = filled;
    m_block = filled->data() + filled->used;
    filled->used += bytes;
}

void RunGlyphs::release() {
    if (m_chunk)
        releaseChunk(m_chunk);
    m_chunk = nullptr;
    m_block = nullptr;
}

RunGlyphs::RunGlyphs(qsizetype glyphCount, QStringView text, Unzeroed)
    : m_glyphCount(int(glyphCount)), m_textSize(int(text.size())) {
    const size_t bytes = bytesFor(glyphCount, text.size());
    if (bytes > 0)
        allocate(bytes);
    std::copy(text.utf16(), text.utf16() + text.size(), textData());
}

RunGlyphs::RunGlyphs(qsizetype glyphCount, QStringView text) : RunGlyphs(glyphCount, text, Unzeroed{}) {
    // Zeroed, so an entry the maker leaves out is glyph 0 at the run's origin, never garbage.
    if (m_block)
        std::memset(m_block, 0, bytesFor(m_glyphCount, m_textSize) - size_t(m_textSize) * sizeof(char16_t));
}

RunGlyphs::RunGlyphs(const RunGlyphs& other)
    : m_glyphCount(other.m_glyphCount), m_textSize(other.m_textSize) {
    const size_t bytes = bytesFor(m_glyphCount, m_textSize);
    if (bytes > 0) {
        allocate(bytes);
        std::memcpy(m_block, other.m_block, bytes);
    }
}

RunGlyphs::RunGlyphs(RunGlyphs&& other) noexcept
    : m_glyphCount(std::exchange(other.m_glyphCount, 0)), m_textSize(std::exchange(other.m_textSize, 0)),
      m_block(std::exchange(other.m_block, nullptr)), m_chunk(std::exchange(other.m_chunk, nullptr)) {}

RunGlyphs& RunGlyphs::operator=(const RunGlyphs& other) {
    if (this != &other)
        *this = RunGlyphs(other);
    return *this;
}

RunGlyphs& RunGlyphs::operator=(RunGlyphs&& other) noexcept {
    if (this != &other) {
        release();
        m_glyphCount = std::exchange(other.m_glyphCount, 0);
        m_textSize = std::exchange(other.m_textSize, 0);
        m_block = std::exchange(other.m_block, nullptr);
        m_chunk = std::exchange(other.m_chunk, nullptr);
    }
    return *this;
}

} // namespace ordexa::engine
