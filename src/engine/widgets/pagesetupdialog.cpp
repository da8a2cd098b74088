#include "engine/widgets/pagesetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace ordexa::engine {

namespace {

struct Paper {
    const char* name;
    QSizeF size; // points, upright
};

const Paper kPapers[] = {
    {"A3", {841.89, 1190.55}}, {"A4", {595.28, 841.89}}, {"A5", {419.53, 595.28}},
    {"Letter", {612, 792}},    {"Legal", {612, 1008}},
};

bool sameSize(QSizeF a, QSizeF b) {
    return std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
}

} // namespace

PageSetupDialog::PageSetupDialog(QSizeF paper, bool landscape, QWidget* parent)
    : QDialog(parent), m_paper(new QComboBox(this)), m_landscape(new QRadioButton(tr("Landscape"), this)) {
    setWindowTitle(tr("Page setup"));
    for (const Paper& entry : kPapers)
        m_paper->addItem(QString::fromLatin1(entry.name), entry.size);
    const auto known = std::find_if(std::begin(kPapers), std::end(kPapers),
                                    [&](const Paper& entry) { return sameSize(entry.size, paper); });
    if (known == std::end(kPapers))
        m_paper->addItem(tr("Custom (%1 x %2 mm)")
                             .arg(qRound(paper.width() / 72 * 25.4))
                             .arg(qRound(paper.height() / 72 * 25.4)),
                         paper);
    m_paper->setCurrentIndex(known == std::end(kPapers) ? m_paper->count() - 1
                                                        : int(known - std::begin(kPapers)));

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
