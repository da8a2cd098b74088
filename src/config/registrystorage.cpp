/*
 * Maps settings sections to registry keys and stores their values as text. Reads go through key(),
 * which parses a key once and then answers from m_keyCache; writes go straight to the store and
 * drop the cached key, so the next read sees what was stored. Open has to come first, because the
 * name it sets is part of every path. Without SetRootKey the current user's hive is used.
 */
#include "config/registrystorage.h"

#include "support/exceptions.h"

namespace ordexa {

void TzrRegIni::Open(const QString& name) {
    m_currentName = name;
    m_keyCache.clear();
}

void TzrRegIni::SetRootKey(RegistryHive hive) {
    // Cached paths carry no hive, so entries of the old hive would answer for the new one; the
    // same hive again keeps store and cache.
    if (!m_registry || m_registry->hive() != hive) {
        m_registry.emplace(hive);
        m_keyCache.clear();
    }
}

RegistryStore& TzrRegIni::registry() {
    if (!m_registry)
        SetRootKey(RegistryHive::CurrentUser);
    return *m_registry;
}

QString TzrRegIni::KeyPath(const QString& section) const {
    return QStringLiteral("\\SOFTWARE\\") + m_currentName + u'\\' + section;
}

// The reference survives the loading of other keys, but not a write to this key, Open or a change
// of hive.
const RegistryStore::Key& TzrRegIni::key(const QString& section) {
    const QString path = KeyPath(section);
    const QString cacheKey = path.toLower();
    auto it = m_keyCache.find(cacheKey);
    if (it == m_keyCache.end()) {
        it = m_keyCache.emplace(cacheKey, registry().readKey(path)).first;
        m_problems << it->second.problems;
    }
    return it->second;
}

void TzrRegIni::WriteStrings(const QString& section, const QString& name, const QStringList& list) {
    // The section's other values stay, as text; the list's earlier items go, however many.
    const QString marker = name + u'_';
    std::vector<RegistryStore::Value> values;
    for (const auto& value : key(section).values)
        if (!(value.name + u'=' + value.data).contains(marker))
            values.push_back({value.name, RegistryStore::ValueType::String, value.data, {}});
    // Items are numbered from 0: the list a, b under Strings is stored as Strings_0=a and
    // Strings_1=b.
    for (qsizetype i = 0; i < list.size(); ++i)
        values.push_back({marker + QString::number(i), RegistryStore::ValueType::String, list[i], {}});
    const QString path = KeyPath(section);
    if (values.empty())
        registry().deleteKey(path);
    else
        registry().replaceValues(path, values);
    m_keyCache.erase(path.toLower());
}

void TzrRegIni::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString path = KeyPath(section);
    registry().writeString(path, key, value);
    m_keyCache.erase(path.toLower());
}

void TzrRegIni::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TzrRegIni::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TzrRegIni::ReadString(const QString& section, const QString& name, const QString& defaultValue) {
    // A value of another type, such as a DWORD, counts as missing and gives the default.
    for (const auto& value : key(section).values)
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return value.type == RegistryStore::ValueType::String ? value.data : defaultValue;
    return defaultValue;
}

qint32 TzrRegIni::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) {
    // The default travels as text too, so a missing value parses back to it. A stored " 42 " gives
    // 42; an empty text or 2147483648 throws.
    const QString text = ReadString(section, key, QString::number(defaultValue));
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool TzrRegIni::ReadBool(const QString& section, const QString& key, bool defaultValue) {
    // Just the exact text 1 is true; "true" and "01" read as false.
    return ReadString(section, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")) == u"1";
}

void TzrRegIni::ReadSection(const QString& section, QStringList& list) {
    list.clear();
    for (const auto& value : key(section).values)
        list << value.name;
}

void TzrRegIni::ReadSectionValues(const QString& section, QStringList& list) {
    list.clear();
    for (const auto& value : key(section).values)
        list << value.name + u'=' + value.data;
}

void TzrRegIni::EraseSection(const QString& section) {
    const QString path = KeyPath(section);
    registry().deleteKey(path);
    m_keyCache.erase(path.toLower());
}

} // namespace ordexa
