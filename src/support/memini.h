#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ordexa {

// An ini file held in memory: sections of key=value lines, section and key names compared
// without regard to case, their order kept. Read from its file when made, written back only
// by UpdateFile, which replaces the file atomically.
class MemIniFile {
public:
    MemIniFile() = default;
    explicit MemIniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void Clear();

    // Parses ini text; lines that are neither a section header, a key=value pair, a comment nor
    // blank are skipped.
    void SetText(const QString& text);
    QString Text() const;
    // Throws EFCreateError when the file cannot be written.
    void UpdateFile() const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& sectionFor(const QString& name);
    static const Entry* findEntry(const Section& section, const QString& key);
    static Entry* findEntry(Section& section, const QString& key);

    QString m_fileName;
    bool m_utf8 = true;
    std::vector<Section> m_sections;
};

} // namespace ordexa
