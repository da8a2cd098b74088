/*
 * Asks for a paper size and an orientation. Each entry of the combo box carries its size as item
 * data, which paperSize() reads back, so the label is for display alone. Both answers can be read
 * after the dialog has closed.
 */
#include "engine/widgets/pagesetupdialog.h"

#include "engine/model/papersizes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace ordexa::engine {

PageSetupDialog::PageSetupDialog(QSizeF paper, bool landscape, QWidget* parent)
    : QDialog(parent), m_paper(new QComboBox(this)), m_landscape(new QRadioButton(tr("Landscape"), this)) {
    setWindowTitle(tr("Page setup"));
    for (const PaperSize& entry : standardPaperSizes())
        m_paper->addItem(entry.name, entry.size);
    const PaperSize* known = findPaperSize(paper);
    // A size outside the list gets an entry of its own at the end. The label is rounded to
    // millimetres (600 points become 212), but the data keeps the exact size.
    if (!known)
        m_paper->addItem(tr("Custom (%1 x %2 mm)")
                             .arg(qRound(paper.width() / 72 * 25.4))
                             .arg(qRound(paper.height() / 72 * 25.4)),
                         paper);
    // The pointer's distance from the start of the list is the combo index, because the entries
    // were added in list order.
    m_paper->setCurrentIndex(known ? int(known - standardPaperSizes().data()) : m_paper->count() - 1);

    auto* portrait = new QRadioButton(tr("Portrait"), this);
    (landscape ? m_landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(m_landscape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Paper"), m_paper);
    form->addRow(tr("Orientation"), orientation);
    form->addRow(buttons);
}

QSizeF PageSetupDialog::paperSize() const {
    return m_paper->currentData().toSizeF();
}

bool PageSetupDialog::landscape() const {
    return m_landscape->isChecked();
}

} // namespace ordexa::engine
