#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace ordexa::engine {
class Report;
class ReportComponent;
} // namespace ordexa::engine

namespace ordexa::designer {

// Specialised editors for properties that name one (the SQL text, the persistent fields, a
// connection string): whoever provides such an editor registers it under that name, and the
// object inspector opens it from the property's "..." button. A property whose editor is not
// registered gets the editor of its kind.
class PropertyEditors {
public:
    struct Request {
        engine::Report& report;
        engine::ReportComponent& component;
        QString property;
        QWidget* parent;
    };
    // The new value, or nullopt when the editor was cancelled.
    using Editor = std::function<std::optional<QVariant>(const Request& request)>;

    void add(const QString& editorName, Editor editor) { m_editors.insert(editorName, std::move(editor)); }
    const Editor* find(const QString& editorName) const {
        const auto it = m_editors.constFind(editorName);
        return it == m_editors.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QString, Editor> m_editors;
};

} // namespace ordexa::designer
