#include "render/textpagelayout.h"

#include "render/canvasfont.h"
#include "render/texttokens.h"
#include "support/codepage.h"
#include "support/exceptions.h"
#include "support/kor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace ordexa::render {

namespace {

constexpr int LinesPerPage = 68;
constexpr int ExtraLinesTwoUp = 5;
constexpr double LeftMarginMillimetres = 5;
constexpr int TopOffset = 100; // device pixels
constexpr int MaxPicaSize = 30;
// A font asked for at height 0 comes in the printer's default size, so a pica size of 0 prints.
constexpr int DefaultPicaSize = 12;
constexpr qint64 EventInterval = 20; // milliseconds

// The cell height of the base font in device pixels; two pages per sheet halve it and then
// stretch it by 29/21, which the extra lines per page leave room for.
int baseCellHeight(const TextLayoutOptions& options, int verticalResolution) {
    // The setting's range; anything outside it would overflow the arithmetic below.
    int points = int(qBound(0.0, options.picaSize, double(MaxPicaSize)));
    if (points == 0)
        points = DefaultPicaSize;
    const int full = int(std::lround(points * double(verticalResolution) / 72.0));
    return options.twoPagesPerSheet ? int(full / 2.0 * 29 / 21) : full;
}

int pitchCellHeight(TextTokenKind pitch, int base) {
    switch (pitch) {
    case TextTokenKind::Pitch12:
        return base * 10 / 12;
    case TextTokenKind::Pitch15: // prints as 17, as the printers it was made for did
    case TextTokenKind::Pitch17:
        return base * 10 / 17;
    case TextTokenKind::Pitch20:
        return base * 10 / 20;
    default:
        return base;
    }
}

QByteArray allBytes() {
    QByteArray bytes(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        bytes[byte] = static_cast<char>(byte);
    return bytes;
}

// Each OEM byte's ANSI byte: the conversion goes byte by byte, so a table of them converts a
// job's lines without a conversion of their own.
std::array<char, 256> ansiOfOemBytes() {
    const QByteArray ansi = Tkor::instance().OemToAnsi(QByteArrayView(allBytes()));
    std::array<char, 256> bytes{};
    std::copy(ansi.begin(), ansi.end(), bytes.begin());
    return bytes;
}

// The character each byte of a text run prints as: box drawing replaced, then read in the ANSI
// code page. Looked up per byte, a run needs no conversions of its own.
std::array<char16_t, 256> printedCharacters() {
    const QString printed = codepage::fromAnsi(withBoxDrawingReplaced(allBytes()));
    std::array<char16_t, 256> characters{};
    std::copy(printed.utf16(), printed.utf16() + printed.size(), characters.begin());
    return characters;
}

// The print position and state of one job, in device pixels of the printable area.
class TextPageWriter {
public:
    TextPageWriter(const printing::PageGeometry& page, const TextLayoutOptions& options,
                   engine::PageSink& sheets)
        : m_output(sheets), m_page(page), m_oem(options.oem), m_sheets(options.twoPagesPerSheet ? 2 : 1),
          m_lines(LinesPerPage + (m_sheets == 2 ? ExtraLinesTwoUp : 0)),
          m_baseHeight(baseCellHeight(options, page.resolution.height())), m_cellHeight(m_baseHeight),
          m_line(m_lines + 1), m_font(page) {
        const QSize printable = page.printablePixels();
        m_halfWidth = printable.width() / 2;
        m_linePitch = printable.height() / m_lines;
        m_margin = int(LeftMarginMillimetres * page.resolution.height() / 25.4);
        m_x = m_margin;
        m_font.select(m_baseHeight, false, false);
        m_baseTextHeight = m_font.textHeight(); // of "gM"
        m_sinceEvents.start();
    }

    void print(QByteArrayView text) {
        while (!text.isEmpty()) {
            const qsizetype carriageReturn = text.indexOf('\r');
            const qsizetype length = carriageReturn < 0 ? text.size() : carriageReturn + 1;
            printPiece(m_oem ? ansiOf(text.first(length)) : text.first(length));
            text = text.sliced(length);
        }
    }

    // A job whose text came out invisible must not count as printed: its file would be deleted.
    void finish() {
        m_output.addPage(std::move(m_sheet));
        if (m_textSeen && !m_textShown)
            throw Exception(QStringLiteral("The text job's pages show none of its text"));
    }

private:
    // The OEM text's bytes in the ANSI code page, in a buffer each piece uses again.
    QByteArrayView ansiOf(QByteArrayView oem) {
        m_ansiPiece.resize(oem.size());
        char* ansi = m_ansiPiece.data();
        for (qsizetype i = 0; i < oem.size(); ++i)
            ansi[i] = m_ansiOfOem[static_cast<unsigned char>(oem[i])];
        return m_ansiPiece;
    }

    void printPiece(QByteArrayView piece) {
        m_x = m_margin;
        QByteArrayView rest(piece);
        while (!rest.isEmpty()) {
            keepResponsive();
            if (m_line > m_lines)
                nextLogicalPage();
            act(NextToken(rest));
        }
    }

    // The window stays responsive while a long job is laid out. Asking the event loop before
    // every token would cost more than the layout itself.
    void keepResponsive() {
        if (m_sinceEvents.hasExpired(EventInterval)) {
            QCoreApplication::processEvents();
            m_sinceEvents.restart();
        }
    }

    void nextLogicalPage() {
        ++m_pageCount;
        m_slot = (m_pageCount - 1) % m_sheets;
        if (m_slot == 0) {
            if (m_pageCount > 1)
                newSheet();
            m_x = m_margin;
        }
        m_line = 1;
    }

    // The sheet laid out so far is full.
    void newSheet() {
        // The next sheet takes about as many runs as this one: room for them saves the list's
        // regrowing, a dozen moves of every run so far on each sheet.
        engine::PreparedPage next{m_page.paperSize, {}};
        next.items.reserve(m_sheet.items.size());
        m_output.addPage(std::exchange(m_sheet, std::move(next)));
    }

    void act(const TextToken& token) {
        switch (token.kind) {
        case TextTokenKind::FormFeed:
            m_line = m_lines + 1;
            break;
        case TextTokenKind::LineFeed:
            ++m_line;
            break;
        case TextTokenKind::CarriageReturn:
            m_x = m_margin;
            break;
        case TextTokenKind::Pitch10:
        case TextTokenKind::Pitch12:
        case TextTokenKind::Pitch15:
        case TextTokenKind::Pitch17:
        case TextTokenKind::Pitch20:
        case TextTokenKind::BasePitch:
            m_cellHeight = pitchCellHeight(token.kind, m_baseHeight);
            break;
        case TextTokenKind::BoldOn:
        case TextTokenKind::BoldOff:
            m_bold = token.kind == TextTokenKind::BoldOn;
            break;
        case TextTokenKind::ItalicOn:
        case TextTokenKind::ItalicOff:
            m_italic = token.kind == TextTokenKind::ItalicOn;
            break;
        case TextTokenKind::Text:
            drawRun(token.text);
            break;
        }
    }

    void drawRun(QByteArrayView run) {
        m_font.select(m_cellHeight, m_bold, m_italic);
        QVarLengthArray<char16_t, 256> characters(run.size());
        for (qsizetype i = 0; i < run.size(); ++i)
            characters[i] = m_printedAs[static_cast<unsigned char>(run[i])];
        const QStringView text(characters.data(), characters.size());
        // Every run's cell ends on the base font's bottom line, so runs of any pitch share it.
        const int top = m_line * m_linePitch + TopOffset + m_baseTextHeight - m_font.textHeight();
        CanvasFont::DrawnText drawn = m_font.draw(text, QPoint(m_slot * m_halfWidth + m_x, top));
        if (!text.trimmed().isEmpty()) {
            m_textSeen = true;
            m_textShown = m_textShown || (drawn.width > 0 && drawn.run.font.size > 0);
        }
        m_sheet.items.push_back({std::move(drawn.run), QString()});
        m_x += drawn.width;
    }

    engine::PageSink& m_output;
    const printing::PageGeometry m_page;
    engine::PreparedPage m_sheet{m_page.paperSize, {}}; // being laid out
    const bool m_oem;
    const int m_sheets; // logical pages per sheet
    const int m_lines;  // lines per logical page
    const int m_baseHeight;
    int m_cellHeight;
    bool m_bold = false;
    bool m_italic = false;
    int m_line;          // within the logical page, from 1
    int m_pageCount = 0; // logical pages begun
    int m_slot = 0;      // 0 left half, 1 right half
    int m_x = 0;         // within the slot
    int m_margin = 0;
    int m_halfWidth = 0;
    int m_linePitch = 0;
    int m_baseTextHeight = 0;
    CanvasFont m_font;
    const std::array<char, 256> m_ansiOfOem = ansiOfOemBytes();
    QByteArray m_ansiPiece;
    const std::array<char16_t, 256> m_printedAs = printedCharacters();
    bool m_textSeen = false;  // a run with more than blanks
    bool m_textShown = false; // such a run drawn at a size that shows
    QElapsedTimer m_sinceEvents;
};

} // namespace

void layoutTextPages(QByteArrayView text, const printing::PageGeometry& page,
                     const TextLayoutOptions& options, engine::PageSink& sheets) {
    TextPageWriter writer(page, options, sheets);
    writer.print(text);
    writer.finish();
}

engine::PreparedReport layoutTextPages(QByteArrayView text, const printing::PageGeometry& page,
                                       const TextLayoutOptions& options) {
    engine::PreparedReport report;
    engine::PageCollector collector(report.pages);
    layoutTextPages(text, page, options, collector);
    return report;
}

} // namespace ordexa::render
