#include "data/packedcolumn.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ordexa::data {

namespace {

// An entry's header: its length, then what it holds in the two lowest bits.
enum Encoding : quint64 { Latin1 = 0, Utf16 = 1, NullValue = 2, RawBytes = 3 };

// Repeats are looked for among this many recent texts at most; a column of few rows looks among
// fewer, so that a table of many columns stays small.
constexpr size_t maxRecent = 4096;
constexpr quint32 textsWithoutRepeat = 256;

// Reading a text again (a group's name, a unit, the same record's field in another expression)
// shares the copy made before. Only a column read this often gets the cache.
constexpr size_t readCacheSize = 16;
constexpr quint32 readsBeforeCaching = 256;

// The data pointer leads into the column's byte block and holds only until that block grows.
struct Entry {
    quint64 length;
    Encoding encoding;
    const char* data;
};

// Reads the header seven bits at a time, lowest group first; a set high bit says another byte
// follows. A Latin-1 text of 100 characters has the header 100 << 2 = 400, stored as 0x90 0x03:
// 0x10 + (3 << 7) = 400, which gives back length 100 and encoding 0.
Entry readEntry(const std::vector<char>& entries, quint64 offset) {
    const char* p = entries.data() + offset;
    quint64 header = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        header |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    return {header >> 2, Encoding(header & 3), p};
}

// A hash of an entry's header and of its first, middle and last eight bytes: enough to tell
// recent values apart, at a fraction of the cost of hashing every byte. A collision only stores
// a repeat twice.
size_t recentHash(quint64 header, const char* data, size_t bytes) {
    quint64 hash = header;
    const auto mix = [&hash](quint64 bits) { hash = (hash ^ bits) * 0x9E3779B97F4A7C15ULL; };
    if (bytes < 8) {
        for (size_t i = 0; i < bytes; ++i)
            mix(static_cast<unsigned char>(data[i]));
    } else {
        for (const size_t at : {size_t(0), bytes / 2 - 4, bytes - 8}) {
            quint64 bits = 0;
            std::memcpy(&bits, data + at, sizeof bits);
            mix(bits);
        }
    }
    return size_t(hash >> 32);
}

// Writes the text's characters as Latin-1 to `to`, false when one is beyond it (then `to` holds
// part of them). Sixteen characters at a time where the processor packs them so: the test and
// the narrowing are one pass instead of two, a character at a time, over every text of a job.
bool narrowToLatin1(QStringView text, char* to) {
    const char16_t* from = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i highBytes = _mm_set1_epi16(short(0xFF00));
    for (; i + 16 <= size; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), highBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < size; ++i) {
        if (from[i] >= 0x100)
            return false;
        to[i] = char(from[i]);
    }
    return true;
}

} // namespace

PackedColumn::PackedColumn(size_t rows) {
    for (size_t row = 0; row < rows; ++row)
        appendNull();
}

PackedColumn::Kind PackedColumn::kindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    case QMetaType::Int:
        return Kind::Int32;
    case QMetaType::LongLong:
        return Kind::Int64;
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QDateTime: {
        // Only a date-time in UTC comes back the same from its milliseconds.
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() && dateTime.timeSpec() == Qt::UTC ? Kind::DateTime : Kind::Variants;
    }
    case QMetaType::QDate:
        return value.toDate().isValid() ? Kind::Date : Kind::Variants;
    case QMetaType::QTime:
        return value.toTime().isValid() ? Kind::Time : Kind::Variants;
    default:
        return Kind::Variants;
    }
}

// Runs only on a column whose rows have all been null, for which appendNull() made no slots. Each
// of those rows gets a filler slot here, so that slots and rows line up again; the null bit keeps
// the filler from being read.
void PackedColumn::become(Kind kind) {
    m_kind = kind;
    if (kind == Kind::Variants) {
        m_variants.resize(m_rows);
        return;
    }
    // Texts and byte arrays start narrow, since their slots are offsets that setSlot() can widen
    // later. A time of day is at most 86,399,999 milliseconds and fits 32 bits; a Julian day may
    // be negative and needs the wide form.
    m_wideSlots = kind == Kind::Int64 || kind == Kind::Double || kind == Kind::DateTime || kind == Kind::Date;
    if (m_wideSlots)
        m_wide.assign(m_rows, 0);
    else
        m_narrow.assign(m_rows, 0);
}

void PackedColumn::becomeVariants() {
    std::vector<QVariant> values;
    values.reserve(m_rows);
    for (size_t row = 0; row < m_rows; ++row)
        values.push_back(value(row));
    m_narrow = {};
    m_wide = {};
    m_entries = {};
    m_recent = {};
    m_textsSinceRepeat = 0;
    m_readCache = {};
    m_wideSlots = false;
    m_variants = std::move(values);
    m_kind = Kind::Variants;
}

quint64 PackedColumn::slot(size_t row) const {
    return m_wideSlots ? m_wide[row] : m_narrow[row];
}

void PackedColumn::widenSlots() {
    // The texts passed 4 GiB: their offsets need the wide form from now on.
    m_wide.assign(m_narrow.begin(), m_narrow.end());
    m_narrow = {};
    m_wideSlots = true;
}

quint64 PackedColumn::appendEntry(quint64 header, const void* data, size_t bytes) {
    const quint64 offset = m_entries.size();
    // The loop runs at least once, because the header of an empty Latin-1 text is 0 and still
    // needs its byte.
    do {
        const auto low = char(header & 0x7f);
        header >>= 7;
        m_entries.push_back(header ? char(low | 0x80) : low);
    } while (header);
    m_entries.insert(m_entries.end(), static_cast<const char*>(data), static_cast<const char*>(data) + bytes);
    return offset;
}

// Inline into its two callers: every text of a job file goes through it.
inline quint64 PackedColumn::textEntry(quint64 header, const char* data, size_t bytes) {
    // Looking for a repeat costs a comparison in a column whose texts never repeat (article
    // numbers, codes): after a long run without one only every 16th text is looked for (and
    // remembered), until a repeat turns up again.
    quint32* recent = nullptr;
    if (m_textsSinceRepeat < textsWithoutRepeat || m_textsSinceRepeat % 16 == 0) {
        if (m_recent.size() < maxRecent && m_rows >= m_recent.size() * 4)
            m_recent.assign(std::max<size_t>(16, m_recent.size() * 4), 0);
        recent = &m_recent[recentHash(header, data, bytes) & (m_recent.size() - 1)];
        if (*recent != 0) {
            // The same text is the same header (length and encoding) and the same bytes.
            const Entry entry = readEntry(m_entries, *recent - 1);
            if ((entry.length << 2 | entry.encoding) == header &&
                (bytes == 0 || std::memcmp(entry.data, data, bytes) == 0)) {
                m_textsSinceRepeat = 0;
                return *recent - 1;
            }
        }
    }
    ++m_textsSinceRepeat;
    const quint64 offset = appendEntry(header, data, bytes);
    if (recent)
        *recent = offset < std::numeric_limits<quint32>::max() ? quint32(offset + 1) : 0;
    return offset;
}

quint64 PackedColumn::textEntry(QStringView text) {
    if (text.isNull())
        return textEntry(NullValue, nullptr, 0);
    const auto length = quint64(text.size());
    QVarLengthArray<char, 256> latin1(text.size());
    if (narrowToLatin1(text, latin1.data()))
        return textEntry(length << 2 | Latin1, latin1.data(), length);
    return textEntry(length << 2 | Utf16, reinterpret_cast<const char*>(text.utf16()),
                     length * sizeof(char16_t));
}

QVariant PackedColumn::entryValue(quint64 offset) const {
    const Entry entry = readEntry(m_entries, offset);
    const auto length = qsizetype(entry.length);
    switch (entry.encoding) {
    case Latin1:
        return QString::fromLatin1(entry.data, length);
    case Utf16: {
        QString text(length, Qt::Uninitialized);
        // Copied bytewise, as an entry can start at an odd address where char16_t must not be read
        // directly.
        std::memcpy(text.data(), entry.data, size_t(length) * sizeof(char16_t));
        return text;
    }
    case NullValue:
        // This is a row given a null string or byte array, not a null row: the QVariant is valid
        // and keeps its type.
        return m_kind == Kind::Text ? QVariant(QString()) : QVariant(QByteArray());
    case RawBytes:
        return QByteArray(entry.data, length);
    }
    return {};
}

QVariant PackedColumn::cachedEntryValue(quint64 offset) const {
    if (m_readCache.empty()) {
        // The first 255 reads go straight to the entry; the 256th sets up the cache.
        if (++m_uncachedReads < readsBeforeCaching)
            return entryValue(offset);
        m_readCache.assign(readCacheSize, {std::numeric_limits<quint64>::max(), QVariant()});
    }
    // Offset 100 goes to place (100 ^ 3) % 16 = 7. Another offset with the same place simply
    // replaces it. Places not yet used carry the highest offset, which no entry has.
    auto& [cachedOffset, cachedValue] = m_readCache[(offset ^ (offset >> 5)) % readCacheSize];
    if (cachedOffset != offset)
        std::tie(cachedOffset, cachedValue) = std::pair(offset, entryValue(offset));
    return cachedValue;
}

// Needs a row to exist, as the last one is found by m_rows - 1. Setting it again is allowed; a
// replaced text stays in the byte block.
void PackedColumn::setLast(const QVariant& value) {
    const size_t row = m_rows - 1;
    if (!value.isValid()) {
        // A null leaves the kind alone, so nulls never push a column into QVariants. The old slot
        // value stays behind the bit.
        markNull(row, true);
        if (m_kind == Kind::Variants)
            m_variants[row] = QVariant();
        return;
    }
    const Kind kind = kindOf(value);
    if (m_kind == Kind::Empty)
        become(kind);
    else if (m_kind != kind && m_kind != Kind::Variants)
        becomeVariants();
    markNull(row, false);
    // The switch goes by the column's kind, which may just have become Variants, and not by the
    // value's. In the packed cases the two are equal, which makes the casts from constData() below
    // valid.
    switch (m_kind) {
    case Kind::Empty:
        break;
    case Kind::Variants:
        m_variants[row] = value;
        break;
    case Kind::Text:
        setSlot(row, textEntry(*static_cast<const QString*>(value.constData())));
        break;
    case Kind::Bytes: {
        const auto& bytes = *static_cast<const QByteArray*>(value.constData());
        // Byte arrays are not checked for repeats; each is stored in full.
        setSlot(row, bytes.isNull() ? appendEntry(NullValue, nullptr, 0)
                                    : appendEntry(quint64(bytes.size()) << 2 | RawBytes, bytes.constData(),
                                                  size_t(bytes.size())));
        break;
    }
    case Kind::Int32:
        // The cast to quint32 keeps -1 as 0xFFFFFFFF. Widened with its sign it would exceed 32
        // bits and make setSlot() switch the column to wide slots; value() restores the sign.
        setSlot(row, quint32(value.toInt()));
        break;
    case Kind::Int64:
        setSlot(row, quint64(value.toLongLong()));
        break;
    case Kind::Double: {
        const double number = value.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        setSlot(row, bits);
        break;
    }
    case Kind::Bool:
        setSlot(row, value.toBool() ? 1 : 0);
        break;
    case Kind::DateTime:
        setSlot(row, quint64(value.toDateTime().toMSecsSinceEpoch()));
        break;
    case Kind::Date:
        setSlot(row, quint64(value.toDate().toJulianDay()));
        break;
    case Kind::Time:
        setSlot(row, quint32(value.toTime().msecsSinceStartOfDay()));
        break;
    }
}

void PackedColumn::setLastText(QStringView text) {
    if (!keepsTexts()) {
        setLast(QVariant(text.toString()));
        return;
    }
    setLastSlot(textEntry(text));
}

void PackedColumn::setLastText(QLatin1StringView text) {
    if (!keepsTexts() || text.isNull()) {
        setLast(QVariant(QString(text)));
        return;
    }
    const auto length = quint64(text.size());
    setLastSlot(textEntry(length << 2 | Latin1, text.data(), length));
}

void PackedColumn::setLastNumber(qint32 number) {
    if (m_kind != Kind::Int32)
        setLast(QVariant(number));
    else
        setLastSlot(quint32(number));
}

void PackedColumn::setLastNumber(qint64 number) {
    if (m_kind != Kind::Int64)
        setLast(QVariant(qlonglong(number)));
    else
        setLastSlot(quint64(number));
}

void PackedColumn::setLastNumber(double number) {
    if (m_kind != Kind::Double) {
        setLast(QVariant(number));
        return;
    }
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    setLastSlot(bits);
}

QVariant PackedColumn::value(size_t row) const {
    if (row >= m_rows)
        throw std::out_of_range("PackedColumn: no such row");
    if (m_kind == Kind::Variants)
        return m_variants[row];
    // This must precede slot(): an Empty column has no slots, and a null row's slot holds nothing
    // meaningful.
    if (m_kind == Kind::Empty || isNull(row))
        return {};
    const quint64 bits = slot(row);
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Variants:
        break;
    case Kind::Text:
    case Kind::Bytes:
        return cachedEntryValue(bits);
    case Kind::Int32:
        return int(qint32(quint32(bits)));
    case Kind::Int64:
        return qlonglong(bits);
    case Kind::Double: {
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case Kind::Bool:
        return bits != 0;
    case Kind::DateTime:
        return QDateTime::fromMSecsSinceEpoch(qint64(bits), Qt::UTC);
    case Kind::Date:
        return QDate::fromJulianDay(qint64(bits));
    case Kind::Time:
        return QTime::fromMSecsSinceStartOfDay(int(bits));
    }
    return {};
}

void PackedColumn::squeeze() {
    m_nulls.shrink_to_fit();
    m_narrow.shrink_to_fit();
    m_wide.shrink_to_fit();
    m_entries.shrink_to_fit();
    m_variants.shrink_to_fit();
    // The column can still grow afterwards: textEntry() starts a new table, though repeats of
    // earlier texts are no longer recognised.
    m_recent = {};
}

} // namespace ordexa::data
