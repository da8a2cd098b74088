#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace ordexa::engine {

// Paper size and orientation for the report pages.
class PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    // `paper` as the sheet stands upright, in points.
    PageSetupDialog(QSizeF paper, bool landscape, QWidget* parent = nullptr);

    QSizeF paperSize() const;
    bool landscape() const;

private:
    QComboBox* m_paper;
    QRadioButton* m_landscape;
};

} // namespace ordexa::engine
