// The fixed-width text form of a report-style list, which Copy puts on the clipboard and Save As writes:
// a heading line, an empty line and one line per row, each cell padded or cut to its column's width.
// Qt-free: the list view supplies its font's metrics and reads its rows through CListTextSource.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the export reads of a list. Texts are ANSI; a view stays valid until the list changes.
class CListTextSource {
  public:
    virtual ~CListTextSource() = default;
    virtual size_t GetColumnCount() const = 0;
    virtual std::string_view GetColumnTitle(size_t column) const = 0;
    virtual size_t GetRowCount() const = 0;
    // Empty for a cell the row lacks.
    virtual std::string_view GetCellText(size_t row, size_t column) const = 0;
};

// The widths the export counts in. A column's width in characters is its pixels divided by the
// default font's average character width, plus 1. Each ANSI byte is one character.
class CListTextMetrics {
  public:
    // Every character `charWidth` pixels wide, and the automatic sizing `margin` pixels beyond the
    // widest text: the metrics of tests and benchmarks.
    static CListTextMetrics Fixed(int charWidth, int margin);
    // `advance` the pixels of each ANSI character in the list's font.
    CListTextMetrics(const std::array<float, 256>& advance, int averageCharWidth, int margin);

    // Pixels of `text` (ANSI) in the list's font, rounded up.
    int TextWidth(std::string_view text) const;
    // The width the automatic sizing gives a column whose widest text is `textWidth` pixels.
    int AutoWidth(int textWidth) const { return textWidth + m_margin; }
    int CharacterWidth(int pixels) const;

  private:
    CListTextMetrics() = default;

    std::array<float, 256> m_advance{};
    int m_averageCharWidth = 1;
    int m_margin = 0;
    int m_uniformAdvance = 0;  // every character this wide; 0 when they differ
};

// Each column's pixel width as the automatic sizing gives it: its widest cell over every row, the
// heading not counted, plus the margin.
std::vector<int> AutoSizeColumns(const CListTextSource& source, const CListTextMetrics& metrics);

// The text of `rows` (row indexes, in the order written) with the columns in `order` (display position
// to column) of the widths `characters` (one per display position). The last heading is written whole.
// Lines end with CR LF. Empty without columns.
std::string BuildListText(const CListTextSource& source, const std::vector<size_t>& order,
                          const std::vector<int>& characters, const std::vector<size_t>& rows);
