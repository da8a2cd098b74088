#pragma once

#include <QList>
#include <QString>

namespace ordexa {

enum class ValueKind { Integer, Float, String, StringList, Boolean, Font, CheckStates };

// One row of the class table: which property of a control class is stored, and how.
struct TzrCompInfo {
    QString PropName; // upper case
    ValueKind Kind;
};

// Adds a row; the property name is stored upper-cased. Rows of one class keep their order.
void RegisterCompInfo(const QString& className, const QString& propName, ValueKind kind);
// The rows of a class (name compared without regard to case), in the order they were added.
QList<TzrCompInfo> CompInfoFor(const QString& className);

} // namespace ordexa
