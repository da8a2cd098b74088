/*
 * Reads a component's font from its Font.* properties, works out which of them a font choice
 * changed, and finds what prints when a family is not installed. fontOf and changedFontParts use
 * the same property names, so the pairs of the latter can be set on a component as they are.
 * fontReplacement asks the engine's font resolver and keeps no link to a component.
 */
#include "design/designercore/fontparts.h"

#include "engine/output/fontresolver.h"
#include "support/exceptions.h"

#include <QHash>

namespace ordexa::designer {

// A part the component has no property for takes the default of an empty FontSpec. The values fill
// the result by position, so their order must follow FontSpec's members.
engine::FontSpec fontOf(const engine::ReportComponent& component) {
    const engine::FontSpec defaults;
    const auto value = [&](const char* name, const QVariant& otherwise) {
        const QString property = QStringLiteral("Font.") + QString::fromLatin1(name);
        return component.hasProperty(property) ? component.property(property) : otherwise;
    };
    return {value("Name", defaults.family).toString(),       value("Size", defaults.size).toDouble(),
            value("Bold", defaults.bold).toBool(),           value("Italic", defaults.italic).toBool(),
            value("Underline", defaults.underline).toBool(), value("StrikeOut", defaults.strikeOut).toBool()};
}

// Shown as Arial 10 bold and chosen as Arial 12 bold gives the single pair Font.Size = 12. Family
// names are compared with letter case, sizes with qFuzzyCompare, so a rounding in the last digits
// is no change.
QList<std::pair<QString, QVariant>> changedFontParts(const engine::FontSpec& shown,
                                                     const engine::FontSpec& chosen) {
    QList<std::pair<QString, QVariant>> parts;
    if (chosen.family != shown.family)
        parts.append({QStringLiteral("Font.Name"), chosen.family});
    if (!qFuzzyCompare(chosen.size, shown.size))
        parts.append({QStringLiteral("Font.Size"), chosen.size});
    const std::pair<const char*, std::pair<bool, bool>> flags[] = {
        {"Font.Bold", {shown.bold, chosen.bold}},
        {"Font.Italic", {shown.italic, chosen.italic}},
        {"Font.Underline", {shown.underline, chosen.underline}},
        {"Font.StrikeOut", {shown.strikeOut, chosen.strikeOut}},
    };
    for (const auto& [name, values] : flags)
        if (values.first != values.second)
            parts.append({QString::fromLatin1(name), values.second});
    return parts;
}

std::optional<FontReplacement> fontReplacement(const engine::FontSpec& font) {
    engine::ResolvedFont resolved;
    try {
        resolved = engine::resolveFont(font);
    } catch (const Exception&) {
        return std::nullopt;
    }
    // The resolver gives back the family it really found; the same name, whatever its case or
    // outer blanks, means that nothing is replaced.
    if (resolved.family.isEmpty() || resolved.family.compare(font.family.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // The families made to the widths of the common Windows fonts.
    static const QHash<QString, QString> twins{
        {QStringLiteral("arial"), QStringLiteral("liberation sans")},
        {QStringLiteral("helvetica"), QStringLiteral("liberation sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("liberation sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("liberation sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("liberation sans narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("liberation serif")},
        {QStringLiteral("times"), QStringLiteral("liberation serif")},
        {QStringLiteral("ms serif"), QStringLiteral("liberation serif")},
        {QStringLiteral("courier new"), QStringLiteral("liberation mono")},
        {QStringLiteral("courier"), QStringLiteral("liberation mono")},
        {QStringLiteral("calibri"), QStringLiteral("carlito")},
        {QStringLiteral("cambria"), QStringLiteral("caladea")},
    };
    // The table is in lower case on both sides, hence the toLower calls. Arial resolved to
    // Liberation Sans gives true; Arial resolved to another family, or a family not in the table,
    // gives false.
    const bool sameWidths = twins.value(font.family.trimmed().toLower()) == resolved.family.toLower();
    return FontReplacement{resolved.family, sameWidths};
}

} // namespace ordexa::designer
