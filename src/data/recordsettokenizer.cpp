#include "data/recordsettokenizer.h"

#include <algorithm>
#include <cstring>

namespace ordexa::data {

namespace {

constexpr qint64 blockSize = 1 << 16;
// More attributes than any recordset row has: the duplicate check below grows with the square.
constexpr size_t attributeLimit = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool startsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool continuesName(char c) {
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

[[noreturn]] void giveUp() {
    throw TokenizerGaveUp();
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
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray block = m_device->read(blockSize);
    if (block.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += block;
    return true;
}

void RecordsetTokenizer::skipBlanks() {
    while (isSpace(peek()))
        ++m_pos;
}

RecordsetTokenizer::Span RecordsetTokenizer::readName(qsizetype& colon) {
    Span span{qsizetype(m_chars.size()), 0};
    if (!startsName(peek()))
        giveUp();
    // The name's characters in one piece from the block at hand, or from two when it ends there.
    for (;;) {
        const char* data = m_buffer.constData();
        qsizetype end = m_pos;
        while (end < m_buffer.size() && (continuesName(data[end]) || data[end] == ':'))
            ++end;
        m_chars.insert(m_chars.end(), data + m_pos, data + end);
        m_pos = end;
        if (m_pos < m_buffer.size() || !more())
            break;
    }
    const auto first = m_chars.begin() + span.start;
    const auto found = std::find(first, m_chars.end(), u':');
    colon = found == m_chars.end() ? -1 : found - first;
    if (colon >= 0 && std::find(found + 1, m_chars.end(), u':') != m_chars.end())
        giveUp();
    span.length = qsizetype(m_chars.size()) - span.start;
    if (colon == 0 || colon == span.length - 1 ||
        (colon > 0 && !startsName(char(m_chars[size_t(span.start + colon + 1)]))))
        giveUp();
    return span;
}

void RecordsetTokenizer::append(char32_t c) {
    if (c > 0xFFFF) {
        m_chars.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
        m_chars.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        m_chars.push_back(char16_t(c));
    }
}

// A quoted value. Qt's reader turns tabs and line breaks inside values into blanks and expands
// character references; such values are left to it.
RecordsetTokenizer::Span RecordsetTokenizer::readValue() {
    const char quote = next();
    if (quote != '\'' && quote != '"')
        giveUp();
    Span span{qsizetype(m_chars.size()), 0};
    for (;;) {
        // The plain characters, most of a value, go over in one piece from the block at hand.
        const auto* data = reinterpret_cast<const unsigned char*>(m_buffer.constData());
        qsizetype plainEnd = m_pos;
        while (plainEnd < m_buffer.size()) {
            const unsigned char b = data[plainEnd];
            if (b < 0x20 || b >= 0x80 || b == static_cast<unsigned char>(quote) || b == '&' || b == '<')
                break;
            ++plainEnd;
        }
        m_chars.insert(m_chars.end(), data + m_pos, data + plainEnd);
        m_pos = plainEnd;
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
                    m_chars.push_back(expansion);
                    known = true;
                }
            if (!known)
                giveUp();
            continue;
        }
        if (c < 0x80) {
            m_chars.push_back(char16_t(c));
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
    span.length = qsizetype(m_chars.size()) - span.start;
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
    m_chars.clear();
    qsizetype colon = -1;
    const Span elementName = readName(colon);
    const qsizetype elementColon = colon;
    std::vector<RawAttribute>& raw = m_raw;
    raw.clear();
    const size_t scopeSize = m_scope.size();
    bool empty = false;
    for (;;) {
        const bool spaced = isSpace(peek());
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
        RawAttribute attribute;
        attribute.qualified = readName(attribute.colon);
        skipBlanks();
        if (next() != '=')
            giveUp();
        skipBlanks();
        attribute.text = readValue();
        raw.push_back(attribute);
    }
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
        m_attributes.m_list.push_back({uri, local, qualified, view(attribute.text)});
    }
    const QStringView qualified = view(elementName);
    const QStringView prefix = elementColon < 0 ? QStringView() : qualified.left(elementColon);
    m_element = {
        resolve(prefix, true), elementColon < 0 ? qualified : qualified.mid(elementColon + 1), qualified, {}};
    m_openStarts.push_back(m_openNames.size());
    m_openNames.insert(m_openNames.end(), qualified.utf16(), qualified.utf16() + qualified.size());
    m_scopeSizes.push_back(scopeSize);
    m_pendingEnd = empty;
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
    m_scope.resize(m_scopeSizes.back());
    m_scopeSizes.pop_back();
    m_openNames.resize(m_openStarts.back());
    m_openStarts.pop_back();
    if (m_openStarts.empty()) {
        m_rootDone = true;
        // What follows the root is left to Qt's reader, which has its own view on it.
        skipBlanks();
        if (peek() != '\0')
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
