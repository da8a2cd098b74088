#pragma once

#include <QDialog>
#include <QFlags>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace ordexa::engine {

class PageCanvas;
class Report;
class ReportPrinter;

enum class PreviewButton { Zoom = 0x1, Save = 0x2, Print = 0x4, Close = 0x8, PageSetup = 0x10 };
Q_DECLARE_FLAGS(PreviewButtons, PreviewButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(PreviewButtons)

inline constexpr PreviewButtons kAllPreviewButtons{PreviewButton::Zoom, PreviewButton::Save,
                                                   PreviewButton::Print, PreviewButton::Close,
                                                   PreviewButton::PageSetup};

// The prepared report on screen: opens zoomed to the page width; zoom, save as PDF, print,
// close and page setup as far as `buttons` allows; page navigation with a page-number field,
// Page Up/Down, Home/End, the mouse wheel (with Ctrl: zoom). Print hands the prepared pages to
// `printer`; page setup changes the paper of the report pages and prepares the report again.
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    PreviewWindow(Report& report, ReportPrinter& printer, PreviewButtons buttons, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    static QString captionFor(const QString& reportTitle);

    int currentPage() const { return m_currentPage; } // from 0
    void showPage(int page);
    double zoom() const;
    void setZoom(double zoom);
    void zoomToPageWidth();
    void zoomToWholePage();

    // What the buttons do, after their questions are answered. Failures are shown to the user.
    void print();
    void saveAsPdf(const QString& fileName);
    void applyPageSetup(QSizeF paper, bool landscape);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Fit { None, PageWidth, WholePage };

    QToolBar* createToolBar(PreviewButtons buttons);
    void applyZoom(double zoom);
    void fitZoom();
    void askPageSetup();
    void askSaveFileName();
    void followScrolling();
    void pagesChanged();

    Report& m_report;
    ReportPrinter& m_printer;
    QScrollArea* m_scroll;
    PageCanvas* m_canvas;
    QSpinBox* m_pageField = nullptr;
    QLabel* m_pageTotal = nullptr;
    QComboBox* m_zoomBox = nullptr;
    int m_currentPage = 0;
    bool m_jumping = false;
    Fit m_fit = Fit::PageWidth;
    bool m_shown = false;
};

// Shows the report's prepared pages in the modal preview.
void showPreview(Report& report, ReportPrinter& printer, PreviewButtons buttons, QWidget* parent = nullptr);

} // namespace ordexa::engine
