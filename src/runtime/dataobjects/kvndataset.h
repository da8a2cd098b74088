#pragma once

#include "engine/model/report.h"
#include "runtime/dataobjects/fieldlist.h"
#include "runtime/dataobjects/formattributes.h"
#include "runtime/dataobjects/kvnrows.h"

#include <memory>

namespace ordexa::dataobjects {

class SqlConnection;
class TfrKVNDatabase;

// The base of the table, file and query objects: a data set that lives on a dialog page and
// that the bands read as "_" + the object's name. The object resolves the names it holds
// (database, master, lookup data sets) through the report that holds it; until then (while the
// layout loads) "Active" only records the wish, which finishing the load then tries to fulfil.
class TfrKVNDataset : public engine::ReportObject, public FormExportable {
public:
    ~TfrKVNDataset() override;

    engine::PreparedContent prepare(engine::RenderContext& context) const override;
    void finishLoading(engine::Report& report) override;
    void leavingReport(engine::Report& report) override;
    void preparing(engine::Report& report, engine::RenderContext* context) override;
    // Whether it is open: every build rewinds it anyway, and opens it when it first reads it.
    bool keepsBuildChanges(const QString& property) const override { return property == u"Active"; }

    // Makes the object a part of `report`: registers its data set and resolves names there.
    void attach(engine::Report& report);
    QString dataSourceName() const { return u'S' + name(); }
    QString datasetName() const { return u'_' + name(); }
    const std::shared_ptr<KvnRows>& rows() const { return m_rows; }

    bool isOpen() const { return m_rows->isOpen(); }
    // EDatabaseError (or the reader's error) when the data cannot be fetched.
    void open();
    void close();
    // The fields the wrapped data set offers, opening it for a moment when it is closed.
    std::vector<data::FieldDef> availableFields();
    QStringList availableFieldNames();

    std::vector<PersistentField> persistentFields() const;
    void setPersistentFields(const std::vector<PersistentField>& fields);

    FormAttributes formAttributes() const override;
    bool renamableByScripts() const override { return true; }

protected:
    TfrKVNDataset();
    // The type of a property that names another table, file or query object.
    static engine::PropertyType dataObjectReference();
    // Active, Fields and the read-only state: stored after each class's own properties.
    void defineStateProperties();
    void propertyChanged(const QString& name) override;
    // The data source and the data set follow the new name.
    void nameChanged() override;

    // The rows the wrapped data set holds now.
    virtual data::MemoryDataset fetch() = 0;
    // Before every read of the rows, once open: a detail follows its master here.
    virtual void followMaster() {}
    virtual FormAttributes ownFormAttributes() const = 0;

    engine::Report* report() const { return m_report; }
    // The report being prepared, or nullptr while the layout is designed.
    engine::RenderContext* preparingContext() const { return m_context; }
    const SqlConnection& sqlConnection() const; // EDatabaseError without a database
    TfrKVNDataset* findDataset(const QString& name) const;
    // The value of `field` in `dataset`'s current record; null when it is closed or lacks it.
    static QVariant currentValue(const TfrKVNDataset* dataset, const QString& field);

private:
    void beforeRead();
    void openForReport();
    void applyActive();
    void setStateProperty(const QString& name, const QVariant& value);
    std::optional<RecordFilter> filter() const;

    std::shared_ptr<KvnRows> m_rows = std::make_shared<KvnRows>();
    engine::Report* m_report = nullptr;
    engine::RenderContext* m_context = nullptr;
    QString m_registeredName;
    bool m_settingState = false;
};

} // namespace ordexa::dataobjects
