#include "engine/model/reportcomponent.h"

#include "engine/expressions/expression.h"

namespace ordexa::engine {

int ReportComponent::index(const QString& name) const {
    // Objects read their own properties by literal names many times per record: a literal is
    // found by its address (checked against the name, as an address may come back for another
    // text), without hashing it. Other exact names come next; only the rest pay for case.
    const QChar* literal = name.data_ptr().isMutable() ? nullptr : name.constData();
    if (literal) {
        const auto known = m_literalIndex.constFind(literal);
        if (known != m_literalIndex.constEnd() && m_defs[size_t(*known)].name == name)
            return *known;
    }
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.constEnd()) {
        if (literal)
            m_literalIndex.insert(literal, *exact);
        return *exact;
    }
    return m_index.value(name.toLower(), -1);
}

namespace {
PropertyKind kindOfValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return PropertyKind::Flag;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return PropertyKind::Integer;
    case QMetaType::Double:
        return PropertyKind::Number;
    case QMetaType::QColor:
        return PropertyKind::Color;
    case QMetaType::QByteArray:
        return PropertyKind::Picture;
    default:
        return PropertyKind::Text;
    }
}
} // namespace

void ReportComponent::defineProperty(const QString& name, const QVariant& defaultValue, bool readOnly) {
    defineProperty(name, defaultValue, PropertyType{kindOfValue(defaultValue), {}, {}}, readOnly);
}

void ReportComponent::defineProperty(const QString& name, const QVariant& defaultValue, PropertyType type,
                                     bool readOnly) {
    ++m_propertyVersion;
    PropertyDef def{name, defaultValue, readOnly, std::move(type)};
    const int existing = index(name);
    if (existing >= 0) {
        m_defs[size_t(existing)] = std::move(def);
        m_values[size_t(existing)] = defaultValue;
        m_computed[size_t(existing)] = nullptr;
        return;
    }
    m_index.insert(name.toLower(), int(m_defs.size()));
    m_exactIndex.insert(name, int(m_defs.size()));
    m_defs.push_back(std::move(def));
    m_values.push_back(defaultValue);
    m_computed.emplace_back();
}

void ReportComponent::defineComputedProperty(const QString& name, const QVariant& defaultValue,
                                             std::function<QVariant()> compute) {
    defineProperty(name, defaultValue, true);
    m_computed[size_t(index(name))] = std::move(compute);
}

void ReportComponent::defineMethod(const QString& name, Method method) {
    m_methods.insert(name.toLower(), std::move(method));
}

void ReportComponent::defineIndexedProperty(const QString& name, IndexedRead read) {
    m_indexed.insert(name.toLower(), std::move(read));
}

const ReportComponent::PropertyDef* ReportComponent::propertyDef(const QString& name) const {
    const int i = index(name);
    return i < 0 ? nullptr : &m_defs[size_t(i)];
}

QVariant ReportComponent::property(const QString& name) const {
    const int i = index(name);
    if (i < 0)
        throw EExpressionError(QStringLiteral("%1 has no property %2").arg(m_name, name));
    if (const auto& compute = m_computed[size_t(i)])
        return compute();
    return m_values[size_t(i)];
}

void ReportComponent::setProperty(const QString& name, const QVariant& value, bool force) {
    const int i = index(name);
    if (i < 0)
        throw EExpressionError(QStringLiteral("%1 has no property %2").arg(m_name, name));
    const PropertyDef& def = m_defs[size_t(i)];
    if (def.readOnly && !force)
        throw EExpressionError(QStringLiteral("%1.%2 is read-only").arg(m_name, def.name));
    QVariant converted = value;
    const QMetaType type = def.defaultValue.metaType();
    if (type.isValid() && converted.metaType() != type) {
        // Texts from layout files and scripts: "True"/"False" and numbers with a decimal point.
        if (type.id() == QMetaType::Bool && converted.typeId() == QMetaType::QString)
            converted = converted.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
                        converted.toString() == u"1";
        else if (!converted.convert(type))
            throw EExpressionError(
                QStringLiteral("%1.%2 cannot take the value '%3'").arg(m_name, def.name, value.toString()));
    }
    m_values[size_t(i)] = converted;
    ++m_propertyVersion;
    propertyChanged(def.name);
}

bool ReportComponent::isDefault(const QString& name) const {
    const int i = index(name);
    return i >= 0 && m_values[size_t(i)] == m_defs[size_t(i)].defaultValue;
}

void ReportComponent::noteStored(const QString& name) {
    const PropertyDef* def = propertyDef(name);
    if (def && !m_storedOrder.contains(def->name))
        m_storedOrder << def->name;
}

bool ReportComponent::hasMethod(const QString& name) const {
    return m_methods.contains(name.toLower());
}

QVariant ReportComponent::callMethod(const QString& name, const QVariantList& args) {
    const auto it = m_methods.constFind(name.toLower());
    if (it == m_methods.constEnd())
        throw EExpressionError(QStringLiteral("%1 has no method %2").arg(m_name, name));
    return (*it)(args);
}

bool ReportComponent::hasIndexedProperty(const QString& name) const {
    return m_indexed.contains(name.toLower());
}

QVariant ReportComponent::indexedProperty(const QString& name, const QVariant& index) const {
    const auto it = m_indexed.constFind(name.toLower());
    if (it == m_indexed.constEnd())
        throw EExpressionError(QStringLiteral("%1 has no indexed property %2").arg(m_name, name));
    return (*it)(index);
}

} // namespace ordexa::engine
