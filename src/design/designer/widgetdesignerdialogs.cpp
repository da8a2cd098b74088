/*
 * Puts each of the designer's questions to the user as a modal window and turns the outcome into a
 * plain return value. A cancelled question comes back as an empty file name, an empty optional, a
 * null action or the enumerator that changes least, so callers can tell it from an answer. Every
 * window is created for one call over the current m_parent, and no answer is kept between calls.
 * The preview is the exception: it is handed to the callback given at construction.
 */
#include "design/designer/widgetdesignerdialogs.h"

#include "design/designer/expressiondialog.h"
#include "design/designer/fontdialog.h"
#include "design/designer/pagesetupform.h"
#include "design/designer/scripteditdialog.h"
#include "design/designer/texteditdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace ordexa::designer {

namespace {
const QString kLayoutFilter = QStringLiteral("Layouts (*.kvf);;All files (*)");
}

// `preview` must hold a callable, since showPreview() calls it without a test and an empty
// std::function throws std::bad_function_call.
WidgetDesignerDialogs::WidgetDesignerDialogs(std::function<void(engine::Report&)> preview, QWidget* parent)
    : m_preview(std::move(preview)), m_parent(parent) {}

// The helper is built anew for each call so that it gets the parent set last.
QString WidgetDesignerDialogs::askAccessCode(const QString& line1, const QString& line2) {
    return WidgetAccessCodeQuestions(m_parent).askAccessCode(line1, line2);
}

void WidgetDesignerDialogs::accessCodeRefused() {
    WidgetAccessCodeQuestions(m_parent).accessCodeRefused();
}

DesignerDialogs::SaveAnswer WidgetDesignerDialogs::askSaveChanges(const QString& documentName) {
    switch (QMessageBox::question(
        m_parent, QStringLiteral("Designer"), QStringLiteral("Save the changes to %1?").arg(documentName),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return SaveAnswer::Save;
    case QMessageBox::No:
        return SaveAnswer::Discard;
    // Escape and the window's close button count as Cancel, so closing the question never discards
    // changes.
    default:
        return SaveAnswer::Cancel;
    }
}

DesignerDialogs::RecoverAnswer WidgetDesignerDialogs::askRecover(const QString& documentName,
                                                                 const QDateTime& written) {
    // Both values go into one arg() call, which fills the places in a single pass: a document name
    // that itself contains "%2" is not filled with the date.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Designer"),
                    QStringLiteral("The designer ended without saving %1 (last changed %2).\n\nOpen the "
                                   "recovered copy?")
                        .arg(documentName, QLocale().toString(written, QLocale::ShortFormat)),
                    QMessageBox::NoButton, m_parent);
    QPushButton* open = box.addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Keep for later"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    // With buttons of our own the result of exec() does not name a standard button, so the answer
    // is read from clickedButton().
    box.exec();
    if (box.clickedButton() == open)
        return RecoverAnswer::Open;
    // Whatever is neither Open nor Discard, such as Escape, keeps the recovered copy, so it is
    // thrown away only on an explicit choice.
    return box.clickedButton() == discard ? RecoverAnswer::Discard : RecoverAnswer::Keep;
}

QString WidgetDesignerDialogs::openFileName(const QString& folder) {
    return QFileDialog::getOpenFileName(m_parent, QStringLiteral("Open layout"), folder, kLayoutFilter);
}

QString WidgetDesignerDialogs::saveFileName(const QString& suggestion) {
    QString name =
        QFileDialog::getSaveFileName(m_parent, QStringLiteral("Save layout as"), suggestion, kLayoutFilter);
    // An empty name means the dialog was cancelled and must stay empty; with the extension added
    // it would look like a file called ".kvf".
    if (!name.isEmpty() && !name.contains(u'.'))
        name += QStringLiteral(".kvf");
    return name;
}

QString WidgetDesignerDialogs::jobFileName(const QString& current) {
    return QFileDialog::getOpenFileName(m_parent, QStringLiteral("Sample job"), current,
                                        QStringLiteral("Jobs (*.kvx);;All files (*)"));
}

// Sample is the default button because Always changes what every later job prints. Closing the
// window gives Cancel.
DesignerDialogs::JobFileUse WidgetDesignerDialogs::askJobFileUse(const QString& file) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Designer"),
        QStringLiteral("Use %1 as a sample while designing, or always?").arg(QFileInfo(file).fileName()),
        QMessageBox::Cancel, m_parent);
    box.setInformativeText(
        QStringLiteral("A sample shows its fields and rows while you design; every job still prints its "
                       "own rows. \"Always\" fixes this file into the layout: every job prints its rows."));
    QPushButton* sample = box.addButton(QStringLiteral("Sample while designing"), QMessageBox::AcceptRole);
    QPushButton* always = box.addButton(QStringLiteral("Always this file"), QMessageBox::DestructiveRole);
    box.setDefaultButton(sample);
    box.exec();
    if (box.clickedButton() == sample)
        return JobFileUse::Sample;
    return box.clickedButton() == always ? JobFileUse::Source : JobFileUse::Cancel;
}

void WidgetDesignerDialogs::showError(const QString& text) {
    QMessageBox::critical(m_parent, QStringLiteral("Designer"), text);
}

void WidgetDesignerDialogs::showReportErrors(const QStringList& errors) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Preview"),
                    QStringLiteral("The report met %1 problem(s).").arg(errors.size()), QMessageBox::Ok,
                    m_parent);
    // The details hold the full list, while the window itself shows the first five. With 12 errors
    // the text says 12, five lines are visible and all 12 are in the details; mid() simply returns
    // fewer when there are fewer than five.
    box.setDetailedText(errors.join(u'\n'));
    box.setInformativeText(errors.mid(0, 5).join(u'\n'));
    box.exec();
}

void WidgetDesignerDialogs::showPreview(engine::Report& report) {
    m_preview(report);
}

// Chooses the editor by kind: scripts and expressions have dialogs of their own, and the remaining
// kinds share TextEditDialog, which is told the kind. An accepted empty text is still a value, so
// a caller can tell "cleared" from "cancelled", which gives nullopt.
std::optional<QString> WidgetDesignerDialogs::editText(const QString& title, const QString& text,
                                                       TextKind kind, engine::Report& report) {
    if (kind == TextKind::Script) {
        ScriptEditDialog script(title, text, m_parent);
        return script.exec() == QDialog::Accepted ? std::optional(script.script()) : std::nullopt;
    }
    if (kind == TextKind::Expression) {
        ExpressionDialog editor(report, text, m_parent, title);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.expression();
    }
    TextEditDialog dialog(title, text, kind, report, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

std::optional<QColor> WidgetDesignerDialogs::chooseColor(const QColor& current) {
    const QColor color =
        QColorDialog::getColor(current, m_parent, QStringLiteral("Colour"), QColorDialog::ShowAlphaChannel);
    // A cancelled colour dialog returns an invalid colour, which becomes nullopt here so that it
    // cannot be taken for a choice.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<engine::FontSpec> WidgetDesignerDialogs::chooseFont(const engine::FontSpec& current) {
    FontDialog dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.font();
}

QString WidgetDesignerDialogs::pictureFileName() {
    return QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Picture"), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.svg);;All files (*)"));
}

std::optional<PageSetup> WidgetDesignerDialogs::pageSetup(const PageSetup& current) {
    PageSetupForm form(current, m_parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.setup();
}

// `ok` alone decides whether there is an answer. An empty name confirmed with OK is passed on as
// it is, so the caller has to check it.
std::optional<QString> WidgetDesignerDialogs::askName(const QString& title, const QString& current) {
    bool ok = false;
    const QString name =
        QInputDialog::getText(m_parent, title, QStringLiteral("Name:"), QLineEdit::Normal, current, &ok);
    return ok ? std::optional<QString>(name) : std::nullopt;
}

// The box limits the size to 0.5 to 50 mm with one decimal, so a current size of 2.54 comes up as
// 2.5 and the result can never be zero or negative.
std::optional<double> WidgetDesignerDialogs::askGridSize(double millimetres) {
    bool ok = false;
    const double size = QInputDialog::getDouble(
        m_parent, QStringLiteral("Grid"), QStringLiteral("Grid size (mm):"), millimetres, 0.5, 50, 1, &ok);
    return ok ? std::optional<double>(size) : std::nullopt;
}

// A null entry in the list stands for a separator. `position` is in screen coordinates, as
// QMenu::exec expects.
QAction* WidgetDesignerDialogs::chooseAction(const QList<QAction*>& actions, QPoint position) {
    QMenu menu(m_parent);
    // The menu does not take ownership of the actions, so they outlive it and the returned pointer
    // stays usable after the menu is gone.
    for (QAction* action : actions)
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    // Null when the menu is closed without a choice. A chosen action also emits its own triggered
    // signal, so anything connected to it runs as well.
    return menu.exec(position);
}

} // namespace ordexa::designer
