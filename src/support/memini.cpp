/*
 * Keeps an ini file as a list of sections, each with a list of entries, and searches both in
 * order, ignoring case. Loading detects the encoding and hands the text to SetText; the read and
 * write methods then work on the lists alone, and UpdateFile turns them back into text in the
 * encoding found at loading. Typed values are stored as strings and converted at each read.
 */
#include "support/memini.h"

#include "support/codepage.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QFile>
#include <QStringDecoder>

namespace ordexa {

MemIniFile::MemIniFile(const QString& fileName) : m_fileName(fileName) {
    QFile file(fileName);
    // A file that cannot be opened leaves the object empty but with its name, so UpdateFile can
    // still create it, in UTF-8.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // waiting for more input. Plain ASCII is valid UTF-8 and is therefore treated as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Files written by Windows programs are in the ANSI code page; keep writing them so.
        m_utf8 = false;
        text = codepage::fromAnsi(bytes);
    }
    SetText(text);
}

void MemIniFile::SetText(const QString& text) {
    m_sections.clear();
    Section* current = nullptr;
    for (const QString& rawLine : text.split(u'\n')) {
        // Trimming also removes the carriage return of Windows line ends, and blanks at the end of
        // a value.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Adding a section may move the others in memory; the pointer stays valid because it
            // is taken anew after each such call. A repeated header continues the earlier section
            // of that name.
            current = &sectionFor(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it. Only the first "=" splits, so
        // "a=b=c" has the value "b=c".
        if (eq <= 0)
            continue;
        // Pairs before the first header go into a section with an empty name, which Text writes as
        // "[]" and this method reads back.
        if (!current)
            current = &sectionFor(QString());
        const QString key = line.left(eq).trimmed();
        // The first of duplicate keys wins. The value keeps blanks after the "=", while the key is
        // trimmed.
        if (!findEntry(*current, key))
            current->entries.push_back({key, line.mid(eq + 1)});
    }
}

// Rebuilds the text from the lists, with a blank line between sections. Comments and skipped lines
// were not stored, so they do not appear.
QString MemIniFile::Text() const {
    QString text;
    for (const Section& section : m_sections) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const Entry& entry : section.entries)
            text += entry.key + u'=' + entry.value + u'\n';
    }
    return text;
}

void MemIniFile::UpdateFile() const {
    const QString text = Text();
    // In an ANSI file, characters outside the code page are written as their substitutes, though
    // memory still holds the originals.
    writeFileAtomically(m_fileName, m_utf8 ? text.toUtf8() : codepage::toAnsi(text));
}

namespace {
// The element of a section or entry list whose name matches without regard to case; const or
// not as the list is.
template <typename List, typename Name>
auto findNamed(List& list, const QString& wanted, Name name) -> decltype(&*list.begin()) {
    for (auto& element : list)
        if (name(element).compare(wanted, Qt::CaseInsensitive) == 0)
            return &element;
    return nullptr;
}
} // namespace

const MemIniFile::Section* MemIniFile::findSection(const QString& name) const {
    return findNamed(m_sections, name, [](const Section& s) { return s.name; });
}

MemIniFile::Section* MemIniFile::findSection(const QString& name) {
    return findNamed(m_sections, name, [](const Section& s) { return s.name; });
}

// The reference is good only until another section is added or removed, since the vector may then
// move its elements.
MemIniFile::Section& MemIniFile::sectionFor(const QString& name) {
    if (Section* found = findSection(name))
        return *found;
    m_sections.push_back({name, {}});
    return m_sections.back();
}

const MemIniFile::Entry* MemIniFile::findEntry(const Section& section, const QString& key) {
    return findNamed(section.entries, key, [](const Entry& e) { return e.key; });
}

MemIniFile::Entry* MemIniFile::findEntry(Section& section, const QString& key) {
    return findNamed(section.entries, key, [](const Entry& e) { return e.key; });
}

QString MemIniFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    const Section* found = findSection(section);
    const Entry* entry = found ? findEntry(*found, key) : nullptr;
    return entry ? entry->value : defaultValue;
}

// An existing entry keeps its place and the spelling of its key; a new one goes to the end of its
// section, which is created if needed.
void MemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section& target = sectionFor(section);
    if (Entry* entry = findEntry(target, key))
        entry->value = value;
    else
        target.entries.push_back({key, value});
}

int MemIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadString(section, key, QString());
    bool ok = false;
    // A leading "$" marks hexadecimal: "$1F" reads as 31. A missing key arrives as empty text,
    // which fails to convert and so gives the default.
    const int value = text.startsWith(u'$') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? value : defaultValue;
}

void MemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

bool MemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any number but 0 is true; a word such as "true" is no number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void MemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList MemIniFile::ReadSections() const {
    QStringList names;
    for (const Section& section : m_sections)
        names << section.name;
    return names;
}

QStringList MemIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* found = findSection(section))
        for (const Entry& entry : found->entries)
            keys << entry.key;
    return keys;
}

QStringList MemIniFile::ReadSectionValues(const QString& section) const {
    QStringList lines;
    if (const Section* found = findSection(section))
        for (const Entry& entry : found->entries)
            lines << entry.key + u'=' + entry.value;
    return lines;
}

bool MemIniFile::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

bool MemIniFile::ValueExists(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    return found && findEntry(*found, key);
}

void MemIniFile::EraseSection(const QString& section) {
    std::erase_if(m_sections,
                  [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

// The section stays, even when its last key goes.
void MemIniFile::DeleteKey(const QString& section, const QString& key) {
    if (Section* found = findSection(section))
        std::erase_if(found->entries,
                      [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

// File name and encoding remain, so a following UpdateFile writes an empty file.
void MemIniFile::Clear() {
    m_sections.clear();
}

} // namespace ordexa
