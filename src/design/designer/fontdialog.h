#pragma once

#include "engine/output/displaylist.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace ordexa::designer {

// A text's font: the family as the layout names it (also one this machine does not have, with
// the family that prints in its place), the size, the style, and a sample as it prints.
class FontDialog : public QDialog {
    Q_OBJECT

public:
    explicit FontDialog(const engine::FontSpec& font, QWidget* parent = nullptr);

    engine::FontSpec font() const;

private:
    void updateSample();

    QComboBox* m_family;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeOut;
    QLabel* m_replacement;
    QLabel* m_sample;
};

} // namespace ordexa::designer
