#pragma once

#include "config/registrystore.h"
#include "config/storage.h"

#include <optional>

namespace ordexa {

// Registry storage: a section is the key \SOFTWARE\<company>\<file name>\<section>; every value is
// a string value (integers as decimal text, booleans as "1" or "0").
class TzrRegIni : public TzrBaseIni {
public:
    void Open(const QString& name) override;
    // What the shared form does, the key written once (and not at all when nothing changes).
    void WriteStrings(const QString& section, const QString& name, const QStringList& list) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void WriteInteger(const QString& section, const QString& key, qint32 value) override;
    void WriteBool(const QString& section, const QString& key, bool value) override;
    // EConvertError when the stored text is not an integer.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) override;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) override;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) override;
    void ReadSection(const QString& section, QStringList& list) override;
    void ReadSectionValues(const QString& section, QStringList& list) override;
    void EraseSection(const QString& section) override;
    QStringList Problems() const override { return m_problems; }

    void SetRootKey(RegistryHive hive);
    QString KeyPath(const QString& section) const;

private:
    RegistryStore& registry();
    const RegistryStore::Key& key(const QString& section);

    std::optional<RegistryStore> m_registry;
    // Keys read during this use of the storage; a write drops the key it changed.
    std::map<QString, RegistryStore::Key> m_keyCache;
    QStringList m_problems;
};

} // namespace ordexa
