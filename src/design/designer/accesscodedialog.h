#pragma once

#include "design/designercore/layoutpassword.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ordexa::designer {

// The access-code dialog: two lines of text that the caller fills, the masked field for the code
// and one OK button (Enter presses it). There is no Cancel: the caller reads the field however
// the dialog was closed, the close box included.
class TfrmToegangskode : public QDialog {
    Q_OBJECT

public:
    explicit TfrmToegangskode(QWidget* parent = nullptr);

    QLabel* Lijn1;
    QLabel* Lijn2;
    QLineEdit* edtKode;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
};

// The access-code questions with the dialog and the refusal box on screen.
class WidgetAccessCodeQuestions : public AccessCodeQuestions {
public:
    explicit WidgetAccessCodeQuestions(QWidget* parent = nullptr) : m_parent(parent) {}
    QString askAccessCode(const QString& line1, const QString& line2) override;
    void accessCodeRefused() override;

private:
    QWidget* m_parent;
};

} // namespace ordexa::designer
