#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace ordexa::engine {

// What a property holds beyond its value's type; the designer's inspector chooses its editor by it.
enum class PropertyKind {
    Text,           // one line of text
    MultiLineText,  // text that may hold line breaks
    ExpressionText, // text with embedded [expressions] (a memo's text)
    Expression,     // one expression (a group condition, a check box's expression)
    Script,         // statements run by an event
    Number,         // a plain number (a pen width, a font size)
    Integer,
    Length, // a distance in points, shown in the designer's unit
    Flag,
    Color,
    FontPart,      // Font.Name, Font.Size, Font.Bold, ...: one font dialog edits them together
    Choice,        // one of `choices`
    Picture,       // image bytes (PNG, JPEG, BMP, SVG)
    DataSetName,   // a data set of the report
    ComponentName, // the name of another component of one of the classes in `choices`
};

struct PropertyType {
    PropertyKind kind = PropertyKind::Text;
    // Choice: the values offered; ComponentName: the class names whose components fit.
    QStringList choices;
    // A specialised editor the designer may offer (the SQL text, the persistent fields); without
    // one the kind's editor serves.
    QString editor;
};

inline const PropertyType kLength{PropertyKind::Length, {}, {}};
inline const PropertyType kScript{PropertyKind::Script, {}, {}};
inline const PropertyType kExpression{PropertyKind::Expression, {}, {}};
inline const PropertyType kExpressionText{PropertyKind::ExpressionText, {}, {}};
inline const PropertyType kMultiLineText{PropertyKind::MultiLineText, {}, {}};
inline const PropertyType kFontPart{PropertyKind::FontPart, {}, {}};
inline const PropertyType kDataSetName{PropertyKind::DataSetName, {}, {}};
inline PropertyType choiceOf(QStringList values) {
    return {PropertyKind::Choice, std::move(values), {}};
}
inline PropertyType componentOf(QStringList classNames) {
    return {PropertyKind::ComponentName, std::move(classNames), {}};
}
// A property with a specialised editor of that name, and `type` where there is none.
inline PropertyType withEditor(PropertyType type, QString editor) {
    type.editor = std::move(editor);
    return type;
}

// Everything of a layout that has a name and properties: objects, bands, pages. Properties are
// defined by name with a default value; the designer, the layout file and scripts all go
// through this one interface, so an add-in object needs nothing but its definitions.
class ReportComponent {
public:
    struct PropertyDef {
        QString name;
        QVariant defaultValue; // also fixes the value's type
        bool readOnly = false;
        PropertyType type;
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

    const std::vector<PropertyDef>& propertyDefs() const;
    const PropertyDef* propertyDef(const QString& name) const; // nullptr for an unknown name
    bool hasProperty(const QString& name) const { return index(name) >= 0; }
    // EExpressionError for an unknown name; setting converts to the property's type (an error
    // when it cannot) and refuses read-only properties unless `force` is given (layout loading).
    QVariant property(const QString& name) const;
    void setProperty(const QString& name, const QVariant& value, bool force = false);
    // Properties whose value differs from the default (what a layout file stores).
    bool isDefault(const QString& name) const;
    // The properties the layout file named for this component, in its order. They are written
    // again in that order, even at their default, so a layout saved unchanged stays the same file.
    const QStringList& storedOrder() const { return m_storedOrder; }
    void noteStored(const QString& name);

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
    // Changes with every property set: what a component works out of its properties holds until
    // it changes (see PropertyDerived).
    quint64 propertyVersion() const { return m_propertyVersion; }

    // Without a type, the kind follows the default value: Flag, Integer, Number, Color, Picture
    // or Text.
    void defineProperty(const QString& name, const QVariant& defaultValue, bool readOnly = false);
    void defineProperty(const QString& name, const QVariant& defaultValue, PropertyType type,
                        bool readOnly = false);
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
    struct PropertyTable;
    int index(const QString& name) const;

    QString m_name;
    QStringList m_storedOrder;
    quint64 m_propertyVersion = 0;
    // The definitions, shared by every component that defined the same properties in the same
    // order (all components of a class).
    std::shared_ptr<const PropertyTable> m_table;
    std::vector<QVariant> m_values;
    std::vector<std::function<QVariant()>> m_computed; // per property; empty for stored ones
    QHash<QString, Method> m_methods;
    QHash<QString, IndexedRead> m_indexed; // lower-case name
};

// A value a component works out of its properties, kept until a property changes: the builder
// reads the same properties of an object for every record.
template <typename T> class PropertyDerived {
public:
    // The check stays small enough to be inlined wherever a look is asked for; remaking is rare.
    template <typename Make> const T& get(quint64 version, Make&& make) const {
        if (m_valid && version == m_version) [[likely]]
            return m_value;
        return remake(version, make);
    }

private:
    template <typename Make> [[gnu::noinline]] const T& remake(quint64 version, Make& make) const {
        m_value = make();
        m_version = version;
        m_valid = true;
        return m_value;
    }

    mutable T m_value{};
    mutable quint64 m_version = 0;
    mutable bool m_valid = false;
};

} // namespace ordexa::engine
