#pragma once

#include <QStringList>
#include <vector>

namespace ordexa::dataobjects {

// The working state of the master-detail link dialog. Fields pair by position: the n-th master
// field of the working list joins the n-th detail field, so only the first detail field that is
// not joined yet can take the next master field.
class FieldsLink {
public:
    struct Pair {
        QString detail;
        QString master;
    };

    FieldsLink(const QString& masterFields, QStringList detailFields, QStringList masterFieldNames);

    std::vector<Pair> joined() const;
    QStringList remainingDetailFields() const;
    QStringList remainingMasterFields() const;
    // The one detail field that can be chosen now; empty when all are joined.
    QString selectableDetailField() const;
    bool canAdd(const QString& masterField, const QString& detailField) const;
    void add(const QString& masterField);
    void clear() { m_working.clear(); }
    // The working list as "MasterFields" holds it.
    QString masterFields() const { return m_working.join(u';'); }

private:
    QStringList m_working;
    QStringList m_detailFields;
    QStringList m_masterFieldNames;
};

} // namespace ordexa::dataobjects
