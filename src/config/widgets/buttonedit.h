#pragma once

#include <QWidget>

class QLineEdit;

namespace ordexa {

// A text field with a button beside it; what the button does is the owner's (ButtonClicked).
class ButtonEdit : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TCOMBOEDIT")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)

public:
    explicit ButtonEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

Q_SIGNALS:
    void textChanged(const QString& text);
    void ButtonClicked();

private:
    QLineEdit* m_edit;
};

} // namespace ordexa
