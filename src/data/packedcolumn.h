#pragma once

#include <QString>
#include <QVariant>
#include <limits>
#include <vector>

namespace ordexa::data {

// One column of a table held in memory, kept compact: numbers, truth values and dates in their
// binary form, texts as Latin-1 (UTF-16 where a text needs it) in one block per column, a text
// that repeats a recent one stored once. A value becomes a QVariant only when it is read, and
// reads back exactly as it was given: its type, null or empty, every character. A column whose
// values are of mixed types (or of types without a packed form) keeps them as QVariants. Reads
// keep the texts read last at hand, so a column is read by one thread at a time.
class PackedColumn {
public:
    // A column of `rows` nulls.
    explicit PackedColumn(size_t rows = 0);

    size_t size() const { return m_rows; }
    // Called for every field of every record read: inline.
    void appendNull() {
        // A new word of null bits marks the next 64 rows null until they are set.
        if (m_rows++ % 64 == 0)
            m_nulls.push_back(~quint64(0));
        if (m_kind == Kind::Variants)
            m_variants.emplace_back();
        else if (m_kind != Kind::Empty && m_wideSlots)
            m_wide.push_back(0);
        else if (m_kind != Kind::Empty)
            m_narrow.push_back(0);
    }
    // Sets the last row's value; an invalid QVariant makes it null.
    void setLast(const QVariant& value);
    // The same as setLast(QVariant(text.toString())), without making the QString.
    void setLastText(QStringView text);
    void setLastText(QLatin1StringView text);
    // The same as setLast(QVariant(number)), without the QVariant where the column holds such numbers.
    void setLastNumber(qint32 number);
    void setLastNumber(qint64 number);
    void setLastNumber(double number);
    QVariant value(size_t row) const;
    // Gives back the room that growing left unused.
    void squeeze();

private:
    enum class Kind : quint8 {
        Empty,
        Text,
        Bytes,
        Int32,
        Int64,
        Double,
        Bool,
        DateTime,
        Date,
        Time,
        Variants
    };

    static Kind kindOf(const QVariant& value);
    void become(Kind kind);
    void becomeVariants();
    // Called for every value read and written: inline.
    bool isNull(size_t row) const { return (m_nulls[row / 64] >> (row % 64)) & 1; }
    void markNull(size_t row, bool null) {
        const quint64 bit = quint64(1) << (row % 64);
        if (null)
            m_nulls[row / 64] |= bit;
        else
            m_nulls[row / 64] &= ~bit;
    }
    quint64 slot(size_t row) const;
    void setSlot(size_t row, quint64 bits) {
        if (!m_wideSlots && bits > std::numeric_limits<quint32>::max())
            widenSlots();
        if (m_wideSlots)
            m_wide[row] = bits;
        else
            m_narrow[row] = quint32(bits);
    }
    void widenSlots();
    // Whether the column keeps its values as packed texts (an empty one starts to). Inline, as
    // what follows: every text of a job file is set through them.
    bool keepsTexts() {
        if (m_kind == Kind::Empty)
            become(Kind::Text);
        return m_kind == Kind::Text;
    }
    // The last row's value: these bits in its slot, a number's or a text's offset.
    void setLastSlot(quint64 bits) {
        markNull(m_rows - 1, false);
        setSlot(m_rows - 1, bits);
    }
    quint64 appendEntry(quint64 header, const void* data, size_t bytes);
    // The entry of a text of `bytes` bytes with this header: a recent one the same, or a new one.
    quint64 textEntry(quint64 header, const char* data, size_t bytes);
    quint64 textEntry(QStringView text);
    QVariant entryValue(quint64 offset) const;
    QVariant cachedEntryValue(quint64 offset) const;

    Kind m_kind = Kind::Empty;
    bool m_wideSlots = false;
    size_t m_rows = 0;
    std::vector<quint64> m_nulls;   // a bit per row, set for null (and past the last row)
    std::vector<quint32> m_narrow;  // the rows' values or text offsets, while they fit 32 bits
    std::vector<quint64> m_wide;    // the same, where they do not
    std::vector<char> m_entries;    // texts and byte arrays, each behind its length
    std::vector<quint32> m_recent;  // by hash: 1 + the offset of a recent text, 0 for none
    quint32 m_textsSinceRepeat = 0; // texts stored since the last one found among the recent
    std::vector<QVariant> m_variants;
    // The texts read last, by offset: reads change them, so a column is read by one thread at a time.
    mutable std::vector<std::pair<quint64, QVariant>> m_readCache;
    mutable quint32 m_uncachedReads = 0;
};

} // namespace ordexa::data
