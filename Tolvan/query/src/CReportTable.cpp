// The report table of a query run and the order of its rows.
#include "query/CReportTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "kernel/NumberText.h"
#include "shell/ListSort.h"

namespace {

// A row's cell at the sort column, read once per sort (32 bytes).
struct SortKey {
    double value;  // when a number
    // A view into the cell's own text, valid during the sort because only m_order is rewritten and
    // no cell moves.
    std::string_view bytes;
    uint32_t row;
    bool text;  // sorts after every number
};

// Numbers come before texts and compare by value; texts compare byte by byte, so as texts "10"
// comes before "9".
bool KeyLess(const SortKey& a, const SortKey& b) {
    if (a.text != b.text) return b.text;
    return a.text ? a.bytes < b.bytes : a.value < b.value;
}

}  // namespace

bool CReportTable::AddColumn(ReportColumn column, int32_t width) {
    // The list takes the plain title, so this must run before the width is put in front of it. A
    // column "Name" of width 80 is listed as "Name" but stored in m_columns as "{80}Name".
    m_listColumns.push_back({column.text, width});
    if (width != CListColumn::kTitleWidth) column.text = "{" + kernel::_ltoa(width, 10) + "}" + column.text;
    m_columns.push_back(std::move(column));
    return true;
}

// The cells of all rows lie end to end in m_cells, and a row holds only its first index and its
// count. After a first row of three cells, a second row of two starts at 3. Both sizes must be
// read before the vectors grow.
bool CReportTable::AddRow(std::vector<ReportCell> cells, uint32_t recordId) {
    m_order.push_back(static_cast<uint32_t>(m_rows.size()));
    m_rows.push_back({recordId, static_cast<uint32_t>(cells.size()), m_cells.size()});
    m_cells.insert(m_cells.end(), std::make_move_iterator(cells.begin()),
                   std::make_move_iterator(cells.end()));
    return true;
}

// Answers 0 for a row out of range, which CReportView takes as no record.
uint32_t CReportTable::GetRowId(size_t row) const {
    return row < m_order.size() ? m_rows[m_order[row]].recordId : 0;
}

// Takes the row as shown, not as stored. The pointer holds only until the next AddRow, which may
// move the cells.
const ReportCell* CReportTable::GetCell(size_t row, size_t column) const {
    if (row >= m_order.size()) return nullptr;
    const ReportRow& stored = m_rows[m_order[row]];
    return column < stored.cellCount ? &m_cells[stored.firstCell + column] : nullptr;
}

size_t CReportTable::GetCellText(size_t row, size_t column, size_t bufferSize, char* buffer) const {
    // Out of range, the return is a count instead of a copied length: the number of rows for a bad
    // row, the row's number of cells for a bad column. The buffer is left untouched in both cases.
    if (row >= m_order.size()) return m_order.size();
    const ReportRow& stored = m_rows[m_order[row]];
    if (column >= stored.cellCount) return stored.cellCount;
    if (bufferSize == 0 || buffer == nullptr) return 0;
    const std::string& text = m_cells[stored.firstCell + column].text;
    // One byte is kept for the terminator: "Depth" into a buffer of 4 gives "Dep" and returns 3.
    const size_t copied = std::min(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

std::string_view CReportTable::CellText(size_t row, size_t column) const {
    const ReportCell* cell = GetCell(row, column);
    return cell != nullptr ? std::string_view(cell->text) : std::string_view();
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
    view.SetItemCount(m_order.size());
    view.SetFrameTitle(m_title);
    return true;
}

void CReportTable::SortByColumn(size_t column) {
    // The keys go to the places the rows are shown at, so that equal rows keep that order, but the
    // cells are read in the order they lie.
    const size_t count = m_order.size();
    // The inverse of m_order, from stored row to shown place: the order 2, 0, 1 gives 1, 2, 0.
    std::vector<uint32_t> shownAt(count);
    for (size_t at = 0; at < count; ++at)
        shownAt[m_order[at]] = static_cast<uint32_t>(at);
    constexpr size_t kAhead = 16;  // rows whose cell is fetched ahead of its reading
    std::vector<SortKey> keys(count);
    for (size_t row = 0; row < count; ++row) {
        if (row + kAhead < count && column < m_rows[row + kAhead].cellCount)
            __builtin_prefetch(&m_cells[m_rows[row + kAhead].firstCell + column]);
        const ReportRow& stored = m_rows[row];
        const ReportCell* cell = column < stored.cellCount ? &m_cells[stored.firstCell + column] : nullptr;
        // A cell that is missing, not marked numeric or not readable as a number sorts as text. A
        // missing cell has an empty text, so it comes right after the numbers.
        const std::optional<double> number =
            cell != nullptr && cell->numeric ? ReadCutNumber(cell->text) : std::nullopt;
        keys[shownAt[row]] = {number.value_or(0.0),
                              cell != nullptr ? std::string_view(cell->text) : std::string_view(),
                              static_cast<uint32_t>(row), !number.has_value()};
    }
    // Stability makes successive sorts combine: sorting by one column and then another leaves rows
    // equal in the second ordered by the first.
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    for (size_t at = 0; at < count; ++at)
        m_order[at] = keys[at].row;
}
