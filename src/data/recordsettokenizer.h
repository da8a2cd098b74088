#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <vector>

namespace ordexa::data {

// Thrown by RecordsetTokenizer where the file holds more of XML than it reads itself, or
// something wrong: the caller reads the file again with the full XML reader, which decides.
struct TokenizerGaveUp {};

// A lighter reader than Qt's stream reader for the XML the recordset writers produce: elements,
// attributes in single or double quotes, the five predefined entities, namespace declarations and
// whitespace between elements, read in blocks from UTF-8. It offers the few calls of
// QXmlStreamReader that the recordset parser makes, with the same meaning. Anything beyond that
// (declarations, comments, processing instructions, character references, text, whitespace other
// than blanks inside values, names beyond ASCII), bytes that are no UTF-8 and every error throw
// TokenizerGaveUp, so the files it reads it reads exactly as Qt's reader does, and every other
// file is Qt's to judge. It checks every byte of a file it reads to the end: such a file is valid
// UTF-8 throughout, whatever encoding it was handed over as.
class RecordsetTokenizer {
public:
    struct Attribute {
        QStringView namespaceUri() const { return uri; }
        QStringView name() const { return local; }
        QStringView qualifiedName() const { return qualified; }
        QStringView value() const { return text; }
        // The value as Latin-1 when every character of it is, else a view of no data.
        QLatin1StringView latin1() const { return bytes; }
        QStringView uri, local, qualified, text;
        QLatin1StringView bytes;
    };
    class Attributes {
    public:
        QStringView value(QStringView namespaceUri, QStringView name) const;
        QStringView value(QStringView qualifiedName) const;
        const Attribute* begin() const { return m_list.data(); }
        const Attribute* end() const { return m_list.data() + m_list.size(); }

    private:
        friend class RecordsetTokenizer;
        std::vector<Attribute> m_list;
    };

    explicit RecordsetTokenizer(QIODevice* utf8) : m_device(utf8) {}

    bool readNextStartElement();
    void skipCurrentElement();
    QStringView name() const { return m_element.local; }
    QStringView namespaceUri() const { return m_element.uri; }
    QStringView qualifiedName() const { return m_element.qualified; }
    const Attributes& attributes() const { return m_attributes; }
    // The same for two start tags when their element and attribute names are the same, in the same
    // order and the same namespaces, as the tokenizer found them repeated; 0 when it did not look.
    quint64 namesId() const { return m_namesId; }
    bool hasError() const { return false; }

private:
    enum class Token { Start, End, Document };
    struct Declaration {
        QString prefix;
        QString uri;
    };
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    struct RawAttribute {
        Span qualified;
        qsizetype colon = -1; // within the qualified name
        Span text;
        Span bytes; // in m_bytes; a length of -1 where the value is beyond Latin-1
    };
    // The names of the last start tag that declared nothing, taken apart. Every row of a recordset
    // repeats its predecessor's names; a tag whose names are these, in this order, under the same
    // declarations, is named as that one was, without taking its names apart again.
    struct RepeatedNames {
        QByteArray bytes;              // the element's name, then each attribute's, one after another,
                                       // then sixteen NULs
        std::vector<qsizetype> ends;   // where each ends in bytes
        std::vector<qsizetype> colons; // within each name, -1 for none
        std::vector<char16_t> chars;   // bytes as UTF-16, for the views below
        Attribute element;             // views into chars and the declarations
        std::vector<Attribute> attributes;
        quint64 scopeGeneration = 0;
        quint64 id = 0;
        bool valid = false;
    };

    Token readToken();
    void readStartTag();
    void readEndTag();
    bool more();
    // A NUL stands for the end: no recordset holds one, so it is refused wherever it stands.
    char peek() {
        if (m_pos == m_buffer.size() && !more())
            return '\0';
        return m_buffer.constData()[m_pos];
    }
    char next() {
        const char c = peek();
        if (c == '\0')
            throw TokenizerGaveUp();
        ++m_pos;
        return c;
    }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void skipBlanks() {
        // Between a name and its "=" and the like there is mostly nothing to skip, between
        // attributes one blank.
        const char* data = m_buffer.constData();
        if (m_pos < m_buffer.size() && !isBlank(data[m_pos]))
            return;
        if (m_pos + 1 < m_buffer.size() && !isBlank(data[m_pos + 1])) {
            ++m_pos;
            return;
        }
        skipSomeBlanks();
    }
    void skipSomeBlanks();
    Span readName(qsizetype& colon);
    // readName() for the index-th name of a tag, taken from m_repeated when the same name stands here:
    // then its characters stay there, and the span counts in m_repeated.chars until copyBorrowedNames().
    Span readNameAt(size_t index, qsizetype& colon, bool& repeated);
    // readNameAt() in one go for the index-th name (not the first) where it stands as rows have it,
    // after a blank and before its "=", which it takes too; false, taking nothing, where it does not.
    bool takeRepeatedName(size_t index, RawAttribute& attribute);
    // The names taken from m_repeated so far copied into m_chars, for a tag that is named afresh.
    void copyBorrowedNames();
    // The attributes and the element named from m_raw: declarations, namespaces, duplicates.
    void nameAttributes(const Span& elementName, qsizetype elementColon, size_t scopeSize);
    void rememberNames(const Span& elementName, qsizetype elementColon);
    // The value's characters in m_chars, its bytes in m_bytes (see RawAttribute::bytes).
    Span readValue(Span& bytes);
    // Room for `count` more characters after the `used` ones, and for sixteen beyond.
    template <typename C> static C* room(std::vector<C>& chars, qsizetype used, qsizetype count) {
        if (used + count + 16 > qsizetype(chars.size()))
            chars.resize(std::max(chars.size() * 2, size_t(used + count + 16)));
        return chars.data() + used;
    }
    char16_t* room(qsizetype count) { return room(m_chars, m_used, count); }
    // A value's character, as UTF-16 and, where it is Latin-1, as its byte.
    void put(char16_t c) {
        *room(1) = c;
        ++m_used;
        *room(m_bytes, m_usedBytes++, 1) = char(c);
    }
    void append(char32_t c);
    // A value's plain characters from m_pos on, within the block at hand.
    void takePlainRun(unsigned char quote);
    QStringView view(Span span) const { return QStringView(m_chars.data() + span.start, span.length); }
    QLatin1StringView latin1(Span span) const {
        return span.length < 0 ? QLatin1StringView()
                               : QLatin1StringView(m_bytes.data() + span.start, span.length);
    }
    QStringView resolve(QStringView prefix, bool element) const;

    QIODevice* m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_rootDone = false;
    bool m_pendingEnd = false;         // an empty element's end, reported after its start
    std::vector<char16_t> m_openNames; // the qualified names of the open elements, one after another
    std::vector<size_t> m_openStarts;  // where each begins
    std::vector<size_t> m_scopeSizes;  // declarations in force when each open element began
    std::vector<Declaration> m_scope;
    quint64 m_scopeGeneration = 0; // counts the changes of m_scope
    RepeatedNames m_repeated;
    quint64 m_namesId = 0;
    // The current tag's names and values: the first m_used of m_chars, the rest room to grow in.
    // Grown by hand, so that a value's plain characters are widened sixteen at a time straight
    // into it as they are found (a vector's insert copies them one by one after the search).
    std::vector<char16_t> m_chars;
    qsizetype m_used = 0;
    // The current tag's values once more as Latin-1 (their bytes, as far as they are Latin-1), so
    // that a column of texts takes them as they are.
    std::vector<char> m_bytes;
    qsizetype m_usedBytes = 0;
    bool m_valueIsLatin1 = true;
    Span m_elementName;
    size_t m_borrowedNames = 0;        // the tag's first names, left in m_repeated.chars
    bool m_attributesRepeated = false; // m_attributes holds m_repeated's names
    Attribute m_element;
    Attributes m_attributes;
    std::vector<RawAttribute> m_raw;
};

} // namespace ordexa::data
