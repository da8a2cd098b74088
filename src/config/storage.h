#pragma once

#include "config/fontvalue.h"
#include "support/memini.h"

#include <QStringList>
#include <memory>

namespace ordexa {

// The storage behind a settings saver: an ini file or the registry. The operations are those of
// an ini file; the base class runs them on an in-memory ini file, the registry form overrides
// them. The string-list and font operations are built on the others and shared by both forms.
class TzrBaseIni {
public:
    virtual ~TzrBaseIni() = default;

    virtual void Open(const QString& name) = 0;
    virtual void WriteStrings(const QString& section, const QString& name, const QStringList& list);
    virtual void WriteString(const QString& section, const QString& key, const QString& value);
    virtual void WriteInteger(const QString& section, const QString& key, qint32 value);
    virtual void WriteBool(const QString& section, const QString& key, bool value);
    virtual void WriteFont(const QString& section, const QString& name, const FontValue& font);
    virtual qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue);
    virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue);
    virtual bool ReadBool(const QString& section, const QString& key, bool defaultValue);
    virtual void ReadSection(const QString& section, QStringList& list);
    virtual void ReadSectionValues(const QString& section, QStringList& list);
    virtual void ReadFont(const QString& section, const QString& name, FontValue& font);
    virtual void ReadStrings(const QString& section, const QString& name, QStringList& list);
    virtual void EraseSection(const QString& section);

    // Ends the use of the storage; the ini form writes its file back here.
    virtual void Close() {}
    // Lines of a hand-edited store that could not be read.
    virtual QStringList Problems() const { return {}; }

protected:
    MemIniFile& iniFile();

    std::unique_ptr<MemIniFile> m_iniFile;
    QString m_currentName;
};

// Ini-file storage: the whole file is read at Open and written back at Close when changed.
class TzrIni : public TzrBaseIni {
public:
    void Open(const QString& name) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void EraseSection(const QString& section) override;
    void Close() override;

private:
    bool m_modified = false;
};

} // namespace ordexa
