// The fixed-width text form of the report-style lists.
#include "shell/ListText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

size_t Width(int characters) {
    return static_cast<size_t>(std::max(0, characters));
}

// Copies `text` cut to `width` characters to `at`, which holds blanks already; returns the end of the field.
char* PutCell(char* at, std::string_view text, size_t width) {
    const size_t shown = std::min(text.size(), width);
    if (shown > 0) std::memcpy(at, text.data(), shown);
    return at + width;
}

}  // namespace

CListTextMetrics CListTextMetrics::Fixed(int charWidth, int margin) {
    CListTextMetrics metrics;
    metrics.m_advance.fill(static_cast<float>(charWidth));
    metrics.m_averageCharWidth = std::max(1, charWidth);
    metrics.m_margin = margin;
    metrics.m_uniformAdvance = charWidth;
    return metrics;
}

CListTextMetrics::CListTextMetrics(const std::array<float, 256>& advance, int averageCharWidth, int margin)
    : m_advance(advance), m_averageCharWidth(std::max(1, averageCharWidth)), m_margin(margin) {}

int CListTextMetrics::TextWidth(std::string_view text) const {
    if (m_uniformAdvance > 0) return static_cast<int>(text.size()) * m_uniformAdvance;
    float width = 0.0F;
    for (const char c : text)
        width += m_advance[static_cast<unsigned char>(c)];
    return static_cast<int>(std::ceil(width));
}

int CListTextMetrics::CharacterWidth(int pixels) const {
    return std::max(0, pixels) / m_averageCharWidth + 1;
}

std::vector<int> AutoSizeColumns(const CListTextSource& source, const CListTextMetrics& metrics) {
    const size_t columns = source.GetColumnCount();
    const size_t rows = source.GetRowCount();
    std::vector<int> widths(columns, 0);
    // Row by row, as the rows lie in memory.
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < columns; ++column)
            widths[column] = std::max(widths[column], metrics.TextWidth(source.GetCellText(row, column)));
    for (int& width : widths)
        width = metrics.AutoWidth(width);
    return widths;
}

std::string BuildListText(const CListTextSource& source, const std::vector<size_t>& order,
                          const std::vector<int>& characters, const std::vector<size_t>& rows) {
    if (order.empty()) return {};
    // Every line but the heading has the same length, so the text is laid out in one blank buffer and
    // each cell copied to its place.
    const size_t last = order.size() - 1;
    size_t rowLength = 2;
    for (size_t at = 0; at < order.size(); ++at)
        rowLength += Width(characters[at]);
    const std::string_view lastTitle = source.GetColumnTitle(order[last]);
    const size_t headingLength = rowLength - 2 - Width(characters[last]) + lastTitle.size() + 4;
    std::string text(headingLength + rowLength * rows.size(), ' ');

    char* at = text.data();
    for (size_t column = 0; column < last; ++column)
        at = PutCell(at, source.GetColumnTitle(order[column]), Width(characters[column]));
    at = PutCell(at, lastTitle, lastTitle.size());
    std::memcpy(at, "\r\n\r\n", 4);
    at += 4;
    for (const size_t row : rows) {
        for (size_t column = 0; column < order.size(); ++column)
            at = PutCell(at, source.GetCellText(row, order[column]), Width(characters[column]));
        std::memcpy(at, "\r\n", 2);
        at += 2;
    }
    return text;
}
