#pragma once

#include <QWidget>
#include <functional>

class QAction;

namespace ordexa::designer {

class DataTree;
class DesignerDialogs;
class LayoutDocument;

// The layout's dictionary beside the page: its data sets with their fields, its variables and
// the report values, to drag onto the page or into texts; the variables are added, renamed,
// deleted and given their expression here, each change one undo step.
class DictionaryPanel : public QWidget {
    Q_OBJECT

public:
    DictionaryPanel(LayoutDocument& document, DesignerDialogs& dialogs, QWidget* parent = nullptr);

    DataTree& tree() const { return *m_tree; }
    // "add-variable", "edit-variable", "rename-variable", "delete-variable".
    QAction* command(const QString& name) const;

    void refresh();
    void addVariable();
    void editVariable();
    void renameVariable();
    void deleteVariable();

private:
    QString currentVariable() const;
    void updateCommands();
    void run(const std::function<void()>& edit);

    LayoutDocument& m_document;
    DesignerDialogs& m_dialogs;
    DataTree* m_tree;
};

} // namespace ordexa::designer
