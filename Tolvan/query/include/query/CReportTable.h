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

struct ReportRow {
    uint32_t recordId = 0;  // the Ngr# of the reported record; 0 is never a record
    std::vector<ReportCell> cells;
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

// A value type: copies are deep.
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

    size_t GetRowCount() const { return m_rows.size(); }
    size_t GetColumnCount() const { return m_columns.size(); }
    const std::vector<ReportColumn>& GetColumns() const { return m_columns; }
    const std::vector<ReportRow>& GetRows() const { return m_rows; }
    // The row's record id; 0 for a row past the end.
    uint32_t GetRowId(size_t row) const;
    // Copies at most bufferSize - 1 characters of the cell into `buffer` and terminates them there;
    // returns how many were copied. A row past the end copies nothing and returns the row count; a
    // column past the row's cells copies nothing and returns the row's cell count.
    size_t GetCellText(size_t row, size_t column, size_t bufferSize, char* buffer) const;
    // The cell's text; empty for a missing cell. Valid until the table changes.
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
    std::vector<ReportRow> m_rows;
};
