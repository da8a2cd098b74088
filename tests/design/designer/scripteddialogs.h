/*
 * Stands in for the designer's dialogs: an override returns at once with the answer a test stored
 * in a public field, and many also note the question in a list. A test sets the answers before it
 * triggers a command and reads the notes afterwards. Answers stay in force for later questions,
 * except the queued texts, which are used up one by one.
 */
#pragma once

#include "design/designer/designerdialogs.h"
#include "engine/model/report.h"

#include <QAction>
#include <QFileInfo>
#include <QQueue>

// The designer's questions answered from a script, and what was shown noted, so no test ever
// waits on a window.
class ScriptedDialogs : public ordexa::designer::DesignerDialogs {
public:
    QString accessCode;
    // Cancel is the starting answer, so a test that expects a save or a discard must say so.
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    QString openFile;
    QString saveFile;
    QQueue<QString> texts; // editText answers; empty: cancelled
    // An optional left empty is handed back as it is and means that the user chose nothing.
    std::optional<QColor> color;
    std::optional<ordexa::engine::FontSpec> font;
    QString pictureFile;
    std::optional<ordexa::designer::PageSetup> setup;
    std::optional<QString> name;
    std::optional<double> gridSize;
    // Runs inside showPreview, so a test can look at the report being previewed while the command
    // is still going on.
    std::function<void(ordexa::engine::Report&)> onPreview;

    QStringList shown; // every question and message, in order
    QStringList errors;

    QString askAccessCode(const QString& line1, const QString&) override {
        shown << "access code: " + line1;
        return accessCode;
    }
    void accessCodeRefused() override { shown << "Toegangskode is ongeldig"; }
    RecoverAnswer recoverAnswer = RecoverAnswer::Keep;
    RecoverAnswer askRecover(const QString& documentName, const QDateTime&) override {
        shown << "recover " + documentName;
        return recoverAnswer;
    }
    SaveAnswer askSaveChanges(const QString& documentName) override {
        shown << "save changes to " + documentName;
        return saveAnswer;
    }
    QString openFileName(const QString&) override { return openFile; }
    QString jobFile;
    JobFileUse jobFileUse = JobFileUse::Cancel;
    QString jobFileName(const QString&) override { return jobFile; }
    JobFileUse askJobFileUse(const QString& file) override {
        // Notes the file name without its directory, so a test can compare it wherever the sources
        // are.
        shown << "job file use " + QFileInfo(file).fileName();
        return jobFileUse;
    }
    QString saveFileName(const QString& suggestion) override {
        shown << "save as " + suggestion;
        return saveFile;
    }
    void showError(const QString& text) override {
        shown << "error: " + text;
        // Errors are kept apart as well, so a test can check that none came up without sifting the
        // other notes.
        errors << text;
    }
    void showReportErrors(const QStringList& list) override {
        shown << "report errors: " + list.join("; ");
        // Adds the entries one by one, while the note above is a single line: two errors give one
        // entry in shown and two in errors.
        errors << list;
    }
    void showPreview(ordexa::engine::Report& report) override {
        // The count is read before the callback runs, so the note tells what the designer handed
        // over, whatever the callback does to the report.
        shown << QString("preview of %1 pages").arg(report.PreparedPageCount());
        if (onPreview)
            onPreview(report);
    }
    std::optional<QString> editText(const QString& title, const QString& text, TextKind,
                                    ordexa::engine::Report&) override {
        shown << "edit " + title + ": " + text;
        // The question is noted even when no answer is left. With "a" and "b" queued, the first
        // call gives "a", the second "b" and the third counts as cancelled.
        if (texts.isEmpty())
            return std::nullopt;
        return texts.dequeue();
    }
    std::optional<QColor> chooseColor(const QColor&) override { return color; }
    std::optional<ordexa::engine::FontSpec> chooseFont(const ordexa::engine::FontSpec&) override {
        return font;
    }
    QString pictureFileName() override { return pictureFile; }
    std::optional<ordexa::designer::PageSetup> pageSetup(const ordexa::designer::PageSetup&) override {
        return setup;
    }
    std::optional<QString> askName(const QString&, const QString&) override { return name; }
    std::optional<double> askGridSize(double) override { return gridSize; }
    // The context menu: what it offered (enabled ones, by name), and the one to choose.
    QStringList offered;
    QString choose;
    QAction* chooseAction(const QList<QAction*>& actions, QPoint) override {
        // Starts afresh for each menu, so the list tells only what the last one offered.
        offered.clear();
        QAction* chosen = nullptr;
        // Null entries and disabled actions are passed over, so a disabled action is not chosen
        // even when choose names it. Null is returned when nothing matches, as if the menu was
        // closed; if two enabled actions share the name, the later one wins.
        for (QAction* action : actions)
            if (action && action->isEnabled()) {
                offered << action->objectName();
                if (action->objectName() == choose)
                    chosen = action;
            }
        return chosen;
    }
};
