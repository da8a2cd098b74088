#pragma once

#include <QTreeWidget>

namespace ordexa::engine {
class ReportComponent;
}

namespace ordexa::designer {

class LayoutDocument;

// The layout as a tree beside the inspector: its pages, each page's bands in the order they
// print, and their objects (a dialog page's objects under it). A click selects; the selection
// made elsewhere shows here.
class StructureTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit StructureTree(LayoutDocument& document, QWidget* parent = nullptr);

    void refresh();
    void showSelection(const QList<engine::ReportComponent*>& selection);
    QTreeWidgetItem* itemFor(const engine::ReportComponent* component) const;

Q_SIGNALS:
    void componentChosen(engine::ReportComponent* component);

private:
    LayoutDocument& m_document;
    QList<const engine::ReportComponent*> m_shown; // what the tree holds, in its order
};

} // namespace ordexa::designer
