// The report table of a query run and the order of its rows.
#include "query/CReportTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "kernel/NumberText.h"
#include "shell/ListSort.h"

namespace {

// A row's cell at the sort column, read once per sort.
struct SortKey {
    bool text;     // sorts after every number
    double value;  // when a number
    std::string_view bytes;
    uint32_t row;
};

bool KeyLess(const SortKey& a, const SortKey& b) {
    if (a.text != b.text) return b.text;
    return a.text ? a.bytes < b.bytes : a.value < b.value;
}

}  // namespace

bool CReportTable::AddColumn(ReportColumn column, int32_t width) {
    m_listColumns.push_back({column.text, width});
    if (width != CListColumn::kTitleWidth) column.text = "{" + kernel::_ltoa(width, 10) + "}" + column.text;
    m_columns.push_back(std::move(column));
    return true;
}

bool CReportTable::AddRow(std::vector<ReportCell> cells, uint32_t recordId) {
    m_rows.push_back({recordId, std::move(cells)});
    return true;
}

uint32_t CReportTable::GetRowId(size_t row) const {
    return row < m_rows.size() ? m_rows[row].recordId : 0;
}

size_t CReportTable::GetCellText(size_t row, size_t column, size_t bufferSize, char* buffer) const {
    if (row >= m_rows.size()) return m_rows.size();
    const std::vector<ReportCell>& cells = m_rows[row].cells;
    if (column >= cells.size()) return cells.size();
    if (bufferSize == 0 || buffer == nullptr) return 0;
    const std::string& text = cells[column].text;
    const size_t copied = std::min(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

std::string_view CReportTable::CellText(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= m_rows[row].cells.size()) return {};
    return m_rows[row].cells[column].text;
}

std::string CReportTable::GetColumnSpec() const {
    std::string spec;
    for (size_t column = 0; column < m_columns.size(); ++column) {
        if (column > 0) spec += ',';
        spec += m_columns[column].text;
    }
    return spec;
}

bool CReportTable::FillListView(CReportListView& view) const {
    view.DeleteAllItems();
    view.SetColumns(m_listColumns);
    view.SetItemCount(m_rows.size());
    view.SetFrameTitle(m_title);
    return true;
}

void CReportTable::SortByColumn(size_t column) {
    std::vector<SortKey> keys;
    keys.reserve(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<ReportCell>& cells = m_rows[row].cells;
        const ReportCell* cell = column < cells.size() ? &cells[column] : nullptr;
        const std::optional<double> number =
            cell != nullptr && cell->numeric ? ReadCutNumber(cell->text) : std::nullopt;
        keys.push_back({!number.has_value(), number.value_or(0.0),
                        cell != nullptr ? std::string_view(cell->text) : std::string_view(),
                        static_cast<uint32_t>(row)});
    }
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    std::vector<ReportRow> sorted;
    sorted.reserve(m_rows.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(m_rows[key.row]));
    m_rows = std::move(sorted);
}
