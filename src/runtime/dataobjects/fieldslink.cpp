/*
 * Keeps the list of chosen master fields and works out from its length which detail fields are
 * taken. The pairing is never stored: joined and remainingDetailFields both derive it from
 * positions, so adding or clearing master fields is enough to change it.
 */
#include "runtime/dataobjects/fieldslink.h"

namespace ordexa::dataobjects {

FieldsLink::FieldsLink(const QString& masterFields, QStringList detailFields, QStringList masterFieldNames)
    : m_working(masterFields.split(u';', Qt::SkipEmptyParts)), m_detailFields(std::move(detailFields)),
      m_masterFieldNames(std::move(masterFieldNames)) {
    for (QString& field : m_working)
        field = field.trimmed();
}

std::vector<FieldsLink::Pair> FieldsLink::joined() const {
    std::vector<Pair> pairs;
    // Stops at the shorter list, so surplus master fields give no pair.
    for (qsizetype i = 0; i < m_working.size() && i < m_detailFields.size(); ++i)
        pairs.push_back({m_detailFields[i], m_working[i]});
    return pairs;
}

QStringList FieldsLink::remainingDetailFields() const {
    // With two working fields and detail fields A, B, C this leaves C; the bound keeps a longer
    // working list from starting past the end.
    return m_detailFields.mid(std::min(m_working.size(), m_detailFields.size()));
}

QStringList FieldsLink::remainingMasterFields() const {
    QStringList remaining;
    for (const QString& field : m_masterFieldNames)
        if (!m_working.contains(field, Qt::CaseInsensitive))
            remaining << field;
    return remaining;
}

QString FieldsLink::selectableDetailField() const {
    const QStringList remaining = remainingDetailFields();
    return remaining.isEmpty() ? QString() : remaining.first();
}

bool FieldsLink::canAdd(const QString& masterField, const QString& detailField) const {
    return !masterField.isEmpty() && !detailField.isEmpty() && detailField == selectableDetailField() &&
           remainingMasterFields().contains(masterField);
}

void FieldsLink::add(const QString& masterField) {
    // With no detail field left the selectable name is empty, canAdd refuses it, and the call does
    // nothing.
    if (canAdd(masterField, selectableDetailField()))
        m_working << masterField;
}

} // namespace ordexa::dataobjects
