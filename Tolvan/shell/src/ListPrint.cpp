// The layout and the painting of a printed report-style list.
#include "shell/ListPrint.h"

#include <algorithm>

#include "kernel/NumberText.h"
#include "kernel/StringTable.h"

namespace {

// a * b / c rounded to the nearest, in 64 bits.
int MulDiv(int a, int b, int c) {
    // A zero screen resolution gives zero widths instead of a division fault.
    if (c == 0) return 0;
    const int64_t product = int64_t{a} * b;
    // Half the divisor is added away from zero because the division truncates: 50 * 300 / 96 is
    // (15000 + 48) / 96 = 156.
    const int64_t half = (c > 0 ? c : -c) / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / c);
}

}  // namespace

// Scales the column widths to the printer, spreads the columns over pages side by side, then
// counts the rows a page holds. m_widths and m_columnPages are indexed by position in the print
// order.
CListPrintLayout::CListPrintLayout(const CListPrintMetrics& metrics)
    : m_lineHeight(std::max(1, metrics.lineHeight)), m_rowCount(metrics.rowCount) {
    int running = 0;
    unsigned columnPage = 0;
    bool pageHasColumns = false;
    for (const int screenWidth : metrics.screenWidths) {
        const int width = MulDiv(screenWidth, metrics.printerDpiX, metrics.screenDpiX);
        running += width;
        // A column that does not fit starts the next column page: with a page width of 1000,
        // widths of 400, 400 and 400 give pages 0, 0 and 1. The pageHasColumns test keeps an
        // overwide first column from leaving an empty page before it.
        if (running > metrics.pageWidth && pageHasColumns) {
            ++columnPage;
            running = width;
        }
        pageHasColumns = true;
        m_widths.push_back(width);
        m_columnPages.push_back(columnPage);
    }
    m_columnPageCount = m_widths.empty() ? 0 : columnPage + 1;

    // PaintListPage starts the rows one and a half lines down and keeps the last line for the
    // footer. A height of 6600 with lines of 100 gives 63 rows, ending at 6450, above the footer
    // at 6500. The lower bound of 1 also keeps the division below valid.
    const int64_t lines = (int64_t{metrics.pageHeight} - 2 * int64_t{m_lineHeight}) / m_lineHeight - 1;
    m_linesPerPage = static_cast<unsigned>(std::clamp<int64_t>(lines, 1, UINT32_MAX));
    if (m_rowCount == 0 || m_columnPageCount == 0) return;
    const uint64_t blocks = (m_rowCount + m_linesPerPage - 1) / m_linesPerPage;
    m_pageCount = static_cast<unsigned>(std::min<uint64_t>(blocks * m_columnPageCount, UINT32_MAX));
}

// Pages count from 1 and run through all column pages of a row block before the next block. With 2
// column pages and 63 lines, page 4 shows column page 1 from row 63.
CListPrintLayout::Page CListPrintLayout::GetPage(unsigned page) const {
    Page shown;
    if (page == 0 || m_columnPageCount == 0) return shown;
    shown.columnPage = (page - 1) % m_columnPageCount;
    // m_columnPages never decreases, so the columns of one page are contiguous.
    const auto first = std::find(m_columnPages.begin(), m_columnPages.end(), shown.columnPage);
    const auto end =
        std::find_if(first, m_columnPages.end(), [&](unsigned p) { return p > shown.columnPage; });
    shown.firstColumn = static_cast<size_t>(first - m_columnPages.begin());
    shown.endColumn = static_cast<size_t>(end - m_columnPages.begin());
    // Past the last block both ends are clamped to the row count, leaving an empty range.
    shown.firstRow = std::min<size_t>(size_t{(page - 1) / m_columnPageCount} * m_linesPerPage, m_rowCount);
    shown.endRow = std::min<size_t>(shown.firstRow + m_linesPerPage, m_rowCount);
    return shown;
}

std::string ListPageText(unsigned page, unsigned pageCount) {
    return kernel::FormatC(kernel::LoadResString(kPageOfText).c_str(), page, pageCount);
}

// Here `at` is a position on paper, which indexes the widths, and order[at] is the source column
// it shows.
void PaintListPage(CListPagePainter& painter, const CListPrintLayout& layout, const CListTextSource& source,
                   const std::vector<size_t>& order, const CListPrintFooter& footer, int printerDpiX,
                   int pageWidth, int pageHeight, unsigned page, unsigned pageCount) {
    const CListPrintLayout::Page shown = layout.GetPage(page);
    const std::vector<int>& widths = layout.GetWidths();
    const int margin = printerDpiX / 16;
    const int lineHeight = layout.GetLineHeight();

    int x = 0;
    for (size_t at = shown.firstColumn; at < shown.endColumn && at < order.size(); ++at) {
        const CRect cell(x, 0, x + widths[at] - margin, lineHeight);
        painter.FillHeadingCell(cell);
        painter.DrawClipped(cell, source.GetColumnTitle(order[at]));
        x += widths[at];
    }

    int y = lineHeight * 3 / 2;
    for (size_t row = shown.firstRow; row < shown.endRow; ++row, y += lineHeight) {
        x = 0;
        for (size_t at = shown.firstColumn; at < shown.endColumn && at < order.size(); ++at) {
            const std::string_view text = source.GetCellText(row, order[at]);
            // An empty cell draws nothing, but x still advances to keep later cells aligned.
            if (!text.empty())
                painter.DrawClipped(CRect(x, y, x + widths[at] - margin, y + lineHeight), text);
            x += widths[at];
        }
    }

    const std::string pageText = ListPageText(page, pageCount);
    const int footerTop = pageHeight - lineHeight;
    const CRect line(0, footerTop, pageWidth, pageHeight);
    // The title is clipped one margin short of the centred page text, so the two cannot overlap.
    const int titleRight = pageWidth / 2 - painter.TextWidth(pageText) / 2 - margin;
    painter.DrawClipped(CRect(0, footerTop, titleRight, pageHeight), footer.title);
    painter.DrawCentred(line, pageText);
    painter.DrawRight(line, footer.date);
}
