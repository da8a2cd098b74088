/*
 * Maps Qt objects to the control class names of the class table and finds a way to read and write
 * their stored properties. Registered names and accessors sit in one process-wide registry keyed
 * by Qt class name. Lookups climb from the object's own class to its bases, so registering a base
 * class also serves its subclasses, and controlProperty falls back to a plain Qt property when no
 * accessor is registered.
 */
#include "config/controlbinding.h"

#include "config/fontvalue.h"

#include <QHash>
#include <QMetaProperty>

namespace ordexa {

namespace {

struct Registry {
    QHash<QByteArray, QString> classes;
    QHash<QByteArray, QList<std::tuple<QString, ValueKind, ControlProperty>>> properties;
};

Registry& registry() {
    // Created at first use, so classes can be registered from static initialisers in any order.
    static Registry r;
    return r;
}

std::optional<ControlProperty> registeredProperty(const QMetaObject* meta, const QString& propName,
                                                  ValueKind kind) {
    // The nearest class with a matching row wins. A class that has rows but none for this name and
    // kind does not end the search; it goes on to the base class.
    for (; meta; meta = meta->superClass()) {
        const auto it = registry().properties.constFind(QByteArray(meta->className()));
        if (it == registry().properties.constEnd())
            continue;
        // The kind has to match as well as the name, because one property name can have several
        // kinds, such as ITEMS as a string list and as check states. Of equal rows the first
        // registered wins.
        for (const auto& [name, rowKind, accessor] : *it)
            if (rowKind == kind && name.compare(propName, Qt::CaseInsensitive) == 0)
                return accessor;
    }
    return std::nullopt;
}

// Brings a property's value to the type agreed for its kind, so that the saver can compare and
// write it whatever type the Qt property has. Fonts and check states pass through unchanged.
QVariant asKind(const QVariant& value, ValueKind kind) {
    switch (kind) {
    case ValueKind::Integer:
        return value.toInt();
    case ValueKind::Float:
        return value.toDouble();
    case ValueKind::String:
        return value.toString();
    case ValueKind::Boolean:
        return value.toBool();
    case ValueKind::StringList:
        return value.toStringList();
    default:
        return value;
    }
}

std::optional<ControlProperty> qtProperty(const QMetaObject* meta, const QString& propName, ValueKind kind) {
    // These two kinds travel as FontValue and QList<int>, which takes a registered accessor.
    if (kind == ValueKind::Font || kind == ValueKind::CheckStates)
        return std::nullopt;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QString::fromLatin1(property.name()).compare(propName, Qt::CaseInsensitive) != 0)
            continue;
        return ControlProperty{
            [property, kind](const QObject* object) { return asKind(property.read(object), kind); },
            [property](QObject* object, const QVariant& value) {
                // The stored kind and the property's type may differ, for example a double going
                // into an int property, so the value is converted to the property's own type
                // before the write.
                QVariant converted = value;
                converted.convert(property.metaType());
                property.write(object, converted);
            }};
    }
    return std::nullopt;
}

} // namespace

void registerControlClass(const char* qtClassName, const QString& controlClass) {
    registry().classes.insert(QByteArray(qtClassName), controlClass);
}

// Appends to the rows of the class and does not replace an earlier one of the same name and kind,
// which would still be found first.
void registerControlProperty(const char* qtClassName, const QString& propName, ValueKind kind,
                             ControlProperty accessor) {
    registry().properties[QByteArray(qtClassName)].append({propName, kind, std::move(accessor)});
}

QString controlClassName(const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    // Class info is inherited, so one declared on a base class takes precedence even over a name
    // registered for the derived class.
    const int info = meta->indexOfClassInfo("ControlClass");
    if (info >= 0)
        return QString::fromLatin1(meta->classInfo(info).value());
    for (const QMetaObject* m = meta; m; m = m->superClass()) {
        const auto it = registry().classes.constFind(QByteArray(m->className()));
        if (it != registry().classes.constEnd())
            return *it;
    }
    return QString::fromLatin1(meta->className());
}

std::optional<ControlProperty> controlProperty(const QObject* object, const QString& propName,
                                               ValueKind kind) {
    // An accessor registered for a base class also comes before a Qt property that the derived
    // class declares itself.
    if (auto accessor = registeredProperty(object->metaObject(), propName, kind))
        return accessor;
    return qtProperty(object->metaObject(), propName, kind);
}

} // namespace ordexa
