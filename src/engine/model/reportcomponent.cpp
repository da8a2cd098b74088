#include "engine/model/reportcomponent.h"

#include "engine/expressions/expression.h"

namespace ordexa::engine {

// Components of a class define the same properties in the same order: each table knows the
// tables that one more definition leads to, so a new component walks through tables that exist
// instead of building its own. Tables live for the process; like the rest of the model they are
// used from one thread.
struct ReportComponent::PropertyTable {
    std::vector<PropertyDef> defs;
    QHash<QString, int> index;                     // lower-case name -> position
    QHash<QString, int> exactIndex;                // name as defined -> position
    mutable QHash<const QChar*, int> literalIndex; // address of a literal name -> position
    int defined = -1;                              // the position of the definition that led here
    mutable std::vector<std::shared_ptr<const PropertyTable>> next;

    static const std::shared_ptr<const PropertyTable>& empty() {
        static const auto* table =
            new std::shared_ptr<const PropertyTable>(std::make_shared<PropertyTable>());
        return *table;
    }

    int find(const QString& name) const {
        // Objects read their own properties by literal names many times per record: a literal
        // is found by its address (checked against the name, as an address may come back for
        // another text), without hashing it. Other exact names come next; only the rest pay for
        // case.
        const QChar* literal = name.data_ptr().isMutable() ? nullptr : name.constData();
        if (literal) {
            const auto known = literalIndex.constFind(literal);
            if (known != literalIndex.constEnd() && defs[size_t(*known)].name == name)
                return *known;
        }
        const auto exact = exactIndex.constFind(name);
        if (exact != exactIndex.constEnd()) {
            if (literal)
                literalIndex.insert(literal, *exact);
            return *exact;
        }
        return index.value(name.toLower(), -1);
    }

    // The table with `def` defined (replaced when its name is defined already).
    std::shared_ptr<const PropertyTable> with(const PropertyDef& def) const {
        for (const auto& candidate : next) {
            const PropertyDef& defined = candidate->defs[size_t(candidate->defined)];
            // Names are mostly literals: the same address is the same name.
            const bool sameName = defined.name.constData() == def.name.constData()
                                      ? defined.name.size() == def.name.size()
                                      : defined.name == def.name;
            if (sameName && defined.defaultValue.metaType() == def.defaultValue.metaType() &&
                defined.defaultValue == def.defaultValue && defined.readOnly == def.readOnly &&
                defined.type.kind == def.type.kind && defined.type.choices == def.type.choices &&
                defined.type.editor == def.type.editor)
                return candidate;
        }
        auto table = std::make_shared<PropertyTable>();
        table->defs = defs;
        table->index = index;
        table->exactIndex = exactIndex;
        table->defined = find(def.name);
        if (table->defined >= 0) {
            table->defs[size_t(table->defined)] = def;
        } else {
            table->defined = int(defs.size());
            table->index.insert(def.name.toLower(), table->defined);
            table->exactIndex.insert(def.name, table->defined);
            table->defs.push_back(def);
        }
        next.push_back(table);
        return table;
    }
};

int ReportComponent::index(const QString& name) const {
    return m_table ? m_table->find(name) : -1;
}

const std::vector<ReportComponent::PropertyDef>& ReportComponent::propertyDefs() const {
    return (m_table ? m_table : PropertyTable::empty())->defs;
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
    m_table = (m_table ? m_table : PropertyTable::empty())
                  ->with(PropertyDef{name, defaultValue, readOnly, std::move(type)});
    const size_t defined = size_t(m_table->defined);
    if (defined < m_values.size()) {
        m_values[defined] = defaultValue;
        m_computed[defined] = nullptr;
        return;
    }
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
    return i < 0 ? nullptr : &m_table->defs[size_t(i)];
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
    const PropertyDef& def = m_table->defs[size_t(i)];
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
    return i >= 0 && m_values[size_t(i)] == m_table->defs[size_t(i)].defaultValue;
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
