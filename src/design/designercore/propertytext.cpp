/*
 * Turns property values into display text and reduces a selection of several components to what
 * they share. The functions keep no state and work only from the definitions, values and
 * components passed in. When a selection disagrees on a value, commonValue gives an invalid
 * variant, which propertyText turns into an empty string.
 */
#include "design/designercore/propertytext.h"

#include <QColor>
#include <QLocale>

namespace ordexa::designer {

using engine::PropertyKind;

QString propertyText(const engine::ReportComponent::PropertyDef& def, const QVariant& value,
                     LengthUnit unit) {
    // Must come before the switch: an invalid variant converts to false, so a flag on which the
    // components differ would read "False".
    if (!value.isValid())
        return {};
    switch (def.type.kind) {
    case PropertyKind::Length:
        return QStringLiteral("%1 %2").arg(
            QString::number(toUnit(value.toDouble(), unit), 'f', unitDecimals(unit)), unitSuffix(unit));
    case PropertyKind::Flag:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PropertyKind::Color: {
        const QColor color = value.value<QColor>();
        // Alpha 0 hides whatever RGB the colour holds; an opaque red gives "#ff0000", a red with
        // alpha 128 "#80ff0000".
        return color.alpha() == 0 ? QStringLiteral("transparent")
                                  : color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    case PropertyKind::Picture: {
        const qsizetype size = value.toByteArray().size();
        return size == 0 ? QStringLiteral("(none)")
                         : QStringLiteral("(picture, %1)").arg(QLocale::c().formattedDataSize(size));
    }
    default:
        break;
    }
    // The default's type decides, not the value's. Fifteen significant digits drop binary noise:
    // 0.1 + 0.2 shows as 0.3.
    if (def.defaultValue.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    const QString text = value.toString();
    const qsizetype lineEnd = text.indexOf(u'\n');
    return lineEnd < 0 ? text : text.left(lineEnd) + QStringLiteral(" …");
}

QVariant commonValue(const QList<engine::ReportComponent*>& components, const QString& name) {
    // all_of is true for an empty list, so without the first test front() would be called on
    // nothing.
    if (components.isEmpty() ||
        !std::all_of(components.cbegin(), components.cend(),
                     [&](const engine::ReportComponent* component) { return component->hasProperty(name); }))
        return {};
    const QVariant first = components.front()->property(name);
    for (const engine::ReportComponent* component : components)
        if (component->property(name) != first)
            return {};
    return first;
}

QList<engine::ReportComponent::PropertyDef>
commonProperties(const QList<engine::ReportComponent*>& components) {
    QList<engine::ReportComponent::PropertyDef> defs;
    if (components.isEmpty())
        return defs;
    for (const auto& def : components.front()->propertyDefs())
        if (std::all_of(components.cbegin(), components.cend(),
                        [&](const engine::ReportComponent* component) {
                            // Null when this component lacks the property; a property of the same
                            // name but another kind is not shared either.
                            const auto* other = component->propertyDef(def.name);
                            return other && other->type.kind == def.type.kind;
                        }))
            defs << def;
    return defs;
}

} // namespace ordexa::designer
