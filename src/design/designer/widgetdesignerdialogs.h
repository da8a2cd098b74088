/*
 * Declares the on-screen implementation of the designer's question interface. Code that works with
 * DesignerDialogs asks through the virtual methods, and each call blocks until the user has
 * answered. The object itself holds only the window to open over and the callback that shows a
 * preview.
 */
#pragma once

#include "design/designer/accesscodedialog.h"
#include "design/designer/designerdialogs.h"

#include <functional>

class QWidget;

namespace ordexa::designer {

// The designer's questions as windows on screen.
class WidgetDesignerDialogs : public DesignerDialogs {
public:
    // `preview` shows a prepared report (the program's preview window with its buttons).
    WidgetDesignerDialogs(std::function<void(engine::Report&)> preview, QWidget* parent = nullptr);
    // Takes effect from the next question on, because each method reads m_parent when it opens its
    // window.
    void setParent(QWidget* parent) { m_parent = parent; }

    QString askAccessCode(const QString& line1, const QString& line2) override;
    void accessCodeRefused() override;
    SaveAnswer askSaveChanges(const QString& documentName) override;
    RecoverAnswer askRecover(const QString& documentName, const QDateTime& written) override;
    QString openFileName(const QString& folder) override;
    QString saveFileName(const QString& suggestion) override;
    QString jobFileName(const QString& current) override;
    JobFileUse askJobFileUse(const QString& file) override;
    void showError(const QString& text) override;
    void showReportErrors(const QStringList& errors) override;
    void showPreview(engine::Report& report) override;
    // nullopt means cancelled; an empty string is a text the user confirmed.
    std::optional<QString> editText(const QString& title, const QString& text, TextKind kind,
                                    engine::Report& report) override;
    std::optional<QColor> chooseColor(const QColor& current) override;
    std::optional<engine::FontSpec> chooseFont(const engine::FontSpec& current) override;
    QString pictureFileName() override;
    std::optional<PageSetup> pageSetup(const PageSetup& current) override;
    std::optional<QString> askName(const QString& title, const QString& current) override;
    std::optional<double> askGridSize(double millimetres) override;
    QAction* chooseAction(const QList<QAction*>& actions, QPoint position) override;

private:
    std::function<void(engine::Report&)> m_preview;
    // Not owned. It may be null, which opens the windows without a parent, but otherwise must stay
    // valid while questions are asked.
    QWidget* m_parent;
};

} // namespace ordexa::designer
