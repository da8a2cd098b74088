#include "data/recordsettokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ordexa::data {

namespace {

constexpr qint64 blockSize = 1 << 16;
// More attributes than any recordset row has: the duplicate check below grows with the square.
constexpr size_t attributeLimit = 256;

constexpr bool startsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

constexpr bool continuesName(char c) {
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The characters of a name with its colon, looked up rather than compared one range after another.
constexpr auto nameCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = continuesName(char(c)) || c == ':';
    return table;
}();

bool inName(char c) {
    return nameCharacters[static_cast<unsigned char>(c)];
}

[[noreturn]] void giveUp() {
    throw TokenizerGaveUp();
}

// Whether `text`, with `available` bytes from it on, starts with the `length` bytes of `name`,
// which has sixteen bytes to spare after it. One comparison of sixteen bytes for the short names
// of a row where the processor does so: they are compared for every value of a job.
bool startsWithName(const char* text, qsizetype available, const char* name, qsizetype length) {
#if defined(__SSE2__)
    if (length <= 16 && available >= 16) {
        const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
        const auto same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(read, wanted)));
        const unsigned first = (1u << length) - 1;
        return (same & first) == first;
    }
#endif
    return std::memcmp(text, name, size_t(length)) == 0;
}

} // namespace

QStringView RecordsetTokenizer::Attributes::value(QStringView namespaceUri, QStringView name) const {
    for (const Attribute& attribute : m_list)
        if (attribute.local == name && attribute.uri == namespaceUri)
            return attribute.text;
    return {};
}

QStringView RecordsetTokenizer::Attributes::value(QStringView qualifiedName) const {
    for (const Attribute& attribute : m_list)
        if (attribute.qualified == qualifiedName)
            return attribute.text;
    return {};
}

bool RecordsetTokenizer::more() {
    if (m_atEnd)
        return false;
    // The block is read straight into the buffer, which keeps its memory from block to block.
    const qsizetype kept = m_buffer.size() - m_pos;
    std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
    m_pos = 0;
    m_buffer.resize(kept + blockSize);
    const qint64 read = m_device->read(m_buffer.data() + kept, blockSize);
    m_buffer.resize(kept + std::max<qint64>(read, 0));
    if (read <= 0) {
        m_atEnd = true;
        return false;
    }
    return true;
}

void RecordsetTokenizer::skipSomeBlanks() {
    do {
        const char* data = m_buffer.constData();
        while (m_pos < m_buffer.size() && isBlank(data[m_pos]))
            ++m_pos;
    } while (m_pos == m_buffer.size() && more());
}

RecordsetTokenizer::Span RecordsetTokenizer::readName(qsizetype& colon) {
    Span span{m_used, 0};
    if (!startsName(peek()))
        giveUp();
    // The name's characters in one piece from the block at hand, or from two when it ends there.
    for (;;) {
        const char* data = m_buffer.constData();
        qsizetype end = m_pos;
        while (end < m_buffer.size() && inName(data[end]))
            ++end;
        std::copy(data + m_pos, data + end, room(end - m_pos));
        m_used += end - m_pos;
        m_pos = end;
        if (m_pos < m_buffer.size() || !more())
            break;
    }
    const char16_t* first = m_chars.data() + span.start;
    const char16_t* last = m_chars.data() + m_used;
    const char16_t* found = std::find(first, last, u':');
    colon = found == last ? -1 : found - first;
    if (colon >= 0 && std::find(found + 1, last, u':') != last)
        giveUp();
    span.length = m_used - span.start;
    if (colon == 0 || colon == span.length - 1 || (colon > 0 && !startsName(char(first[colon + 1]))))
        giveUp();
    return span;
}

RecordsetTokenizer::Span RecordsetTokenizer::readNameAt(size_t index, qsizetype& colon, bool& repeated) {
    repeated = repeated && index < m_repeated.ends.size();
    if (repeated) {
        const qsizetype start = index == 0 ? 0 : m_repeated.ends[index - 1];
        const qsizetype length = m_repeated.ends[index] - start;
        // The same bytes, and no more of a name after them (a name at the block's end is read afresh).
        repeated = m_pos + length < m_buffer.size() &&
                   startsWithName(m_buffer.constData() + m_pos, m_buffer.size() - m_pos,
                                  m_repeated.bytes.constData() + start, length) &&
                   !inName(m_buffer.constData()[m_pos + length]);
        if (repeated) {
            m_pos += length;
            colon = m_repeated.colons[index];
            ++m_borrowedNames;
            return {start, length};
        }
    }
    copyBorrowedNames();
    return readName(colon);
}

// Inline, as takePlainRun() below: each is called from one place, for every value of a job.
inline bool RecordsetTokenizer::takeRepeatedName(size_t index, RawAttribute& attribute) {
    if (index >= m_repeated.ends.size())
        return false;
    const qsizetype start = m_repeated.ends[index - 1];
    const qsizetype length = m_repeated.ends[index] - start;
    const char* at = m_buffer.constData() + m_pos;
    const qsizetype available = m_buffer.size() - m_pos;
    if (available < length + 3 || !isBlank(at[0]) || at[length + 1] != '=' ||
        !startsWithName(at + 1, available - 1, m_repeated.bytes.constData() + start, length))
        return false;
    m_pos += length + 2;
    attribute.qualified = {start, length};
    attribute.colon = m_repeated.colons[index];
    ++m_borrowedNames;
    return true;
}

void RecordsetTokenizer::copyBorrowedNames() {
    const auto copy = [this](Span& span) {
        const auto from = m_repeated.chars.begin() + span.start;
        std::copy(from, from + span.length, room(span.length));
        span.start = m_used;
        m_used += span.length;
    };
    for (size_t i = 0; i < m_borrowedNames; ++i)
        copy(i == 0 ? m_elementName : m_raw[i - 1].qualified);
    m_borrowedNames = 0;
}

void RecordsetTokenizer::rememberNames(const Span& elementName, qsizetype elementColon) {
    RepeatedNames& names = m_repeated;
    names.bytes.clear();
    names.ends.clear();
    names.colons.clear();
    const auto remember = [&](Span span, qsizetype colon) {
        for (QChar c : view(span))
            names.bytes.append(char(c.unicode()));
        names.ends.push_back(names.bytes.size());
        names.colons.push_back(colon);
    };
    remember(elementName, elementColon);
    for (const RawAttribute& attribute : m_raw)
        remember(attribute.qualified, attribute.colon);
    names.chars.assign(names.bytes.begin(), names.bytes.end());
    names.bytes.append(16, '\0'); // for startsWithName()
    // The same views, into the names' own characters: the index-th name's span was `span`.
    const auto moved = [&](const Attribute& attribute, Span span, size_t index) {
        const char16_t* start = names.chars.data() + (index == 0 ? 0 : names.ends[index - 1]);
        const auto into = [&](QStringView part) {
            return QStringView(start + (part.utf16() - (m_chars.data() + span.start)), part.size());
        };
        return Attribute{attribute.uri, into(attribute.local), into(attribute.qualified), {}, {}};
    };
    names.element = moved(m_element, elementName, 0);
    names.attributes.clear();
    for (size_t i = 0; i < m_raw.size(); ++i)
        names.attributes.push_back(moved(m_attributes.m_list[i], m_raw[i].qualified, i + 1));
    names.scopeGeneration = m_scopeGeneration;
    names.valid = true;
    m_namesId = ++names.id;
}

void RecordsetTokenizer::append(char32_t c) {
    m_valueIsLatin1 = m_valueIsLatin1 && c < 0x100;
    if (c > 0xFFFF) {
        put(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        put(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        put(char16_t(c));
    }
}

// The plain characters end at a byte below the blank or beyond ASCII, the value's quote, '&' or
// '<'. Sixteen bytes are searched and widened at a time where the processor does so (room()
// leaves the sixteen to spare that the last block writes past the run).
inline void RecordsetTokenizer::takePlainRun(unsigned char quote) {
    const auto* data = reinterpret_cast<const unsigned char*>(m_buffer.constData());
    const qsizetype size = m_buffer.size();
    qsizetype from = m_pos;
#if defined(__SSE2__)
    const __m128i quotes = _mm_set1_epi8(char(quote));
    const __m128i ampersands = _mm_set1_epi8('&');
    const __m128i lessThans = _mm_set1_epi8('<');
    const __m128i blanks = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    for (; from + 16 <= size; from += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        char16_t* to = room(16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(room(m_bytes, m_usedBytes, 16)), block);
        // Compared as signed bytes, those beyond ASCII are below the blank as well.
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(block, blanks), _mm_cmpeq_epi8(block, quotes)),
                         _mm_or_si128(_mm_cmpeq_epi8(block, ampersands), _mm_cmpeq_epi8(block, lessThans)));
        if (const int mask = _mm_movemask_epi8(stops)) {
            const int plain = std::countr_zero(unsigned(mask));
            m_used += plain;
            m_usedBytes += plain;
            m_pos = from + plain;
            return;
        }
        m_used += 16;
        m_usedBytes += 16;
    }
#endif
    for (; from < size; ++from) {
        const unsigned char b = data[from];
        if (b < 0x20 || b >= 0x80 || b == quote || b == '&' || b == '<')
            break;
        put(char16_t(b));
    }
    m_pos = from;
}

// A quoted value. Qt's reader turns tabs and line breaks inside values into blanks and expands
// character references; such values are left to it.
RecordsetTokenizer::Span RecordsetTokenizer::readValue(Span& bytes) {
    const char quote = next();
    if (quote != '\'' && quote != '"')
        giveUp();
    Span span{m_used, 0};
    bytes = {m_usedBytes, 0};
    room(m_bytes, m_usedBytes, 0); // an empty value's bytes are empty, not null
    m_valueIsLatin1 = true;
    for (;;) {
        // The plain characters, most of a value, go over in one piece from the block at hand.
        takePlainRun(static_cast<unsigned char>(quote));
        const auto c = static_cast<unsigned char>(next());
        if (c == static_cast<unsigned char>(quote))
            break;
        if (c < 0x20 || c == '<')
            giveUp();
        if (c == '&') {
            char entity[5];
            qsizetype length = 0;
            for (char e = next(); e != ';'; e = next()) {
                if (length == 4)
                    giveUp();
                entity[length++] = e;
            }
            entity[length] = '\0';
            static constexpr struct {
                const char* name;
                char16_t c;
            } predefined[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};
            bool known = false;
            for (const auto& [name, expansion] : predefined)
                if (std::strcmp(entity, name) == 0) {
                    put(expansion);
                    known = true;
                }
            if (!known)
                giveUp();
            continue;
        }
        if (c < 0x80) {
            put(char16_t(c));
            continue;
        }
        // UTF-8: the shortest form only, no surrogates, nothing past U+10FFFF, no U+FFFE/U+FFFF.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (length == 0 || c > 0xF4)
            giveUp();
        char32_t cp = c & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto t = static_cast<unsigned char>(next());
            if ((t & 0xC0) != 0x80)
                giveUp();
            cp = (cp << 6) | (t & 0x3F);
        }
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            giveUp();
        append(cp);
    }
    span.length = m_used - span.start;
    bytes.length = m_valueIsLatin1 ? m_usedBytes - bytes.start : -1;
    return span;
}

QStringView RecordsetTokenizer::resolve(QStringView prefix, bool element) const {
    if (prefix == u"xml" || prefix == u"xmlns")
        giveUp();
    if (prefix.isEmpty() && !element)
        return {};
    for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it)
        if (it->prefix == prefix)
            return it->uri;
    if (!prefix.isEmpty())
        giveUp(); // an undeclared prefix
    return {};
}

void RecordsetTokenizer::readStartTag() {
    m_used = 0;
    m_usedBytes = 0;
    m_borrowedNames = 0;
    qsizetype colon = -1;
    bool repeated = m_repeated.valid && m_repeated.scopeGeneration == m_scopeGeneration;
    std::vector<RawAttribute>& raw = m_raw;
    raw.clear();
    m_elementName = readNameAt(0, colon, repeated);
    const qsizetype elementColon = colon;
    const size_t scopeSize = m_scope.size();
    bool empty = false;
    for (;;) {
        RawAttribute attribute;
        if (!repeated || !takeRepeatedName(raw.size() + 1, attribute)) {
            const bool spaced = isBlank(peek());
            skipBlanks();
            const char c = next();
            if (c == '>')
                break;
            if (c == '/') {
                if (next() != '>')
                    giveUp();
                empty = true;
                break;
            }
            --m_pos;
            if (!spaced || raw.size() >= attributeLimit)
                giveUp();
            attribute.qualified = readNameAt(raw.size() + 1, attribute.colon, repeated);
            skipBlanks();
            if (next() != '=')
                giveUp();
        }
        skipBlanks();
        attribute.text = readValue(attribute.bytes);
        raw.push_back(attribute);
    }
    if (repeated && raw.size() + 1 == m_repeated.ends.size()) {
        // The last tag's names: what they declare, their namespaces and their being unique is known.
        // A tag named so after another such keeps the list it has and only takes its values.
        if (!m_attributesRepeated)
            m_attributes.m_list = m_repeated.attributes;
        m_attributesRepeated = true;
        Attribute* const attributes = m_attributes.m_list.data(); // its size and place stay
        for (size_t i = 0, count = raw.size(); i < count; ++i) {
            attributes[i].text = view(raw[i].text);
            attributes[i].bytes = latin1(raw[i].bytes);
        }
        m_element = m_repeated.element;
        m_namesId = m_repeated.id;
    } else {
        copyBorrowedNames();
        m_attributesRepeated = false;
        m_namesId = 0;
        nameAttributes(m_elementName, elementColon, scopeSize);
    }
    m_openStarts.push_back(m_openNames.size());
    m_openNames.insert(m_openNames.end(), m_element.qualified.utf16(),
                       m_element.qualified.utf16() + m_element.qualified.size());
    m_scopeSizes.push_back(scopeSize);
    m_pendingEnd = empty;
}

void RecordsetTokenizer::nameAttributes(const Span& elementName, qsizetype elementColon, size_t scopeSize) {
    const std::vector<RawAttribute>& raw = m_raw;
    // Views are made only now: the characters' vector no longer grows. Declarations first, as
    // they count for the whole tag; an attribute named twice has the same namespace and local
    // name twice, which the second loop refuses.
    const auto isDeclaration = [](QStringView qualified, qsizetype colon) {
        return qualified.left(colon < 0 ? qualified.size() : colon) == u"xmlns";
    };
    m_attributes.m_list.clear();
    for (const RawAttribute& attribute : raw) {
        const QStringView qualified = view(attribute.qualified);
        if (!isDeclaration(qualified, attribute.colon))
            continue;
        const QStringView declared = attribute.colon < 0 ? QStringView() : qualified.mid(attribute.colon + 1);
        const QStringView uri = view(attribute.text);
        if (declared == u"xml" || declared == u"xmlns" || (!declared.isEmpty() && uri.isEmpty()))
            giveUp();
        for (size_t i = scopeSize; i < m_scope.size(); ++i)
            if (m_scope[i].prefix == declared)
                giveUp();
        m_scope.push_back({declared.toString(), uri.toString()});
        ++m_scopeGeneration;
    }
    for (const RawAttribute& attribute : raw) {
        const QStringView qualified = view(attribute.qualified);
        if (isDeclaration(qualified, attribute.colon))
            continue;
        const QStringView prefix = attribute.colon < 0 ? QStringView() : qualified.left(attribute.colon);
        const QStringView local = attribute.colon < 0 ? qualified : qualified.mid(attribute.colon + 1);
        const QStringView uri = resolve(prefix, false);
        for (const Attribute& earlier : m_attributes.m_list)
            if (earlier.local == local && earlier.uri == uri)
                giveUp();
        m_attributes.m_list.push_back({uri, local, qualified, view(attribute.text), latin1(attribute.bytes)});
    }
    const QStringView qualified = view(elementName);
    const QStringView prefix = elementColon < 0 ? QStringView() : qualified.left(elementColon);
    m_element = {resolve(prefix, true),
                 elementColon < 0 ? qualified : qualified.mid(elementColon + 1),
                 qualified,
                 {},
                 {}};
    if (m_scope.size() == scopeSize)
        rememberNames(elementName, elementColon);
}

void RecordsetTokenizer::readEndTag() {
    for (size_t i = m_openStarts.back(); i < m_openNames.size(); ++i)
        if (next() != char(m_openNames[i]))
            giveUp();
    if (continuesName(peek()) || peek() == ':')
        giveUp();
    skipBlanks();
    if (next() != '>')
        giveUp();
}

RecordsetTokenizer::Token RecordsetTokenizer::readToken() {
    if (m_pendingEnd) {
        m_pendingEnd = false;
    } else {
        if (m_rootDone)
            return Token::Document;
        skipBlanks();
        if (next() != '<')
            giveUp(); // text, or the end before the root closed
        if (peek() != '/') {
            readStartTag();
            return Token::Start;
        }
        ++m_pos;
        if (m_openStarts.empty())
            giveUp();
        readEndTag();
    }
    if (m_scope.size() != m_scopeSizes.back()) {
        m_scope.resize(m_scopeSizes.back());
        ++m_scopeGeneration;
    }
    m_scopeSizes.pop_back();
    m_openNames.resize(m_openStarts.back());
    m_openStarts.pop_back();
    if (m_openStarts.empty()) {
        m_rootDone = true;
        // What follows the root is left to Qt's reader, which has its own view on it; a NUL too,
        // for a file read to its end must have had every byte checked.
        skipBlanks();
        if (m_pos < m_buffer.size() || more())
            giveUp();
    }
    return Token::End;
}

bool RecordsetTokenizer::readNextStartElement() {
    return readToken() == Token::Start;
}

void RecordsetTokenizer::skipCurrentElement() {
    for (int depth = 1; depth > 0;) {
        const Token token = readToken();
        if (token == Token::Document)
            giveUp();
        depth += token == Token::Start ? 1 : -1;
    }
}

} // namespace ordexa::data
