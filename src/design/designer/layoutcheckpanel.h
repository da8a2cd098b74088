#pragma once

#include "design/designercore/layoutcheck.h"

#include <QWidget>

class QLabel;
class QTimer;
class QTreeWidget;

namespace ordexa::designer {

class LayoutDocument;

// The layout check beside the page: what would go wrong on paper, errors first, kept up to date
// while the layout changes (when the panel shows). A double click selects what a finding is about.
class LayoutCheckPanel : public QWidget {
    Q_OBJECT

public:
    explicit LayoutCheckPanel(LayoutDocument& document, QWidget* parent = nullptr);

    // Checks the layout now.
    void refresh();
    const QList<LayoutFinding>& findings() const { return m_findings; }
    QTreeWidget& list() const { return *m_list; }

Q_SIGNALS:
    // The page, band or object a finding is about, by name.
    void componentChosen(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    LayoutDocument& m_document;
    QTreeWidget* m_list;
    QLabel* m_summary;
    QTimer* m_later;
    QList<LayoutFinding> m_findings;
};

} // namespace ordexa::designer
