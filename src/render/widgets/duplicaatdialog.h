#pragma once

#include <QDialog>

class QCheckBox;

namespace ordexa::render {

// Asks whether a copy printed from the command line carries the duplicate mark.
class TfrmDuplicaat : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDuplicaat(QWidget* parent = nullptr);

    QCheckBox* cbDuplicaat;
};

// Shows the question modally and returns the check box's state however the dialog was closed.
bool AskDuplicate(QWidget* parent = nullptr);

} // namespace ordexa::render
