/*
 * Keeps each registry key as a text file in a folder per hive, with the keys below it in a folder
 * of the same name without ".reg". Reads take no lock: they find the file, parse it and return a
 * copy. Value writes pass through updateKey, which locks the hive, reads the key afresh, applies
 * the change and replaces the file if its text differs; deleteKey takes the same lock.
 * parseKeyText and keyText have to agree on the notation, since every value write runs through
 * both.
 */
#include "config/registrystore.h"

#include "support/exceptions.h"
#include "support/safefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace ordexa {

namespace {

// Empty parts are skipped, so a leading or doubled backslash makes no difference: \SOFTWARE\X and
// SOFTWARE\X are one key.
QStringList keyComponents(const QString& keyPath) {
    return keyPath.split(u'\\', Qt::SkipEmptyParts);
}

// A key name may hold any character but "\": keep "/" and dot names from forming paths.
QString fileComponent(const QString& name) {
    QString lower = name.toLower();
    // "%" goes first, or the "%" of a fresh "%2f" would be escaped again. "A/b%" becomes
    // "a%2fb%25".
    lower.replace(u'%', QStringLiteral("%25")).replace(u'/', QStringLiteral("%2f"));
    if (lower == u"." || lower == u"..")
        lower.replace(u'.', QStringLiteral("%2e"));
    return lower;
}

// Line breaks have to be escaped because parseKeyText splits the file at them before it looks at
// quotes.
QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out + u'"';
}

// Reads a quoted text at `pos`, leaving `pos` after its closing quote; false when malformed.
bool unquote(const QString& line, qsizetype& pos, QString& text) {
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c == u'\\') {
            if (++pos >= line.size())
                return false;
            const QChar e = line[pos];
            text += e == u'n' ? QChar(u'\n') : e == u'r' ? QChar(u'\r') : e;
        } else {
            text += c;
        }
    }
    return false;
}

// On false, value may be partly filled, so the caller has to discard it.
bool parseValueLine(const QString& line, RegistryStore::Value& value) {
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        value.name.clear();
        pos = 1;
    } else if (!unquote(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    ++pos;
    if (line.mid(pos).startsWith(u'"')) {
        value.type = RegistryStore::ValueType::String;
        // The closing quote has to end the line; text after it makes the line unreadable.
        return unquote(line, pos, value.data) && pos == line.size();
    }
    const QString rest = line.mid(pos);
    if (rest.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint number = rest.mid(6).toUInt(&ok, 16);
        value.type = RegistryStore::ValueType::DWord;
        // DWORDs are held as signed decimal text: dword:ffffffff becomes "-1", and keyText turns
        // it back.
        value.data = QString::number(static_cast<qint32>(number));
        // Six characters of prefix plus at most eight hex digits make 14; a ninth digit is refused
        // even when it is a leading zero.
        return ok && rest.size() <= 14;
    }
    if (rest.startsWith(QStringLiteral("hex"), Qt::CaseInsensitive)) {
        value.type = RegistryStore::ValueType::Other;
        value.data.clear();
        // The notation is kept verbatim so that rewriting the key for another value leaves this
        // one as it was.
        value.raw = rest;
        return true;
    }
    return false;
}

// The temporary files of key writes that were cut short (kvx.reg.Ab12Cd): no writer holds the
// hive's lock, so none of them is in use.
void removeStaleTemporaries(const QString& hiveFolder) {
    // The file lock covers one hive, but the set is shared by all of them, so threads writing to
    // different hives need this mutex.
    static std::mutex mutex;
    static QSet<QString> swept;
    const std::lock_guard guard(mutex);
    if (swept.contains(hiveFolder))
        return;
    swept.insert(hiveFolder);
    static const QRegularExpression temporary(QStringLiteral("\\.reg\\.[A-Za-z0-9]{6}$"));
    QDirIterator it(hiveFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (temporary.match(it.next()).hasMatch())
            QFile::remove(it.filePath());
}

// Serialises writers of one hive, across processes; the kernel drops the lock with the process.
// The first writer of a process clears what earlier writers left behind.
class HiveLock {
public:
    explicit HiveLock(const QString& folder) {
        // The folder has to exist before the lock file can be created in it.
        QDir().mkpath(folder);
        // Each HiveLock opens its own descriptor, so flock also holds back other threads of this
        // process. A second HiveLock on the same hive in the same thread would wait forever.
        // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock
        // on.
        m_fd = ::open(QFile::encodeName(folder + QStringLiteral("/.lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0)
            removeStaleTemporaries(folder);
    }
    ~HiveLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

RegistryStore::RegistryStore(RegistryHive hive) : m_hive(hive) {}

// The name is also the hive's folder name, so changing a text here moves where its keys are looked
// for.
QString RegistryStore::hiveName(RegistryHive hive) {
    switch (hive) {
    case RegistryHive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryHive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryHive::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegistryHive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    }
    return {};
}

QString RegistryStore::hiveFolder() const {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/korvane-registry/") + hiveName(m_hive);
}

// \SOFTWARE\Korvane\Ordexa\Setup ends in software/korvane/ordexa/setup.reg; the keys below it go
// into the folder setup beside that file.
QString RegistryStore::keyFile(const QString& keyPath) const {
    QString path = hiveFolder();
    for (const QString& component : keyComponents(keyPath))
        path += u'/' + fileComponent(component);
    return path + QStringLiteral(".reg");
}

// A key that exists merely as a parent of other keys has no file of its own and gives false.
bool RegistryStore::keyExists(const QString& keyPath) const {
    return QFileInfo::exists(keyFile(keyPath));
}

RegistryStore::Key RegistryStore::readKey(const QString& keyPath) const {
    QFile file(keyFile(keyPath));
    if (!file.open(QIODevice::ReadOnly))
        return {keyPath, {}, {}};
    QStringDecoder utf8(QStringDecoder::Utf8);
    Key key = parseKeyText(utf8.decode(file.readAll()));
    // The decoder knows of errors only after it has run, so this check has to follow the parsing
    // above.
    if (utf8.hasError())
        key.problems << QStringLiteral("%1: not valid UTF-8 text").arg(file.fileName());
    // A file without a header line takes the requested path, so that keyText can write a proper
    // header.
    if (key.path.isEmpty())
        key.path = keyPath;
    // The encoding message already starts with the file name; the parser's messages do not.
    for (QString& problem : key.problems)
        if (!problem.startsWith(file.fileName()))
            problem = file.fileName() + QStringLiteral(": ") + problem;
    return key;
}

QStringList RegistryStore::subKeys(const QString& keyPath) const {
    QString folder = keyFile(keyPath);
    // Dropping ".reg" turns the key's file into the folder of its subkeys.
    folder.chop(4);
    QStringList names;
    const auto files = QDir(folder).entryInfoList({QStringLiteral("*.reg")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        QString path;
        if (file.open(QIODevice::ReadOnly))
            path = parseKeyText(QString::fromUtf8(file.readAll())).path;
        const QStringList components = keyComponents(path);
        // The header keeps the name's original case. Without one, the file's base name serves,
        // lower-cased and escaped.
        names << (components.isEmpty() ? info.completeBaseName() : components.last());
    }
    return names;
}

void RegistryStore::writeString(const QString& keyPath, const QString& name, const QString& data) {
    updateKey(keyPath, [&](Key& key) {
        auto it = std::find_if(key.values.begin(), key.values.end(), [&](const Value& v) {
            return v.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == key.values.end())
            key.values.push_back({name, ValueType::String, data, {}});
        else
            *it = {it->name, ValueType::String, data, {}};
    });
}

void RegistryStore::replaceValues(const QString& keyPath, const std::vector<Value>& values) {
    updateKey(keyPath, [&](Key& key) { key.values = values; });
}

// The change runs with the hive locked, so it must not write to or delete from the same hive, or
// it would wait for its own lock.
void RegistryStore::updateKey(const QString& keyPath, const std::function<void(Key&)>& change) {
    HiveLock lock(hiveFolder());
    const QString fileName = keyFile(keyPath);
    // Reading has to come after locking; otherwise a value another writer stored in between would
    // be overwritten with the older state.
    Key key = readKey(keyPath);
    // An absent file counts as empty text, which keyText never returns, so a new key is written
    // even when it has no values.
    const QString before = QFileInfo::exists(fileName) ? keyText(key) : QString();
    change(key);
    const QString after = keyText(key);
    // A key rewritten with what it holds would only wake its watchers.
    if (after == before)
        return;
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        throw EFCreateError(QStringLiteral("Cannot create registry key %1").arg(keyPath));
    writeFileAtomically(fileName, after.toUtf8());
}

bool RegistryStore::deleteKey(const QString& keyPath) {
    HiveLock lock(hiveFolder());
    const QString fileName = keyFile(keyPath);
    QString folder = fileName;
    folder.chop(4);
    // The result tells of the key's own file alone; the folder below is removed either way.
    const bool existed = QFile::exists(fileName);
    QFile::remove(fileName);
    QDir(folder).removeRecursively();
    return existed;
}

RegistryStore::Key RegistryStore::parseKeyText(const QString& text) {
    Key key;
    int lineNumber = 0;
    for (const QString& raw : text.split(u'\n')) {
        // Blank and comment lines count too, so the number in a problem matches the line in an
        // editor.
        ++lineNumber;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The first header gives the path; later ones are skipped, and the values after them
            // join the same key.
            if (key.path.isEmpty())
                key.path = line.mid(1, line.size() - 2);
            continue;
        }
        Value value;
        if (!parseValueLine(line, value)) {
            key.problems << QStringLiteral("line %1 cannot be read: %2").arg(lineNumber).arg(line);
            continue;
        }
        // Of two values whose names differ only in case, the first one wins.
        auto same = [&](const Value& v) { return v.name.compare(value.name, Qt::CaseInsensitive) == 0; };
        if (std::none_of(key.values.begin(), key.values.end(), same))
            key.values.push_back(value);
    }
    return key;
}

QString RegistryStore::keyText(const Key& key) {
    QString text = u'[' + key.path + QStringLiteral("]\n");
    for (const Value& value : key.values) {
        text += quoted(value.name) + u'=';
        // A DWORD is padded to eight hex digits: "10" is written as dword:0000000a and "-1" as
        // dword:ffffffff.
        if (value.type == ValueType::Other)
            text += value.raw;
        else if (value.type == ValueType::DWord)
            text += QStringLiteral("dword:%1")
                        .arg(static_cast<quint32>(value.data.toInt()), 8, 16, QLatin1Char('0'));
        else
            text += quoted(value.data);
        text += u'\n';
    }
    return text;
}

} // namespace ordexa
