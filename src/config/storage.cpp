/*
 * Implements section and key storage on an in-memory ini file, with lists and fonts broken down
 * into plain string, integer and flag entries. Writes of all kinds end in the virtual WriteString,
 * so a derived class sees them by overriding that one method. TzrIni uses this to note that
 * something changed, and its Close writes the file back only then. Open has to come first, because
 * the base operations reach the file through iniFile, which throws while there is none.
 */
#include "config/storage.h"

#include "support/exceptions.h"

namespace ordexa {

MemIniFile& TzrBaseIni::iniFile() {
    if (!m_iniFile)
        throw Exception(QStringLiteral("The settings storage is not open"));
    return *m_iniFile;
}

// A list is stored as numbered entries: the name "Duplex_ITEMS" with two items gives
// Duplex_ITEMS_0 and Duplex_ITEMS_1. The section is read, stripped of the old entries, erased and
// written again.
void TzrBaseIni::WriteStrings(const QString& section, const QString& name, const QStringList& list) {
    // The list replaces every earlier item, however long the earlier list was.
    QStringList lines;
    ReadSectionValues(section, lines);
    const QString marker = name + u'_';
    // Running from the end keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker))
            lines.removeAt(i);
    // The lines must have been read before this point, since erasing drops the unrelated entries
    // of the section too and the loop below restores them from the copy.
    EraseSection(section);
    for (const QString& line : lines) {
        // Only the first equals sign separates key from value, so "Filter=a=b" is written back as
        // key "Filter" with value "a=b".
        const qsizetype eq = line.indexOf(u'=');
        WriteString(section, line.left(eq), line.mid(eq + 1));
    }
    for (qsizetype i = 0; i < list.size(); ++i)
        WriteString(section, marker + QString::number(i), list[i]);
}

void TzrBaseIni::WriteString(const QString& section, const QString& key, const QString& value) {
    iniFile().WriteString(section, key, value);
}

void TzrBaseIni::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TzrBaseIni::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TzrBaseIni::WriteFont(const QString& section, const QString& name, const FontValue& font) {
    WriteString(section, name + QStringLiteral("_FontName"), font.name);
    WriteInteger(section, name + QStringLiteral("_FontSize"), font.size);
    WriteInteger(section, name + QStringLiteral("_FontColor"), font.color);
    WriteBool(section, name + QStringLiteral("_FontStyleBold"), font.bold);
    WriteBool(section, name + QStringLiteral("_FontStyleItalic"), font.italic);
    WriteBool(section, name + QStringLiteral("_FontStyleUnderline"), font.underline);
    WriteBool(section, name + QStringLiteral("_FontStyleStrikeOut"), font.strikeOut);
}

qint32 TzrBaseIni::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) {
    return iniFile().ReadInteger(section, key, defaultValue);
}

QString TzrBaseIni::ReadString(const QString& section, const QString& key, const QString& defaultValue) {
    return iniFile().ReadString(section, key, defaultValue);
}

bool TzrBaseIni::ReadBool(const QString& section, const QString& key, bool defaultValue) {
    return iniFile().ReadBool(section, key, defaultValue);
}

void TzrBaseIni::ReadSection(const QString& section, QStringList& list) {
    list = iniFile().ReadSection(section);
}

void TzrBaseIni::ReadSectionValues(const QString& section, QStringList& list) {
    list = iniFile().ReadSectionValues(section);
}

// Name, size and color are replaced in any case, by Arial, 10 and 0 when nothing is stored. Only
// the style flags of the font passed in can carry over.
void TzrBaseIni::ReadFont(const QString& section, const QString& name, FontValue& font) {
    font.name = ReadString(section, name + QStringLiteral("_FontName"), QStringLiteral("Arial"));
    font.size = ReadInteger(section, name + QStringLiteral("_FontSize"), 10);
    font.color = ReadInteger(section, name + QStringLiteral("_FontColor"), 0);
    // Bold decides alone; the other flags only ever add to the style the font already had.
    if (ReadBool(section, name + QStringLiteral("_FontStyleBold"), false)) {
        font.bold = true;
        font.italic = font.underline = font.strikeOut = false;
    }
    if (ReadBool(section, name + QStringLiteral("_FontStyleItalic"), false))
        font.italic = true;
    if (ReadBool(section, name + QStringLiteral("_FontStyleUnderline"), false))
        font.underline = true;
    if (ReadBool(section, name + QStringLiteral("_FontStyleStrikeOut"), false))
        font.strikeOut = true;
}

// No item count is stored, so reading goes on from number 0 until an entry is missing or empty.
// Stored items "a", "b" and an empty third one come back as two items.
void TzrBaseIni::ReadStrings(const QString& section, const QString& name, QStringList& list) {
    list.clear();
    for (int i = 0;; ++i) {
        const QString item = ReadString(section, name + u'_' + QString::number(i), QString());
        if (item.isEmpty())
            break;
        list << item;
    }
}

void TzrBaseIni::EraseSection(const QString& section) {
    iniFile().EraseSection(section);
}

// Opening the name already in use keeps the loaded file together with its unwritten changes.
// Before switching to another name, call Close: m_modified is reset here, so a later Close would
// not know of the earlier changes.
void TzrIni::Open(const QString& name) {
    if (m_iniFile && name == m_currentName)
        return;
    m_iniFile = std::make_unique<MemIniFile>(name);
    m_currentName = name;
    m_modified = false;
}

// The flag is set after the write, so a write that throws does not mark the file as changed.
// Writing a value equal to the old one does mark it.
void TzrIni::WriteString(const QString& section, const QString& key, const QString& value) {
    TzrBaseIni::WriteString(section, key, value);
    m_modified = true;
}

void TzrIni::EraseSection(const QString& section) {
    TzrBaseIni::EraseSection(section);
    m_modified = true;
}

// The file object stays loaded, so a later Open with the same name goes on with it and does not
// read the disk again. If UpdateFile throws, m_modified stays set and another Close tries again.
void TzrIni::Close() {
    if (m_iniFile && m_modified)
        m_iniFile->UpdateFile();
    m_modified = false;
}

} // namespace ordexa
