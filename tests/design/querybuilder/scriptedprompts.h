#pragma once

#include "design/querybuilder/widgets/sqleditorprompts.h"

#include <QDialog>
#include <deque>
#include <functional>

// Answers the editors' questions: records the boxes, hands out file names, and runs each modal
// window by the next step the test queued (the window is shown; the step ends it).
class ScriptedPrompts : public ordexa::querybuilder::SqlEditorPrompts {
public:
    QStringList errors;
    QStringList warnings;
    QString fileName;
    std::deque<std::function<void(QDialog&)>> steps;

    void showError(QWidget*, const QString& text) override { errors << text; }
    void showWarning(QWidget*, const QString& text) override { warnings << text; }
    QString openFileName(QWidget*) override { return fileName; }
    QString saveFileName(QWidget*) override { return fileName; }
    int runModal(QDialog& dialog) override {
        if (steps.empty()) {
            qWarning("no step for %s", qPrintable(dialog.metaObject()->className()));
            return QDialog::Rejected;
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        dialog.show();
        step(dialog);
        dialog.hide();
        return dialog.result();
    }
};
