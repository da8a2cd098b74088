#pragma once

#include <QByteArrayView>
#include <cstring>
#include <memory>

namespace ordexa::engine::pdf {

// The bytes of a page's operators as they are written: appending is a copy into room already
// there, inline, where a QByteArray's append checks for sharing and calls into the library for
// each of the tens of thousands of pieces a list page has.
class ByteBuffer {
public:
    // Room for `bytes` more; write into it, then say where the writing ended.
    char* room(size_t bytes) {
        if (m_capacity - m_size < bytes)
            grow(bytes);
        return m_data.get() + m_size;
    }
    void endAt(const char* end) { m_size = size_t(end - m_data.get()); }

    void append(char byte) {
        *room(1) = byte;
        ++m_size;
    }
    void append(const char* bytes, size_t length) {
        std::memcpy(room(length), bytes, length);
        m_size += length;
    }
    template <size_t N> void append(const char (&literal)[N]) { append(literal, N - 1); }
    void append(QByteArrayView bytes) { append(bytes.data(), size_t(bytes.size())); }
    void append(const ByteBuffer& other) { append(other.m_data.get(), other.m_size); }

    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    QByteArrayView view() const { return {m_data.get(), qsizetype(m_size)}; }

private:
    void grow(size_t bytes);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace ordexa::engine::pdf
