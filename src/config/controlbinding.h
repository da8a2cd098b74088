#pragma once

#include "config/classtable.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

namespace ordexa {

// How the settings saver reaches a control. A Qt class is known to the class table under a
// control class name ("TEDIT" for a line edit); its stored properties are reached either through
// an accessor registered for that class, or through the Qt property of the same name (case
// ignored). Values travel as: int, double, QString, bool, QStringList, FontValue, QList<int>.
struct ControlProperty {
    std::function<QVariant(const QObject*)> get;
    std::function<void(QObject*, const QVariant&)> set;
};

void registerControlClass(const char* qtClassName, const QString& controlClass);
void registerControlProperty(const char* qtClassName, const QString& propName, ValueKind kind,
                             ControlProperty accessor);

// The control class of an object: a Q_CLASSINFO("ControlClass", ...) of its class, else the
// registered name of its class or nearest base class, else its Qt class name.
QString controlClassName(const QObject* object);
std::optional<ControlProperty> controlProperty(const QObject* object, const QString& propName,
                                               ValueKind kind);

} // namespace ordexa
