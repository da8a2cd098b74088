/*
 * Carries out the commands that change the layout: inserting, arranging, editing, copying and
 * pasting objects, and handling pages. A typical command reads the canvas's selection or the
 * current page, asks m_dialogs where an answer is needed, and then changes m_document inside
 * run(). Objects and bands inserted here become the canvas's new selection. Copying, pasting and
 * duplicating share one serialised form of the objects.
 */
#include "design/designer/designerwindow.h"

#include "design/designer/designcanvas.h"
#include "design/designer/designercommandtables.h"
#include "design/designer/designerdialogs.h"
#include "design/designer/propertyeditors.h"
#include "design/designercore/clipboardform.h"
#include "design/designercore/designerpreferences.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTabBar>

namespace ordexa::designer {

using namespace engine;

// Editing

void DesignerWindow::insertBand(BandType type) {
    // Bands belong to report pages, so on a dialog page the command does nothing.
    ReportPage* page = currentPage();
    if (!page || page->kind() != ReportPage::Kind::Report)
        return;
    // Null when the first selected component isn't a band; the document then gets no band to go
    // by.
    auto* selectedBand = dynamic_cast<Band*>(m_canvas->selection().value(0));
    run([&] { m_canvas->setSelection({m_document.insertBand(*page, type, selectedBand)}); });
}

// The common path of aligning and distributing: collects the rectangles of the selected objects,
// lets `arrangement` compute new ones, and places the objects in a single call. `arrangement` must
// return as many rectangles as it gets, in the same order, because result[i] goes to objects[i].
void DesignerWindow::arrange(const std::function<QList<QRectF>(const QList<QRectF>&)>& arrangement,
                             QString text) {
    const QList<ReportObject*> objects = m_canvas->selectedObjects();
    QList<QRectF> rects;
    for (ReportObject* object : objects)
        rects << object->rect();
    const QList<QRectF> result = arrangement(rects);
    QList<Placement> placements;
    // The holder is looked up and passed on unchanged, so arranging moves or resizes an object
    // without taking it to another band.
    for (qsizetype i = 0; i < objects.size(); ++i)
        placements << Placement{objects[i], *holderOf(m_document.report(), objects[i]), result[i]};
    // The menu text names the change once its mnemonic mark is gone: "Same &width" becomes "Same
    // width". `text` is taken by value, so the caller's string isn't touched.
    run([&] { m_document.place(placements, text.remove(u'&')); });
}

// `alignment` is a row of kAlignmentCommands, not a value of the Alignment enum, and isn't
// checked: it must be 0 to 8.
void DesignerWindow::align(int alignment) {
    arrange(
        [alignment](const QList<QRectF>& rects) {
            return aligned(rects, kAlignmentCommands[alignment].alignment);
        },
        QString::fromLatin1(kAlignmentCommands[alignment].text));
}

// Opens the editor for the object's main property. The names are tried in order and the first one
// that the object has and may write decides: with a read-only "Text" and a writable "Expression",
// the expression is edited. An object with none of them is left alone.
void DesignerWindow::activateObject(ReportObject* object) {
    // The property the object is mostly about: its text, its expression, its picture, a data
    // object's connection or persistent fields.
    for (const char* name : {"Text", "Expression", "Caption", "Picture", "DatabaseName", "Fields"}) {
        const QString property = QString::fromLatin1(name);
        const ReportComponent::PropertyDef* def = object->propertyDef(property);
        if (!def || def->readOnly)
            continue;
        // A picture is chosen as a file, and its bytes become the property's value. Cancelling or
        // a file that can't be opened changes nothing, and no further property is tried.
        if (def->type.kind == PropertyKind::Picture) {
            const QString file = m_dialogs.pictureFileName();
            QFile picture(file);
            if (!file.isEmpty() && picture.open(QIODevice::ReadOnly))
                run([&] { m_document.setProperties({{object, property, picture.readAll()}}); });
            return;
        }
        // The editor registered for the property's type comes first. When it reports that it
        // edited nothing, the text editor below takes over.
        bool edited = false;
        run([&] {
            edited =
                m_editors.open(def->type.editor, {m_document.report(), *object, property, this}, m_document);
        });
        if (edited)
            return;
        // Tells the text editor what the text holds; kinds other than the two with expressions are
        // treated as plain text.
        const auto kind = def->type.kind == PropertyKind::ExpressionText
                              ? DesignerDialogs::TextKind::ExpressionText
                          : def->type.kind == PropertyKind::Expression ? DesignerDialogs::TextKind::Expression
                                                                       : DesignerDialogs::TextKind::Plain;
        // The title reads like "Memo1.Text". A cancelled editor gives nullopt and leaves the
        // property as it was, while an emptied text is a value and is stored.
        if (const auto text =
                m_dialogs.editText(QStringLiteral("%1.%2").arg(object->name(), property),
                                   object->property(property).toString(), kind, m_document.report()))
            run([&] { m_document.setProperties({{object, property, *text}}); });
        return;
    }
}

// Finds where pasted objects go. A dialog page holds them directly; on a report page it is the
// holder of the first selected object, else the selected band, else the page's first band. A
// report page without bands gives a null band, which paste refuses.
ObjectHolder DesignerWindow::pasteTarget() const {
    ReportPage* page = currentPage();
    const QList<ReportComponent*> selection = m_canvas->selection();
    if (page->kind() == ReportPage::Kind::Dialog)
        return {page, nullptr};
    if (auto* object = dynamic_cast<ReportObject*>(selection.value(0)))
        return *holderOf(m_document.report(), object);
    if (auto* band = dynamic_cast<Band*>(selection.value(0)))
        return {page, band};
    return {page, page->bands().empty() ? nullptr : page->bands().front().get()};
}

void DesignerWindow::copy() {
    QList<const ReportObject*> objects;
    for (ReportObject* object : m_canvas->selectedObjects())
        objects << object;
    // Without selected objects the clipboard keeps what it held.
    if (objects.isEmpty())
        return;
    const QByteArray form = clipboardForm(objects);
    auto* data = new QMimeData;
    // The same form is offered under the designer's own type and as text, so it also survives a
    // way through a text editor. paste accepts either. The clipboard takes ownership of `data`.
    data->setData(QString::fromLatin1(kClipboardMimeType), form);
    data->setText(QString::fromUtf8(form));
    QApplication::clipboard()->setMimeData(data);
}

void DesignerWindow::cut() {
    copy();
    run([this] { m_document.remove(QList<ReportComponent*>(m_canvas->selection())); });
}

void DesignerWindow::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kClipboardMimeType);
    // The designer's own type is preferred over text. An empty clipboard gives an empty form,
    // which is left to objectsFromClipboard.
    const QByteArray form = data && data->hasFormat(type) ? data->data(type)
                            : data                        ? data->text().toUtf8()
                                                          : QByteArray();
    const ObjectHolder target = pasteTarget();
    if (!target.band && target.page->kind() == ReportPage::Kind::Report)
        return m_dialogs.showError(QStringLiteral("Objects lie on bands: insert a band first"));
    // Handled here and not through run(), so that the message can say it was the clipboard's
    // content that didn't fit. The selection is changed last and stays as it was on a failure.
    try {
        auto objects = objectsFromClipboard(form);
        const QList<ReportObject*> pasted = m_document.insertObjects(target, std::move(objects), {});
        m_canvas->setSelection(QList<ReportComponent*>(pasted.cbegin(), pasted.cend()));
    } catch (const Exception& error) {
        m_dialogs.showError(QStringLiteral("The clipboard holds no objects that can be pasted here.\n%1")
                                .arg(error.message()));
    }
}

// Copies by way of the clipboard's form but leaves the system clipboard alone. All copies go to
// the holder of the first selected object, moved right and down by one key step so that they don't
// hide their originals.
void DesignerWindow::duplicate() {
    const QList<ReportObject*> objects = m_canvas->selectedObjects();
    if (objects.isEmpty())
        return;
    QList<const ReportObject*> sources(objects.cbegin(), objects.cend());
    const ObjectHolder target = *holderOf(m_document.report(), objects.front());
    const double step = m_settings.keyStep();
    run([&] {
        const QList<ReportObject*> copies = m_document.insertObjects(
            target, objectsFromClipboard(clipboardForm(sources)), QPointF(step, step));
        m_canvas->setSelection(QList<ReportComponent*>(copies.cbegin(), copies.cend()));
    });
}

// Pages

void DesignerWindow::addPage(ReportPage::Kind kind) {
    // Stays null when run() ends without a page having been added; the tabs are then left as they
    // are.
    ReportPage* page = nullptr;
    run([&] { page = m_document.addPage(kind); });
    if (!page)
        return;
    pagesChanged();
    // The new page is expected at the last tab, so the tabs must be brought up to date by
    // pagesChanged before this.
    m_tabs->setCurrentIndex(m_tabs->count() - 1);
}

void DesignerWindow::deletePage() {
    run([this] { m_document.remove({currentPage()}); });
}

void DesignerWindow::renamePage() {
    ReportPage* page = currentPage();
    if (const auto name = m_dialogs.askName(QStringLiteral("Rename page"), page->name()))
        run([&] { m_document.rename(*page, *name); });
}

void DesignerWindow::pageSetup() {
    ReportPage* page = currentPage();
    if (!page || page->kind() != ReportPage::Kind::Report)
        return;
    // The dialog starts from the page's present setup. On acceptance the changes are worked out
    // against the page and set in one call under one name.
    if (const auto setup = m_dialogs.pageSetup(pageSetupOf(*page)))
        run([&] { m_document.setProperties(pageSetupChanges(*page, *setup), QStringLiteral("Page setup")); });
}

void DesignerWindow::chooseGridSize() {
    // The grid is a setting of the designer and not of the layout, so it goes to the preferences
    // and not through the document.
    if (const auto size = m_dialogs.askGridSize(m_settings.gridMillimetres)) {
        m_settings.gridMillimetres = *size;
        m_preferences.setDesignSettings(m_settings);
        m_canvas->update();
    }
}

} // namespace ordexa::designer
