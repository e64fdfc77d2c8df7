// The fixed-width text form of the report-style lists.
#include "shell/ListText.h"

#include <algorithm>
#include <cmath>

namespace {

// Appends `text` left-justified in exactly `width` characters: cut when longer, padded when shorter.
void AppendPadded(std::string& out, std::string_view text, int characters) {
    const size_t width = static_cast<size_t>(std::max(0, characters));
    const size_t shown = std::min(text.size(), width);
    out.append(text.data(), shown);
    out.append(width - shown, ' ');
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
    for (size_t column = 0; column < columns; ++column) {
        int widest = 0;
        for (size_t row = 0; row < rows; ++row)
            widest = std::max(widest, metrics.TextWidth(source.GetCellText(row, column)));
        widths[column] = metrics.AutoWidth(widest);
    }
    return widths;
}

std::string BuildListText(const CListTextSource& source, const std::vector<size_t>& order,
                          const std::vector<int>& characters, const std::vector<size_t>& rows) {
    if (order.empty()) return {};
    size_t lineWidth = 2;
    for (const int width : characters)
        lineWidth += static_cast<size_t>(std::max(0, width));
    std::string text;
    text.reserve(lineWidth * (rows.size() + 2));

    const size_t last = order.size() - 1;
    for (size_t at = 0; at < last; ++at)
        AppendPadded(text, source.GetColumnTitle(order[at]), characters[at]);
    text += source.GetColumnTitle(order[last]);
    text += "\r\n\r\n";
    for (const size_t row : rows) {
        for (size_t at = 0; at < order.size(); ++at)
            AppendPadded(text, source.GetCellText(row, order[at]), characters[at]);
        text += "\r\n";
    }
    return text;
}
