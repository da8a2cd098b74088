/*
 * Shows a PageSetup, whose lengths are in points, as millimetre fields and builds a new PageSetup
 * from them. Each length field remembers the number it first showed, so setup() can return the
 * exact original length for a field that still shows it. Choosing a paper only fills in width and
 * height; setup() later weighs the chosen paper against what those two fields say. Nothing outside
 * the dialog changes: the result exists only as the value setup() returns.
 */
#include "design/designer/pagesetupform.h"

#include "design/designercore/lengthunit.h"
#include "engine/model/papersizes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace ordexa::designer {

namespace {

QDoubleSpinBox* millimetres(double points, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(0, 2000);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setValue(toUnit(points, LengthUnit::Millimetre));
    // Read back from the spin box rather than taken from the conversion, so it has already been
    // rounded to one decimal and held to the range. That makes the exact comparison in points()
    // valid.
    spin->setProperty("shown", spin->value());
    return spin;
}

// The field's length in points; a field left as it was shown keeps the exact length it showed.
double points(const QDoubleSpinBox* spin, double original) {
    if (spin->value() == spin->property("shown").toDouble())
        return original;
    // Without the check above, showing a length would be enough to change it: 100 points are shown
    // as 35.3 mm, which converts back to 100.06 points.
    return std::round(fromUnit(spin->value(), LengthUnit::Millimetre) * 100) / 100;
}

} // namespace

PageSetupForm::PageSetupForm(const PageSetup& setup, QWidget* parent)
    : QDialog(parent), m_original(setup), m_paper(new QComboBox(this)),
      m_width(millimetres(setup.paper.width(), this)), m_height(millimetres(setup.paper.height(), this)),
      m_landscape(new QRadioButton(QStringLiteral("Landscape"), this)), m_columns(new QSpinBox(this)),
      m_gap(millimetres(setup.columnGap, this)) {
    setWindowTitle(QStringLiteral("Page setup"));
    // The items stand in the order of standardPaperSizes(), each carrying its size in points as
    // data; the index computed below depends on that order.
    for (const engine::PaperSize& paper : engine::standardPaperSizes())
        m_paper->addItem(paper.name, paper.size);
    // Carries no data, so its size reads as empty. paperChosen() and setup() both recognise a
    // custom paper by that.
    m_paper->addItem(QStringLiteral("Custom"));
    const engine::PaperSize* known = engine::findPaperSize(setup.paper);
    // The distance of the found entry from the start of the list is its index in the chooser; an
    // unknown size selects the last item, "Custom".
    m_paper->setCurrentIndex(known ? int(known - engine::standardPaperSizes().data()) : m_paper->count() - 1);
    // activated comes only from the user's choice, not from setCurrentIndex(), so opening the
    // dialog leaves the width and height of the setup alone.
    connect(m_paper, &QComboBox::activated, this, &PageSetupForm::paperChosen);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    // Needs no member: the two buttons exclude each other, so setup() asks m_landscape alone.
    auto* portrait = new QRadioButton(QStringLiteral("Portrait"), this);
    (setup.landscape ? m_landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(m_landscape);

    auto* paperBox = new QGroupBox(QStringLiteral("Paper"), this);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("Size"), m_paper);
    paperForm->addRow(QStringLiteral("Width, height"), size);
    paperForm->addRow(QStringLiteral("Orientation"), orientation);

    auto* marginBox = new QGroupBox(QStringLiteral("Margins"), this);
    auto* marginForm = new QFormLayout(marginBox);
    // Left, top, right, bottom: setup() reads m_margins by index in this same order.
    const QMarginsF& margins = setup.margins;
    const std::pair<const char*, double> sides[] = {{"Left", margins.left()},
                                                    {"Top", margins.top()},
                                                    {"Right", margins.right()},
                                                    {"Bottom", margins.bottom()}};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(sides[i].second, this);
        marginForm->addRow(QString::fromLatin1(sides[i].first), m_margins[i]);
    }

    auto* columnBox = new QGroupBox(QStringLiteral("Columns"), this);
    auto* columnForm = new QFormLayout(columnBox);
    m_columns->setRange(1, 20);
    m_columns->setValue(setup.columns);
    columnForm->addRow(QStringLiteral("Number"), m_columns);
    columnForm->addRow(QStringLiteral("Gap"), m_gap);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    auto* lower = new QHBoxLayout;
    lower->addWidget(marginBox);
    lower->addWidget(columnBox);
    layout->addLayout(lower);
    layout->addWidget(buttons);
}

void PageSetupForm::paperChosen() {
    const QSizeF size = m_paper->currentData().toSizeF();
    // "Custom" leaves the numbers as they are, as a start for typing.
    if (size.isEmpty())
        return;
    m_width->setValue(toUnit(size.width(), LengthUnit::Millimetre));
    m_height->setValue(toUnit(size.height(), LengthUnit::Millimetre));
}

PageSetup PageSetupForm::setup() const {
    // A standard paper keeps its exact size; a custom one is what the fields say.
    const QSizeF standard = m_paper->currentData().toSizeF();
    const QSizeF typed(points(m_width, m_original.paper.width()),
                       points(m_height, m_original.paper.height()));
    // The chosen paper counts only while the fields still describe it. If the user picks a paper
    // and then types another width, the lookup finds no paper or a different one, and the typed
    // size is used.
    const bool keepStandard =
        !standard.isEmpty() && engine::findPaperSize(typed) && engine::findPaperSize(typed)->size == standard;
    return {keepStandard ? standard : typed, m_landscape->isChecked(),
            QMarginsF(points(m_margins[0], m_original.margins.left()),
                      points(m_margins[1], m_original.margins.top()),
                      points(m_margins[2], m_original.margins.right()),
                      points(m_margins[3], m_original.margins.bottom())),
            m_columns->value(), points(m_gap, m_original.columnGap)};
}

} // namespace ordexa::designer
