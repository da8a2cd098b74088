/*
 * The constructor fills the fields from a PageSetup and setup() reads them back into a new one;
 * m_original stays unchanged in between, as the source of exact lengths for fields nobody altered.
 */
#pragma once

#include "design/designercore/pagesetup.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace ordexa::designer {

// A report page's paper, orientation, margins and columns, in millimetres.
class PageSetupForm : public QDialog {
    Q_OBJECT

public:
    PageSetupForm(const PageSetup& setup, QWidget* parent = nullptr);
    PageSetup setup() const;

private:
    void paperChosen();

    PageSetup m_original;
    QComboBox* m_paper;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QRadioButton* m_landscape;
    // Left, top, right, bottom.
    QDoubleSpinBox* m_margins[4];
    QSpinBox* m_columns;
    QDoubleSpinBox* m_gap;
};

} // namespace ordexa::designer
