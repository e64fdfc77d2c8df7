// The table models of the report-style lists.
#include "shell/CListViewModel.h"

#include <algorithm>

#include "shell/ListSort.h"
#include "ui/AnsiText.h"

// Serves report-style lists to Qt as table models. The base model holds the columns and answers
// Qt's queries through GetRowCount and GetCellText, while the item model stores each row as a
// vector of strings that are converted from ANSI only when Qt asks for them. Changes to columns
// and rows are announced with the matching Qt notifications, which attached views need to stay in
// step. Sorting moves the stored rows themselves and then remaps Qt's persistent indexes.
void CListViewModel::SetColumns(std::vector<CListColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

int CListViewModel::InsertColumn(int index, CListColumn column) {
    // An index out of range is clamped: -1 inserts in front, a too large one appends. The place
    // really used is returned.
    const int at = std::clamp(index, 0, static_cast<int>(m_columns.size()));
    beginInsertColumns({}, at, at);
    m_columns.insert(m_columns.begin() + at, std::move(column));
    endInsertColumns();
    return at;
}

std::string_view CListViewModel::GetColumnTitle(size_t column) const {
    return column < m_columns.size() ? std::string_view(m_columns[column].title) : std::string_view();
}

int CListViewModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, so a valid parent has no rows. The count is capped because Qt
    // counts rows in int.
    return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(GetRowCount(), INT32_MAX));
}

int CListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CListViewModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return ui::FromAnsi(GetCellText(static_cast<size_t>(index.row()), static_cast<size_t>(index.column())));
}

QVariant CListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) return {};
    if (role == Qt::DisplayRole) return ui::FromAnsi(GetColumnTitle(static_cast<size_t>(section)));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

int CListItemModel::InsertItem(int row, std::string text) {
    const int at = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, std::vector<std::string>{std::move(text)});
    endInsertRows();
    return at;
}

bool CListItemModel::SetItemText(int row, int column, std::string text) {
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() || column < 0) return false;
    std::vector<std::string>& cells = m_rows[static_cast<size_t>(row)];
    // Rows may differ in length. InsertItem stores a single cell, so setting column 3 of a new row
    // grows it to four cells, with 1 and 2 empty.
    if (static_cast<size_t>(column) >= cells.size()) cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = std::move(text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

void CListItemModel::DeleteAllItems() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

std::string_view CListItemModel::GetCellText(size_t row, size_t column) const {
    if (row >= m_rows.size() || column >= m_rows[row].size()) return {};
    return m_rows[row][column];
}

void CListItemModel::SortByColumn(int column) {
    if (column < 0) return;
    // The keys are taken before any row moves; a row too short for this column sorts as an empty
    // text.
    std::vector<CListSortKey> keys;
    keys.reserve(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row)
        keys.push_back(MakeListSortKey(GetCellText(row, static_cast<size_t>(column))));
    const std::vector<size_t> order = StableListOrder(keys);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(m_rows.size());
    // The inverse of order: with order {2, 0, 1} old row 2 moves to 0, which gives newRowOf {1, 2,
    // 0}.
    std::vector<int> newRowOf(m_rows.size());
    for (size_t at = 0; at < order.size(); ++at) {
        sorted.push_back(std::move(m_rows[order[at]]));
        newRowOf[order[at]] = static_cast<int>(at);
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.push_back(index(newRowOf[static_cast<size_t>(old.row())], old.column()));
    // Views keep selections as persistent indexes. Without this step they would stay on the old
    // row numbers instead of following their rows.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
