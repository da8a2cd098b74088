/*
 * Runs the layout check over the document's report and sample job and lists what it finds, with a
 * count by severity above. Changes to the document start a short timer rather than a check, and
 * only while the panel is visible; showing the panel checks at once, which makes up for what was
 * missed. A double click passes the finding's component name on as a signal.
 */
#include "design/designer/layoutcheckpanel.h"

#include "design/designercore/layoutdocument.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordexa::designer {

namespace {
// Holds the component's name apart from the text in the column, which reads "Layout" when a
// finding has no component.
constexpr int kComponentRole = Qt::UserRole;
}

LayoutCheckPanel::LayoutCheckPanel(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_list(new QTreeWidget(this)), m_summary(new QLabel(this)),
      m_later(new QTimer(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Where"), QStringLiteral("What")});
    m_list->setRootIsDecorated(false);
    m_list->setWordWrap(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 110);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString name = item->data(0, kComponentRole).toString();
        if (!name.isEmpty())
            Q_EMIT componentChosen(name);
    });
    // While the user works the check follows, a moment after the last change.
    m_later->setSingleShot(true);
    // Each change starts the wait again: changes at 0, 300 and 500 ms lead to one check at 900 ms.
    m_later->setInterval(400);
    connect(m_later, &QTimer::timeout, this, &LayoutCheckPanel::refresh);
    connect(&m_document, &LayoutDocument::changed, this, [this] {
        if (isVisible())
            m_later->start();
    });
}

void LayoutCheckPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void LayoutCheckPanel::refresh() {
    // A check still waiting would only repeat this one.
    m_later->stop();
    m_findings = checkLayout(m_document.report(), m_document.sampleJob());
    m_list->clear();
    int errors = 0;
    int warnings = 0;
    for (const LayoutFinding& finding : m_findings) {
        auto* item = new QTreeWidgetItem(
            m_list,
            {finding.component.isEmpty() ? QStringLiteral("Layout") : finding.component, finding.message});
        item->setData(0, kComponentRole, finding.component);
        item->setToolTip(1, finding.message);
        // Stays for a finding that is neither error nor warning; such findings are counted as
        // notes below.
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        if (finding.severity == LayoutFinding::Severity::Error) {
            icon = QStyle::SP_MessageBoxCritical;
            ++errors;
        } else if (finding.severity == LayoutFinding::Severity::Warning) {
            icon = QStyle::SP_MessageBoxWarning;
            ++warnings;
        }
        item->setIcon(0, style()->standardIcon(icon));
    }
    // Notes are what remains: 5 findings with 1 error and 2 warnings leave 2 notes.
    m_summary->setText(m_findings.isEmpty() ? QStringLiteral("Nothing found.")
                                            : QStringLiteral("%1 error(s), %2 warning(s), %3 note(s)")
                                                  .arg(errors)
                                                  .arg(warnings)
                                                  .arg(m_findings.size() - errors - warnings));
}

} // namespace ordexa::designer
