#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace ordexa::engine {
class Report;
class ReportComponent;
} // namespace ordexa::engine

namespace ordexa::designer {

class LayoutDocument;

// Specialised editors for properties that name one (the SQL text, the persistent fields, a
// connection string): whoever provides such an editor registers it under that name, and the
// object inspector opens it from the property's "..." button (a double click on the object
// opens the editor of its main property). A property whose editor is not registered gets the
// editor of its kind.
class PropertyEditors {
public:
    struct Request {
        engine::Report& report;
        engine::ReportComponent& component;
        QString property;
        QWidget* parent;
        // The layout being designed (set by open()): what an editor may change besides the
        // property, such as the designer's sample job.
        LayoutDocument* document = nullptr;
    };
    // The properties an editor changed, with their new values in the order to set them; empty
    // when it was cancelled or changed nothing. The designer applies them as one undo step.
    using Changes = QList<std::pair<QString, QVariant>>;
    using Editor = std::function<Changes(const Request& request)>;

    void add(const QString& editorName, Editor editor) { m_editors.insert(editorName, std::move(editor)); }
    const Editor* find(const QString& editorName) const {
        const auto it = m_editors.constFind(editorName);
        return it == m_editors.constEnd() ? nullptr : &*it;
    }

    // Runs the editor of that name and applies its changes to the document as one undo step;
    // false when there is no such editor. A value the component refuses leaves as an error.
    bool open(const QString& editorName, const Request& request, LayoutDocument& document) const;

    // An editor that changes the component itself and tells whether it did (the SQL editor
    // stores the text and the builder's state): what it changed is taken back and handed to the
    // designer, so that it becomes one undo step like any other edit. When it tells it did not
    // (cancelled), what it changed is taken back all the same.
    static Editor inPlace(std::function<bool(const Request& request)> edit);

private:
    QHash<QString, Editor> m_editors;
};

} // namespace ordexa::designer
