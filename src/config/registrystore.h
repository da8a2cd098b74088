#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ordexa {

enum class RegistryHive { CurrentUser, LocalMachine, CurrentConfig, ClassesRoot };

// Stands in for the Windows registry: hive -> key path -> named values. Each key is one
// readable text file (regedit's notation) below $XDG_CONFIG_HOME/korvane-registry/<hive>/,
// its path lower-cased so that key names match without regard to case. Every write locks the
// hive, re-reads the key's file and replaces it atomically: concurrent writers never tear a
// file, and each keeps the values the other did not touch. A key whose values do not change is not
// written at all, and the first writer of a process removes the temporary files of writes that a
// stop cut short.
class RegistryStore {
public:
    enum class ValueType { String, DWord, Other };
    struct Value {
        QString name;
        ValueType type = ValueType::String;
        QString data; // the text, or the decimal text of a DWORD
        QString raw;  // other types: their notation, kept as it was
    };
    struct Key {
        QString path; // as first written, e.g. \SOFTWARE\Korvane\Ordexa\Setup
        std::vector<Value> values;
        QStringList problems; // lines of a hand-edited file that could not be read
    };

    explicit RegistryStore(RegistryHive hive = RegistryHive::CurrentUser);

    RegistryHive hive() const { return m_hive; }
    static QString hiveName(RegistryHive hive);
    QString hiveFolder() const;
    QString keyFile(const QString& keyPath) const;

    bool keyExists(const QString& keyPath) const;
    // The key's values; an absent key reads as an empty key.
    Key readKey(const QString& keyPath) const;
    // Names (as stored) of the keys directly below keyPath.
    QStringList subKeys(const QString& keyPath) const;

    // Creates the key when needed. EFCreateError when the file cannot be written.
    void writeString(const QString& keyPath, const QString& name, const QString& data);
    // Gives the key exactly these values, in this order; as above.
    void replaceValues(const QString& keyPath, const std::vector<Value>& values);
    // Deletes the key with everything below it; true when it existed.
    bool deleteKey(const QString& keyPath);

    static Key parseKeyText(const QString& text);
    static QString keyText(const Key& key);

private:
    // Re-reads the key under the hive's lock, changes it and writes it when its text changed.
    void updateKey(const QString& keyPath, const std::function<void(Key&)>& change);

    RegistryHive m_hive;
};

} // namespace ordexa
