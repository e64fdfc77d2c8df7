// CReportTable: the result of one query run as a titled table of columns and rows, each row tied to the
// record it reports, with the order its rows sort in by a column. Qt-free: the query run builds it
// headless and hands it to the report view, which shows it through a virtual list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ListColumns.h"

struct ReportColumn {
    std::string text;  // the column's name (ANSI)
    bool numeric = false;
};

struct ReportCell {
    std::string text;      // ANSI
    bool numeric = false;  // the producer's word that the text is a number
};

// A row: the record it reports and where its cells lie in the table's cell list.
struct ReportRow {
    uint32_t recordId = 0;  // the Ngr# of the reported record; 0 is never a record
    uint32_t cellCount = 0;
    size_t firstCell = 0;
};

// What CReportTable::FillListView sets in the list that shows the table.
class CReportListView {
  public:
    virtual ~CReportListView() = default;
    virtual void DeleteAllItems() = 0;
    virtual void SetColumns(std::vector<CListColumn> columns) = 0;
    // The virtual list's row count.
    virtual void SetItemCount(size_t count) = 0;
    // The caption of the window that holds the list (ANSI).
    virtual void SetFrameTitle(const std::string& title) = 0;
};

// A value type: copies are deep. The cells lie row after row in one list, in the order the rows were
// added; a sort changes only the order in which the rows are shown, so it reads the cells in the order
// they lie and moves no cell.
class CReportTable {
  public:
    CReportTable() = default;
    virtual ~CReportTable() = default;
    CReportTable(const CReportTable&) = default;
    CReportTable& operator=(const CReportTable&) = default;
    CReportTable(CReportTable&&) = default;
    CReportTable& operator=(CReportTable&&) = default;

    void SetTitle(std::string title) { m_title = std::move(title); }
    std::string GetTitle() const { return m_title; }

    // Appends a column; its text is the name prefixed with "{width}" unless the width is -1. True.
    bool AddColumn(ReportColumn column, int32_t width);
    // Appends a row of `cells` reporting record `recordId`. True.
    bool AddRow(std::vector<ReportCell> cells, uint32_t recordId);

    size_t GetRowCount() const { return m_order.size(); }
    size_t GetColumnCount() const { return m_columns.size(); }
    const std::vector<ReportColumn>& GetColumns() const { return m_columns; }
    // Rows are counted in the order shown. The row's record id; 0 for a row past the end.
    uint32_t GetRowId(size_t row) const;
    // Copies at most bufferSize - 1 characters of the cell into `buffer` and terminates them there;
    // returns how many were copied. A row past the end copies nothing and returns the row count; a
    // column past the row's cells copies nothing and returns the row's cell count.
    size_t GetCellText(size_t row, size_t column, size_t bufferSize, char* buffer) const;
    // The cell; null for a missing one. Valid until a row is added.
    const ReportCell* GetCell(size_t row, size_t column) const;
    // The cell's text; empty for a missing cell. Valid until a row is added.
    std::string_view CellText(size_t row, size_t column) const;
    // The column texts joined with ","; empty without columns.
    std::string GetColumnSpec() const;

    // Empties the list, gives it the columns (names and widths apart, so a name may hold "," or start
    // with "{"), the row count and the title. True.
    bool FillListView(CReportListView& view) const;
    // Sorts the rows stably by `column`: cells read as numbers first, by value (a cell the producer
    // marked numeric whose text reads as a number; "2e3" reads as 2), then the others by their bytes.
    // Rows that compare equal keep their order; a missing cell is empty text.
    void SortByColumn(size_t column);

  private:
    std::string m_title;
    std::vector<ReportColumn> m_columns;
    std::vector<CListColumn> m_listColumns;  // the same columns as the list takes them
    std::vector<ReportCell> m_cells;         // every row's cells, in the order the rows were added
    std::vector<ReportRow> m_rows;           // in the order they were added
    std::vector<uint32_t> m_order;           // the rows as shown: m_rows indexes
};
