#pragma once

#include "config/registrystore.h"
#include "config/storage.h"
#include "support/exceptions.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace ordexa {

enum class TzrRegRootType { CURRENT_USER, LOCAL_MACHINE, CURRENT_CONFIG };

// Where a saver keeps its values: the registry form (below \SOFTWARE\<Company>\<FileName>) or an
// ini file named after FileName beside the executable.
class TzrSaverBase : public QObject {
    Q_OBJECT

public:
    explicit TzrSaverBase(QObject* owner);
    ~TzrSaverBase() override;

    virtual QString GetVersion() const { return QStringLiteral("0.10"); }
    virtual void SetVersion(const QString&) {}
    QString Version() const { return GetVersion(); }

    QString Company() const { return m_company; }
    void SetCompany(const QString& company) { m_company = company; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    bool UseRegistry() const { return m_useRegistry; }
    void SetUseRegistry(bool useRegistry);
    TzrRegRootType Root() const { return m_root; }
    void SetRoot(TzrRegRootType root);

    // The ini file the ini form uses: the executable's folder, FileName with ".ini" as extension.
    QString IniFilePath() const;

protected:
    virtual void CreateStorage();
    void DestroyStorage();
    // Runs body between CreateStorage and the release of the storage, which also happens on failure.
    void UsingStorage(const std::function<void()>& body);

    std::unique_ptr<TzrBaseIni> m_storage;

private:
    QString m_company = QStringLiteral("Korvane");
    QString m_fileName;
    bool m_useRegistry = false;
    TzrRegRootType m_root = TzrRegRootType::CURRENT_USER;
};

using TOnError = std::function<void(QObject* sender, const Exception& error)>;

// Saves and loads the controls of its owner named in Comps ("name=section|key"), each property
// that the class table names for the control's class, plus the free Strings list.
class TzrParSaver : public TzrSaverBase {
    Q_OBJECT

public:
    explicit TzrParSaver(QObject* owner);

    QString GetVersion() const override { return QStringLiteral("0.36"); }

    QStringList& Comps() { return m_comps; }
    void SetComps(const QStringList& comps) { m_comps = comps; }
    QStringList& Strings() { return m_strings; }
    void SetStrings(const QStringList& strings) { m_strings = strings; }
    void SetOnError(TOnError handler) { m_onError = std::move(handler); }

    void Save();
    void Load();
    // Save for a store that other programs write to as well: a control that is unchanged since
    // the last Load or Save, and whose values the store holds, is left alone, so what another
    // program wrote there in the meantime stays.
    void SaveChanges();

private:
    struct Mapping {
        QString section;
        QString key;
    };
    // The control's map line, or nothing when it is not mapped or maps to an empty text.
    std::optional<Mapping> mappingFor(const QString& name) const;
    QObjectList ownerComponents() const;
    QString stringsSection() const;
    void saveControl(QObject* control, const Mapping& mapping);
    void loadControl(QObject* control, const Mapping& mapping, QStringList& names);
    void reportError(const Exception& error);
    // The values of the control's stored properties, in class-table order.
    QVariantList storedProperties(const QObject* control) const;
    bool storeHolds(const QObject* control, const Mapping& mapping);
    void markSynced(const QObject* control);

    QStringList m_comps;
    QStringList m_strings;
    TOnError m_onError;
    // Per control name, its stored properties as the last Load or Save left them.
    QHash<QString, QVariantList> m_synced;
    QStringList m_syncedStrings;
};

} // namespace ordexa
