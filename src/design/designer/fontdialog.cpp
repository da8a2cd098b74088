/*
 * Lets the user edit a font specification and shows at once how the text will look. The
 * constructor loads the given font into the fields, and after that a change in any field runs
 * updateSample(). Both the sample and the caller's result come from font(), which reads the fields
 * afresh, so no second copy of the font is kept.
 */
#include "design/designer/fontdialog.h"

#include "design/designercore/fontparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ordexa::designer {

namespace {

QCheckBox* styleBox(const QString& text, const QString& name, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

FontDialog::FontDialog(const engine::FontSpec& font, QWidget* parent)
    : QDialog(parent), m_family(new QComboBox(this)), m_size(new QDoubleSpinBox(this)),
      m_bold(styleBox(QStringLiteral("&Bold"), QStringLiteral("bold"), font.bold, this)),
      m_italic(styleBox(QStringLiteral("&Italic"), QStringLiteral("italic"), font.italic, this)),
      m_underline(styleBox(QStringLiteral("&Underline"), QStringLiteral("underline"), font.underline, this)),
      m_strikeOut(styleBox(QStringLiteral("S&trike out"), QStringLiteral("strikeOut"), font.strikeOut, this)),
      m_replacement(new QLabel(this)), m_sample(new QLabel(QStringLiteral("AaBbYyZz 0123456789"), this)) {
    setWindowTitle(QStringLiteral("Font"));
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setEditable(true);
    // A family typed by hand stays in the edit field and is not added to the list of installed
    // ones.
    m_family->setInsertPolicy(QComboBox::NoInsert);
    m_family->addItems(QFontDatabase::families());
    // The family as the layout names it, installed or not: the layout keeps it unless the user
    // chooses another.
    m_family->setCurrentIndex(m_family->findText(font.family, Qt::MatchFixedString));
    // For a family that is not installed findText gives -1, which leaves the field empty, so the
    // name is put in as text. It also keeps the layout's spelling: "arial" selects the entry
    // "Arial" but still reads "arial".
    m_family->setEditText(font.family);
    m_size->setObjectName(QStringLiteral("size"));
    // The range must be set before the value: a spin box ends at 99.99 by default and would cut a
    // size of 120. A size of 0.5 becomes 1.
    m_size->setRange(1, 999);
    m_size->setDecimals(1);
    m_size->setSuffix(QStringLiteral(" pt"));
    m_size->setValue(font.size);
    m_replacement->setObjectName(QStringLiteral("replacement"));
    m_replacement->setWordWrap(true);
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setMinimumHeight(60);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto* styles = new QHBoxLayout;
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut})
        styles->addWidget(box);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Family:"), m_family);
    form->addRow(QString(), m_replacement);
    form->addRow(QStringLiteral("&Size:"), m_size);
    form->addRow(QStringLiteral("Style:"), styles);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    // Connected only after the fields are loaded, so loading does not run updateSample() for each
    // of them; the one call at the end does it.
    connect(m_family, &QComboBox::currentTextChanged, this, &FontDialog::updateSample);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, &FontDialog::updateSample);
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(box, &QCheckBox::toggled, this, &FontDialog::updateSample);
    updateSample();
}

// The values are passed by position, so their order must follow FontSpec. Blanks around a typed
// family name are dropped, as they would keep it from matching.
engine::FontSpec FontDialog::font() const {
    return {m_family->currentText().trimmed(),
            m_size->value(),
            m_bold->isChecked(),
            m_italic->isChecked(),
            m_underline->isChecked(),
            m_strikeOut->isChecked()};
}

// Works out which family prints in place of the chosen one, if any, then sets the sample and the
// note from the same answer so that they agree.
void FontDialog::updateSample() {
    const engine::FontSpec spec = font();
    const auto replacement = fontReplacement(spec);
    // The sample shows the face that prints.
    QFont sample(replacement ? replacement->family : spec.family);
    // Limits the sample alone, to keep the dialog small: a size of 72 is drawn at 36, one of 12 at
    // 12, and font() still returns 72.
    sample.setPointSizeF(std::min(spec.size, 36.0));
    sample.setBold(spec.bold);
    sample.setItalic(spec.italic);
    sample.setUnderline(spec.underline);
    sample.setStrikeOut(spec.strikeOut);
    m_sample->setFont(sample);
    // No replacement means there is nothing to tell, and a note left by the family chosen before
    // must go.
    if (!replacement)
        m_replacement->clear();
    else
        m_replacement->setText(
            replacement->sameWidths
                ? QStringLiteral("Not installed here: prints as %1, which has the same widths.")
                      .arg(replacement->family)
                : QStringLiteral("Not installed here: prints as %1.").arg(replacement->family));
}

} // namespace ordexa::designer
