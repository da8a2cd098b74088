/*
 * Saves and loads the stored properties of an owner's child controls, plus a free list of strings,
 * in a registry-like store or an ini file. Each operation runs inside UsingStorage, which opens
 * the storage, runs the body and closes it again, so m_storage is set only for that time. Name
 * mappings decide which controls take part and where they go, and the class table decides which of
 * their properties. After each save or load the values are remembered, and SaveChanges compares
 * against them to write only what differs.
 */
#include "config/parsaver.h"

#include "config/controlbinding.h"
#include "config/registrystorage.h"
#include "support/formatsettings.h"
#include "support/interaction.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ordexa {

namespace {

QFileInfo executable() {
    // applicationFilePath needs an application object; without one the path comes from the link
    // Linux keeps for the running process.
    const QString path = QCoreApplication::instance()
                             ? QCoreApplication::applicationFilePath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(path);
}

RegistryHive hiveOf(TzrRegRootType root) {
    switch (root) {
    case TzrRegRootType::LOCAL_MACHINE:
        return RegistryHive::LocalMachine;
    case TzrRegRootType::CURRENT_CONFIG:
        return RegistryHive::CurrentConfig;
    default:
        return RegistryHive::CurrentUser;
    }
}

bool containsName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

// The value whose presence in a section tells that a property of this kind is stored under K.
QString presenceName(ValueKind kind, const QString& k) {
    switch (kind) {
    case ValueKind::StringList:
        return k + QStringLiteral("_0");
    case ValueKind::Font:
        return k + QStringLiteral("_FontName");
    case ValueKind::CheckStates:
        return k + QStringLiteral("_STATE_0");
    default:
        return k;
    }
}

} // namespace

TzrSaverBase::TzrSaverBase(QObject* owner) : QObject(owner) {}

TzrSaverBase::~TzrSaverBase() = default;

// While the registry is not in use the root falls back to CURRENT_USER, so SetUseRegistry(true)
// has to come before SetRoot. In the other order, a root of LOCAL_MACHINE is lost.
void TzrSaverBase::SetUseRegistry(bool useRegistry) {
    if (!m_useRegistry)
        m_root = TzrRegRootType::CURRENT_USER;
    m_useRegistry = useRegistry;
}

void TzrSaverBase::SetRoot(TzrRegRootType root) {
    m_root = m_useRegistry ? root : TzrRegRootType::CURRENT_USER;
}

// The file lies beside the executable, with the last extension replaced. For a program in
// /opt/app, "tool.exe" gives /opt/app/tool.ini and "a.b.c" gives /opt/app/a.b.ini. A dot in first
// place is part of the name, so ".tool" becomes ".tool.ini".
QString TzrSaverBase::IniFilePath() const {
    const QFileInfo exe = executable();
    QString name = m_fileName.isEmpty() ? exe.fileName() : m_fileName;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return exe.absolutePath() + u'/' + name + QStringLiteral(".ini");
}

void TzrSaverBase::CreateStorage() {
    // The executable's name is kept in m_fileName from here on, so later operations use the same
    // key or file.
    if (m_fileName.isEmpty())
        m_fileName = executable().fileName();
    if (m_useRegistry) {
        auto registry = std::make_unique<TzrRegIni>();
        registry->Open(m_company + u'\\' + m_fileName);
        registry->SetRootKey(hiveOf(m_root));
        m_storage = std::move(registry);
    } else {
        m_storage = std::make_unique<TzrIni>();
        m_storage->Open(IniFilePath());
    }
}

void TzrSaverBase::DestroyStorage() {
    // Moved out first, so m_storage is already empty if Close throws.
    auto storage = std::move(m_storage);
    if (storage)
        storage->Close();
}

// Runs the body with the storage open and closes it whether or not the body throws. CreateStorage
// stands outside the try, so when opening fails the body does not run.
void TzrSaverBase::UsingStorage(const std::function<void()>& body) {
    CreateStorage();
    try {
        body();
    } catch (...) {
        // What was written before the failure stays written; the first failure is the one to report.
        try {
            DestroyStorage();
        } catch (...) {
        }
        throw;
    }
    // Not guarded, unlike the close after a failure: here an error while closing is the first one
    // and must reach the caller.
    DestroyStorage();
}

TzrParSaver::TzrParSaver(QObject* owner) : TzrSaverBase(owner) {}

// Each line of m_comps reads name=section|key. With "edtUser=General|User", the control edtUser
// gets section "General" and key "User"; with "edtUser=User" the section is empty. The first line
// with a matching name decides, and if nothing follows its equals sign the control is not stored.
std::optional<TzrParSaver::Mapping> TzrParSaver::mappingFor(const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    for (const QString& line : m_comps) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString mapped = line.mid(eq + 1);
        if (mapped.isEmpty())
            return std::nullopt;
        const qsizetype bar = mapped.indexOf(u'|');
        if (bar < 0)
            return Mapping{QString(), mapped};
        return Mapping{mapped.left(bar), mapped.mid(bar + 1)};
    }
    return std::nullopt;
}

QObjectList TzrParSaver::ownerComponents() const {
    QObject* owner = parent();
    // The search covers nested children at any depth, not just direct ones. A saver without an
    // owner has no controls and handles only its strings.
    return owner ? owner->findChildren<QObject*>() : QObjectList();
}

QString TzrParSaver::stringsSection() const {
    // The owner's name is part of the section, which keeps the strings of savers on differently
    // named owners apart: an owner "frmMain" gives "zrParSaver_frmMain".
    return QStringLiteral("zrParSaver_") + (parent() ? parent()->objectName() : QString());
}

// Writes the strings and each mapped control whether or not they changed, and so makes the store
// and the remembered values agree.
void TzrParSaver::Save() {
    UsingStorage([this] {
        m_storage->WriteStrings(stringsSection(), QStringLiteral("Strings"), m_strings);
        m_syncedStrings = m_strings;
        for (QObject* control : ownerComponents())
            if (const auto mapping = mappingFor(control->objectName()))
                saveControl(control, *mapping);
    });
}

// Like Save, but leaves out what is unchanged since the last save or load. The strings are
// compared with the remembered copy only; for a control the store is also asked whether its values
// are still there.
void TzrParSaver::SaveChanges() {
    UsingStorage([this] {
        if (m_strings != m_syncedStrings) {
            m_storage->WriteStrings(stringsSection(), QStringLiteral("Strings"), m_strings);
            m_syncedStrings = m_strings;
        }
        for (QObject* control : ownerComponents()) {
            const auto mapping = mappingFor(control->objectName());
            if (!mapping)
                continue;
            const auto synced = m_synced.constFind(control->objectName());
            // Skipping takes all three: a remembered state, equal current values, and values still
            // present in the store. A control that was not loaded or saved before, or whose load
            // failed, has no remembered state and is written.
            if (synced != m_synced.cend() && *synced == storedProperties(control) &&
                storeHolds(control, *mapping))
                continue;
            saveControl(control, *mapping);
        }
    });
}

// Lists the current values in the order of the table's rows, leaving out properties the control
// does not offer. Two such lists can be compared directly because the same rows produce both.
QVariantList TzrParSaver::storedProperties(const QObject* control) const {
    QVariantList values;
    for (const TzrCompInfo& row : CompInfoFor(controlClassName(control)))
        if (const auto property = controlProperty(control, row.PropName, row.Kind))
            values << property->get(control);
    return values;
}

// An empty list stores nothing, so the store holds it while it holds no items either.
bool TzrParSaver::storeHolds(const QObject* control, const Mapping& mapping) {
    QStringList names;
    m_storage->ReadSection(mapping.section, names);
    for (const TzrCompInfo& row : CompInfoFor(controlClassName(control))) {
        const auto property = controlProperty(control, row.PropName, row.Kind);
        if (!property)
            continue;
        const QVariant value = property->get(control);
        const bool emptyList = (row.Kind == ValueKind::StringList && value.toStringList().isEmpty()) ||
                               (row.Kind == ValueKind::CheckStates && value.value<QList<int>>().isEmpty());
        // Only presence is checked, not the stored value. For key "User" and property TEXT this
        // looks for "User_TEXT"; for a list in ITEMS it looks for "User_ITEMS_0".
        const bool stored = containsName(names, presenceName(row.Kind, mapping.key + u'_' + row.PropName));
        // The two must be opposites: a filled value has to be in the store and an empty list must
        // not be. An emptied list whose first item is still stored makes both true, so the control
        // is saved again.
        if (stored == emptyList)
            return false;
    }
    return true;
}

void TzrParSaver::markSynced(const QObject* control) {
    // Remembered by object name, the same name the mapping goes by. The values are read back from
    // the control, so they are what it really holds, even if it adjusted what it was given.
    m_synced.insert(control->objectName(), storedProperties(control));
}

// Writes one value or group of values per table row, under the key and property name joined by an
// underscore. loadControl uses the same names and kinds, so a change to the format here needs the
// same change there.
void TzrParSaver::saveControl(QObject* control, const Mapping& mapping) {
    for (const TzrCompInfo& row : CompInfoFor(controlClassName(control))) {
        const auto property = controlProperty(control, row.PropName, row.Kind);
        if (!property)
            continue;
        const QString name = mapping.key + u'_' + row.PropName;
        const QVariant value = property->get(control);
        switch (row.Kind) {
        case ValueKind::Integer:
            m_storage->WriteInteger(mapping.section, name, value.toInt());
            break;
        case ValueKind::Float:
            // Floats are kept as text, so loading has to read a string and parse it.
            m_storage->WriteString(mapping.section, name, floatToStr(value.toDouble()));
            break;
        case ValueKind::String:
            m_storage->WriteString(mapping.section, name, value.toString());
            break;
        case ValueKind::Boolean:
            // Only a value that converts to 1 is stored as true; an accessor that returned 2 would
            // be stored as false.
            m_storage->WriteBool(mapping.section, name, value.toInt() == 1);
            break;
        case ValueKind::StringList:
            m_storage->WriteStrings(mapping.section, name, value.toStringList());
            break;
        case ValueKind::Font:
            m_storage->WriteFont(mapping.section, name, value.value<FontValue>());
            break;
        case ValueKind::CheckStates: {
            const auto states = value.value<QList<int>>();
            // One integer per item, numbered from 0, as in "User_ITEMS_STATE_0". An empty list
            // writes nothing, which is what storeHolds expects.
            for (qsizetype i = 0; i < states.size(); ++i)
                m_storage->WriteInteger(mapping.section,
                                        name + QStringLiteral("_STATE_") + QString::number(i), states[i]);
            break;
        }
        }
    }
    // Comes after the writes, so a write that throws leaves the control marked as it was and
    // SaveChanges does not take it for saved.
    markSynced(control);
}

// Reads the strings and then each mapped control. A failure in one control is reported and the
// rest still load.
void TzrParSaver::Load() {
    UsingStorage([this] {
        m_storage->ReadStrings(stringsSection(), QStringLiteral("Strings"), m_strings);
        m_syncedStrings = m_strings;
        QStringList names;
        for (QObject* control : ownerComponents()) {
            const auto mapping = mappingFor(control->objectName());
            if (!mapping)
                continue;
            try {
                loadControl(control, *mapping, names);
                // Done only after the whole control has loaded, so the remembered values are those
                // now in step with the store.
                markSynced(control);
            } catch (const Exception& error) {
                // Kept out of step with the store, so the next save puts the control's value there.
                m_synced.remove(control->objectName());
                reportError(error);
            }
        }
        // These are problems the storage collected instead of throwing, so they are reported once
        // at the end, through the same handler as the others.
        for (const QString& problem : m_storage->Problems())
            reportError(EConvertError(problem));
    });
}

void TzrParSaver::loadControl(QObject* control, const Mapping& mapping, QStringList& names) {
    for (const TzrCompInfo& row : CompInfoFor(controlClassName(control))) {
        const auto property = controlProperty(control, row.PropName, row.Kind);
        if (!property)
            continue;
        m_storage->ReadSection(mapping.section, names);
        const QString name = mapping.key + u'_' + row.PropName;
        const QString& section = mapping.section;
        switch (row.Kind) {
        // The test for presence matters more than the default passed to the read: a value missing
        // from the store leaves the control as it is instead of setting it to 0. The same goes for
        // the other single values below.
        case ValueKind::Integer:
            if (containsName(names, name))
                property->set(control, m_storage->ReadInteger(section, name, 0));
            break;
        case ValueKind::Boolean:
            if (containsName(names, name))
                property->set(control, m_storage->ReadBool(section, name, false));
            break;
        case ValueKind::String:
            if (containsName(names, name))
                property->set(control, m_storage->ReadString(section, name, QString()));
            break;
        case ValueKind::Float:
            if (containsName(names, name))
                property->set(control, strToFloatEitherSeparator(
                                           m_storage->ReadString(section, name, QStringLiteral("0"))));
            break;
        case ValueKind::StringList:
            // A list is recognised by its first item. An empty list leaves no trace in the store,
            // so loading then keeps the items the control already has.
            if (containsName(names, presenceName(row.Kind, name))) {
                QStringList items;
                m_storage->ReadStrings(section, name, items);
                property->set(control, items);
            }
            break;
        case ValueKind::Font:
            if (containsName(names, presenceName(row.Kind, name))) {
                // Starts from the control's present font, which ReadFont is given to fill in.
                auto font = property->get(control).value<FontValue>();
                m_storage->ReadFont(section, name, font);
                property->set(control, QVariant::fromValue(font));
            }
            break;
        case ValueKind::CheckStates: {
            // The control's current item count sets how many states are read, which is why its
            // ITEMS row has to be loaded before this one.
            auto states = property->get(control).value<QList<int>>();
            for (qsizetype i = 0; i < states.size(); ++i) {
                const int stored =
                    m_storage->ReadInteger(section, name + QStringLiteral("_STATE_") + QString::number(i), 0);
                // 0 and 1 are taken as they are and anything else becomes -1, so a stored 2 gives
                // -1. A state missing from the store reads as 0.
                states[i] = stored == 0 || stored == 1 ? stored : -1;
            }
            property->set(control, QVariant::fromValue(states));
            break;
        }
        }
    }
}

// A handler set in m_onError replaces the standard error display; the two are not both used.
void TzrParSaver::reportError(const Exception& error) {
    if (m_onError)
        m_onError(this, error);
    else
        interaction().showException(error);
}

} // namespace ordexa
