// Printing a report-style list: the layout of a job over pages (rows in blocks of lines, columns in
// column pages by their running width) and the painting of one page through a small painter interface.
// Qt-free: the list view supplies the printer's metrics and paints through QPainter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ListText.h"
#include "vn_device/CRect.h"

// String ids: the footer's page number, and the warning before a job whose columns span pages.
inline constexpr uint32_t kPageOfText = 34601;  // "Page %u of %u"
inline constexpr uint32_t kColumnsSpanPagesText = 34600;

// What the layout needs to know of the list and the printer.
struct CListPrintMetrics {
    std::vector<int> screenWidths;  // each column's width on the screen, in display order
    int screenDpiX = 96;
    int printerDpiX = 96;
    int pageWidth = 0;   // printer pixels
    int pageHeight = 0;  // printer pixels
    int lineHeight = 0;  // printer pixels: the print font's height
    size_t rowCount = 0;
};

class CListPrintLayout {
  public:
    // One page: a column page's columns (display positions) over one block of rows.
    struct Page {
        unsigned columnPage = 0;
        size_t firstColumn = 0, endColumn = 0;
        size_t firstRow = 0, endRow = 0;
    };

    // Widths scale by the printer's dots per inch over the screen's. A column starts the next column
    // page when the running width would pass the page width, unless it is alone on its page (it is then
    // clipped at the edge). Lines per page are (page height - 2 line heights) / line height - 1, at
    // least 1. Pages: the row blocks times the column pages; 0 without rows or columns.
    explicit CListPrintLayout(const CListPrintMetrics& metrics);

    const std::vector<int>& GetWidths() const { return m_widths; }
    const std::vector<unsigned>& GetColumnPages() const { return m_columnPages; }
    unsigned GetColumnPageCount() const { return m_columnPageCount; }
    unsigned GetLinesPerPage() const { return m_linesPerPage; }
    int GetLineHeight() const { return m_lineHeight; }
    unsigned GetPageCount() const { return m_pageCount; }
    // Page `page` (1-based): the column pages of one block of rows come before the next block.
    Page GetPage(unsigned page) const;

  private:
    std::vector<int> m_widths;
    std::vector<unsigned> m_columnPages;
    unsigned m_columnPageCount = 0;
    unsigned m_linesPerPage = 1;
    int m_lineHeight = 1;
    size_t m_rowCount = 0;
    unsigned m_pageCount = 0;
};

// What a page is painted with. Texts are ANSI; rectangles are printer pixels.
class CListPagePainter {
  public:
    virtual ~CListPagePainter() = default;
    // The light grey (192, 192, 192) of a heading cell.
    virtual void FillHeadingCell(const CRect& cell) = 0;
    // At the top left of `clip`, clipped to it.
    virtual void DrawClipped(const CRect& clip, std::string_view text) = 0;
    // On one line, centred across or right-aligned in `line`.
    virtual void DrawCentred(const CRect& line, std::string_view text) = 0;
    virtual void DrawRight(const CRect& line, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
};

// The footer's texts: the list's title and the date the job was prepared.
struct CListPrintFooter {
    std::string title;
    std::string date;
};

// Paints page `page` (1-based) of `pageCount` (the job's highest page): the heading row, the page's
// rows and the footer. `order` maps display positions to the source's columns; `printerDpiX` sets
// the cells' margin (a sixteenth of an inch).
void PaintListPage(CListPagePainter& painter, const CListPrintLayout& layout, const CListTextSource& source,
                   const std::vector<size_t>& order, const CListPrintFooter& footer, int printerDpiX,
                   int pageWidth, int pageHeight, unsigned page, unsigned pageCount);

// "Page %u of %u".
std::string ListPageText(unsigned page, unsigned pageCount);
