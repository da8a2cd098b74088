#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace ordexa::querybuilder {

// Everything the SQL editors ask of or show to the user outside their own windows, so that
// tests answer it themselves.
class SqlEditorPrompts {
public:
    virtual ~SqlEditorPrompts() = default;
    // A message box with the error icon and an OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A message box with the warning icon and an OK button.
    virtual void showWarning(QWidget* parent, const QString& text) = 0;
    // The file to load or save; empty when the user cancels.
    virtual QString openFileName(QWidget* parent) = 0;
    virtual QString saveFileName(QWidget* parent) = 0;
    // Shows `dialog` modally until it ends: QDialog::Accepted or QDialog::Rejected.
    virtual int runModal(QDialog& dialog) = 0;
};

// The real message boxes, file dialogs and modal windows.
class WidgetSqlEditorPrompts : public SqlEditorPrompts {
public:
    void showError(QWidget* parent, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent) override;
    QString saveFileName(QWidget* parent) override;
    int runModal(QDialog& dialog) override;
};

} // namespace ordexa::querybuilder
