#pragma once

#include "runtime/dataobjects/kvndataset.h"
#include "runtime/dataobjects/queryparameters.h"

namespace ordexa::dataobjects {

// An SQL query with ":Name" parameters. An expression parameter takes the value of its
// expression while a report is prepared and a placeholder of its type while the layout is
// designed; a master parameter takes the field of its name from the data object that
// "DataSource" names, and the query runs again when that record changes.
class TfrKVNQuery : public TfrKVNDataset {
public:
    TfrKVNQuery();
    QString className() const override { return QStringLiteral("TfrKVNQuery"); }

    void finishLoading(engine::Report& report) override;
    void preparing(engine::Report& report, engine::RenderContext* context) override;

    QString sql() const { return text(QStringLiteral("SQL")); }
    QStringList sqlLines() const;
    // The SQL's parameters with their stored settings.
    std::vector<QueryParam> parameters() const;
    void setParameters(const std::vector<QueryParam>& params);
    QString builderState() const { return text(QStringLiteral("BuilderState")); }
    void execSql();
    // Each parameter, with what keeps it from having a value.
    QList<Input> inputs() const override;

protected:
    data::MemoryDataset fetch() override;
    void followMaster() override;
    FormAttributes ownFormAttributes() const override;
    void propertyChanged(const QString& name) override;

private:
    // Each parameter without value: an expression parameter with a blank expression, a master
    // parameter without a master data set. The query runs with an empty value for it; while a
    // report is prepared the report's errors name each once.
    QStringList parametersWithoutValue() const;
    QVariantList boundValues(const QStringList& names);
    std::vector<QVariant> masterValues() const;
    void setSqlLines(const QStringList& lines);

    std::vector<QVariant> m_fetchedWith; // master values of the rows fetched last
    bool m_warned = false;               // the report being prepared has its warnings
};

} // namespace ordexa::dataobjects
