/*
 * Shows a report's prepared pages in a modal window with a tool bar for zoom, paging, saving,
 * printing and page setup. The current page, counted from 0, is the shared state: buttons, keys
 * and the number field set it through showPage(), and scrolling sets it through followScrolling().
 * A fit mode recomputes the zoom when the viewport changes size, until a zoom is chosen directly.
 * After the report is prepared again, pagesChanged() brings canvas, page field and zoom up to
 * date. Report and printer are held by reference and must outlive the window.
 */
#include "engine/widgets/previewwindow.h"

#include "engine/model/report.h"
#include "engine/output/pdfexport.h"
#include "engine/output/reportprinter.h"
#include "engine/widgets/pagecanvas.h"
#include "engine/widgets/pagesetupdialog.h"
#include "support/interaction.h"

#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ordexa::engine {

namespace {

constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// These are the positions of the first two entries in the zoom box; the percentages follow from
// index 2.
enum ZoomChoice { PageWidth, WholePage };

// Runs a user's action and shows a failure instead of letting it leave the event loop.
template <typename Action> void reportingFailures(Action action) {
    // Exception and its subclasses are caught here; other types pass through.
    try {
        action();
    } catch (const Exception& error) {
        interaction().showException(error);
    }
}

} // namespace

PreviewWindow::PreviewWindow(Report& report, ReportPrinter& printer, PreviewButtons buttons, QWidget* parent)
    : QDialog(parent), m_report(report), m_printer(printer), m_scroll(new QScrollArea(this)),
      m_canvas(new PageCanvas) {
    setWindowTitle(captionFor(report.Title()));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    m_canvas->setReport(&m_report.prepared());
    // The canvas was made without a parent; from here the scroll area owns it.
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // A scroll bar that came and went would change the page width the zoom was made for.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The viewport delivers the size changes that fitZoom() needs, and the scroll area delivers
    // the keys while it has the focus.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followScrolling(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bar must be made before pagesChanged() runs, since that writes to the page field
    // and the total.
    layout->addWidget(createToolBar(buttons));
    layout->addWidget(m_scroll);
    pagesChanged();
}

PreviewWindow::~PreviewWindow() = default;

QString PreviewWindow::captionFor(const QString& reportTitle) {
    return tr("Preview") + QStringLiteral(" - ") + reportTitle;
}

QToolBar* PreviewWindow::createToolBar(PreviewButtons buttons) {
    auto* bar = new QToolBar(this);
    const auto addButton = [&](const char* objectName, const QString& text, QKeySequence shortcut,
                               auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(objectName));
        action->setShortcut(shortcut);
        return action;
    };
    // Without this flag m_zoomBox stays null, so code outside this block has to check it.
    if (buttons & PreviewButton::Zoom) {
        m_zoomBox = new QComboBox(bar);
        m_zoomBox->setObjectName(QStringLiteral("zoom"));
        m_zoomBox->addItems({tr("Page width"), tr("Whole page")});
        for (double step : kZoomSteps)
            m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(step * 100)), step);
        // The activated signal comes from the user's choice, not from setCurrentIndex(), so
        // clearing the box after a wheel zoom does not set a zoom.
        connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
            if (index == PageWidth)
                zoomToPageWidth();
            else if (index == WholePage)
                zoomToWholePage();
            else
                setZoom(m_zoomBox->itemData(index).toDouble());
        });
        bar->addWidget(m_zoomBox);
    }
    if (buttons & PreviewButton::Save)
        addButton("save", tr("Save"), QKeySequence::Save, [this] { askSaveFileName(); });
    if (buttons & PreviewButton::Print)
        addButton("print", tr("Print"), QKeySequence::Print, [this] { print(); });
    if (buttons & PreviewButton::PageSetup)
        addButton("pageSetup", tr("Page setup"), {}, [this] { askPageSetup(); });
    bar->addSeparator();
    addButton("firstPage", tr("First"), {}, [this] { showPage(0); });
    // No check at the first page is needed: showPage() clamps -1 to 0, and likewise a number past
    // the end.
    addButton("previousPage", tr("Previous"), {}, [this] { showPage(m_currentPage - 1); });
    m_pageField = new QSpinBox(bar);
    m_pageField->setObjectName(QStringLiteral("pageNumber"));
    // Waits until the entry is finished, so typing 12 does not jump to page 1 on the way.
    connect(m_pageField, &QSpinBox::editingFinished, this, [this] { showPage(m_pageField->value() - 1); });
    bar->addWidget(m_pageField);
    m_pageTotal = new QLabel(bar);
    bar->addWidget(m_pageTotal);
    addButton("nextPage", tr("Next"), {}, [this] { showPage(m_currentPage + 1); });
    addButton("lastPage", tr("Last"), {}, [this] { showPage(m_canvas->pageCount() - 1); });
    if (buttons & PreviewButton::Close) {
        bar->addSeparator();
        addButton("close", tr("Close"), {}, [this] { reject(); });
    }
    return bar;
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On the first showing the focus goes to the pages, so that the paging keys work at once.
    // Later showings leave the focus alone.
    if (!m_shown)
        m_scroll->setFocus();
    m_shown = true;
}

void PreviewWindow::showPage(int page) {
    if (m_canvas->pageCount() == 0)
        return;
    m_currentPage = std::clamp(page, 0, m_canvas->pageCount() - 1);
    // Setting the scroll bar calls followScrolling() at once. Without this flag it would replace
    // the chosen page with the one in the middle of the viewport, for example when several small
    // pages are visible.
    m_jumping = true;
    m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(m_currentPage) - PageCanvas::kGap);
    m_jumping = false;
    const QSignalBlocker block(m_pageField);
    m_pageField->setValue(m_currentPage + 1);
}

void PreviewWindow::followScrolling() {
    if (m_jumping)
        return;
    // The page at the middle of the viewport counts as current, not the one at its top edge.
    const int middle = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 2;
    m_currentPage = m_canvas->pageAt(middle);
    const QSignalBlocker block(m_pageField);
    m_pageField->setValue(m_currentPage + 1);
}

double PreviewWindow::zoom() const {
    return m_canvas->zoom();
}

void PreviewWindow::setZoom(double zoom) {
    // Ends the fit mode; otherwise the next change of window size would override the chosen zoom.
    m_fit = Fit::None;
    applyZoom(zoom);
}

void PreviewWindow::applyZoom(double zoom) {
    // Resizing the canvas can move the scroll bar, and followScrolling() would then change
    // m_currentPage. The page is therefore remembered first.
    const int page = m_currentPage;
    m_canvas->setZoom(zoom);
    showPage(page);
}

void PreviewWindow::zoomToPageWidth() {
    m_fit = Fit::PageWidth;
    fitZoom();
}

void PreviewWindow::zoomToWholePage() {
    m_fit = Fit::WholePage;
    fitZoom();
}

// Page width and whole page stay so while the window changes size.
void PreviewWindow::fitZoom() {
    if (m_canvas->pageCount() == 0 || m_fit == Fit::None)
        return;
    // The size in pixels at zoom 1. A page 600 points wide takes 800 pixels at 96 dpi; a viewport
    // 1224 wide leaves 1200 after the gaps on both sides, so the width zoom is 1.5.
    const QSizeF page =
        m_report.prepared().pages[size_t(m_currentPage)].size * m_canvas->logicalDpiX() / 72.0;
    const QSizeF available = QSizeF(m_scroll->viewport()->size()) - QSizeF(2, 2) * PageCanvas::kGap;
    const double widthZoom = available.width() / page.width();
    // For the whole page the smaller ratio wins, so that neither side sticks out.
    applyZoom(m_fit == Fit::PageWidth ? widthZoom : std::min(widthZoom, available.height() / page.height()));
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_scroll->viewport()) {
        fitZoom();
    } else if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One wheel notch is 120 units and changes the zoom by a factor of 1.1; two notches
            // give 1.21, and turning back divides. The canvas limits the result to 0.1 through 8.
            setZoom(zoom() * std::pow(1.1, wheel->angleDelta().y() / 120.0));
            if (m_zoomBox)
                m_zoomBox->setCurrentIndex(-1);
            // Taking the event keeps the scroll area from scrolling on the same turn.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown:
            showPage(m_currentPage + 1);
            // Returning true here and below keeps the scroll area from also acting on the key.
            return true;
        case Qt::Key_PageUp:
            showPage(m_currentPage - 1);
            return true;
        case Qt::Key_Home:
            showPage(0);
            return true;
        case Qt::Key_End:
            showPage(m_canvas->pageCount() - 1);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::print() {
    reportingFailures([this] {
        PrintRequest request;
        request.title = m_report.Title();
        m_report.PrintPreparedReport(m_printer, request);
    });
}

void PreviewWindow::saveAsPdf(const QString& fileName) {
    reportingFailures([&] {
        PdfOptions options;
        options.creator = QStringLiteral("Ordexa");
        options.title = m_report.Title();
        exportPdf(m_report.prepared(), fileName, options);
    });
}

void PreviewWindow::askSaveFileName() {
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save"), m_report.Title() + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
    // An empty name means that the user cancelled.
    if (!fileName.isEmpty())
        saveAsPdf(fileName);
}

void PreviewWindow::applyPageSetup(QSizeF paper, bool landscape) {
    reportingFailures([&] {
        for (const auto& page : m_report.pages()) {
            // Pages of other kinds keep their properties.
            if (page->kind() != ReportPage::Kind::Report)
                continue;
            page->setProperty(QStringLiteral("PaperWidth"), paper.width());
            page->setProperty(QStringLiteral("PaperHeight"), paper.height());
            page->setProperty(QStringLiteral("Orientation"),
                              landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
        }
        m_report.PrepareReport();
    });
    // Runs after a failure too, because the canvas must match whatever prepared() holds by then.
    pagesChanged();
}

void PreviewWindow::askPageSetup() {
    const ReportPage* first = nullptr;
    // The first report page supplies the dialog's starting values, though the answer goes to all
    // report pages.
    for (const auto& page : m_report.pages())
        if (!first && page->kind() == ReportPage::Kind::Report)
            first = page.get();
    if (!first)
        return;
    PageSetupDialog dialog({first->property(QStringLiteral("PaperWidth")).toDouble(),
                            first->property(QStringLiteral("PaperHeight")).toDouble()},
                           first->property(QStringLiteral("Orientation"))
                                   .toString()
                                   .compare(QStringLiteral("Landscape"), Qt::CaseInsensitive) == 0,
                           this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(dialog.paperSize(), dialog.landscape());
}

void PreviewWindow::pagesChanged() {
    m_canvas->setReport(&m_report.prepared());
    const int count = m_canvas->pageCount();
    // The range has to be set before showPage(), as the field cuts values to its range. Without
    // pages it is 0 to 0.
    m_pageField->setRange(count > 0 ? 1 : 0, count);
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(count));
    // New paper can give fewer pages: index 9 becomes 5 when six pages are left.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, count - 1));
    fitZoom();
    // Needed even after fitZoom(), which does nothing when no fit mode is on.
    showPage(m_currentPage);
}

void showPreview(Report& report, ReportPrinter& printer, PreviewButtons buttons, QWidget* parent) {
    // exec() returns once the window is closed, so the references are needed just for this call.
    PreviewWindow window(report, printer, buttons, parent);
    window.exec();
}

} // namespace ordexa::engine
