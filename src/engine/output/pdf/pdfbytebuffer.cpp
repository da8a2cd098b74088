/*
 * Enlarges the buffer by at least doubling it, so that many small appends cause few copies of the
 * bytes already written.
 */
#include "engine/output/pdf/pdfbytebuffer.h"

#include <algorithm>

namespace ordexa::engine::pdf {

void ByteBuffer::grow(size_t bytes) {
    const size_t capacity = std::max({m_capacity * 2, m_size + bytes, size_t(4096)});
    std::unique_ptr<char[]> data(new char[capacity]);
    if (m_size > 0)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

} // namespace ordexa::engine::pdf
