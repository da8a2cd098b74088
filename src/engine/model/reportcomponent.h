#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace ordexa::engine {

// Everything of a layout that has a name and properties: objects, bands, pages. Properties are
// defined by name with a default value; the designer, the layout file and scripts all go
// through this one interface, so an add-in object needs nothing but its definitions.
class ReportComponent {
public:
    struct PropertyDef {
        QString name;
        QVariant defaultValue; // also fixes the value's type
        bool readOnly = false;
    };
    using Method = std::function<QVariant(const QVariantList& args)>;
    using IndexedRead = std::function<QVariant(const QVariant& index)>;

    virtual ~ReportComponent() = default;

    // The class name as it stands in layout files and in the designer's palette.
    virtual QString className() const = 0;

    const QString& name() const { return m_name; }
    void setName(const QString& name) {
        m_name = name;
        nameChanged();
    }
    // Whether a script may rename the component (Object.Name := 'New').
    virtual bool renamableByScripts() const { return false; }

    const std::vector<PropertyDef>& propertyDefs() const { return m_defs; }
    bool hasProperty(const QString& name) const { return index(name) >= 0; }
    // EExpressionError for an unknown name; setting converts to the property's type (an error
    // when it cannot) and refuses read-only properties unless `force` is given (layout loading).
    QVariant property(const QString& name) const;
    void setProperty(const QString& name, const QVariant& value, bool force = false);
    // Properties whose value differs from the default (what a layout file stores).
    bool isDefault(const QString& name) const;

    // Whether a change to the property made while the report is built stays after the build
    // (BuildSnapshot gives back all others): a dialog control keeps what the user entered, a
    // data object whether it is open.
    virtual bool keepsBuildChanges(const QString& property) const {
        (void)property;
        return false;
    }

    bool hasMethod(const QString& name) const;
    QVariant callMethod(const QString& name, const QVariantList& args);

    // Object.Property[index], such as a data set's Fields['name'].
    bool hasIndexedProperty(const QString& name) const;
    QVariant indexedProperty(const QString& name, const QVariant& index) const;

protected:
    void defineProperty(const QString& name, const QVariant& defaultValue, bool readOnly = false);
    // A read-only property worked out whenever it is read (a state such as a record count).
    void defineComputedProperty(const QString& name, const QVariant& defaultValue,
                                std::function<QVariant()> compute);
    void defineMethod(const QString& name, Method method);
    void defineIndexedProperty(const QString& name, IndexedRead read);
    // Typed reads for the component's own code, by the name it defined.
    QString text(const QString& name) const { return property(name).toString(); }
    double number(const QString& name) const { return property(name).toDouble(); }
    bool flag(const QString& name) const { return property(name).toBool(); }
    // Called after a property changed (through any path).
    virtual void propertyChanged(const QString& name) { (void)name; }
    virtual void nameChanged() {}

private:
    int index(const QString& name) const;

    QString m_name;
    std::vector<PropertyDef> m_defs;
    std::vector<QVariant> m_values;
    std::vector<std::function<QVariant()>> m_computed; // per property; empty for stored ones
    QHash<QString, int> m_index;                       // lower-case name -> position
    QHash<QString, int> m_exactIndex;                  // name as defined -> position
    QHash<QString, Method> m_methods;
    QHash<QString, IndexedRead> m_indexed; // lower-case name
};

} // namespace ordexa::engine
