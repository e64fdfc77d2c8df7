// The report table: its columns and their column text, rows and their ids, bounded cell copies,
// deep copies, the list it fills, and the sort by a column with numbers read as numbers.
#include "query/CReportTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::vector<ReportCell> Cells(std::initializer_list<const char*> texts, bool numeric = false) {
    std::vector<ReportCell> cells;
    for (const char* text : texts)
        cells.push_back({text, numeric});
    return cells;
}

std::vector<std::string> ColumnTexts(const CReportTable& table, size_t column) {
    std::vector<std::string> texts;
    for (size_t row = 0; row < table.GetRowCount(); ++row)
        texts.emplace_back(table.CellText(row, column));
    return texts;
}

// Records what FillListView sets.
struct RecordingList : CReportListView {
    void DeleteAllItems() override { calls.push_back("delete"); }
    void SetColumns(std::vector<CListColumn> set) override {
        calls.push_back("columns");
        columns = std::move(set);
    }
    void SetItemCount(size_t count) override {
        calls.push_back("count");
        items = count;
    }
    void SetFrameTitle(const std::string& text) override {
        calls.push_back("title");
        title = text;
    }
    std::vector<std::string> calls;
    std::vector<CListColumn> columns;
    size_t items = 0;
    std::string title;
};

TEST(ReportTable, ColumnsAndTheirColumnText) {
    CReportTable table;
    EXPECT_EQ(table.GetColumnSpec(), "");  // which the list turns into one untitled column
    EXPECT_TRUE(table.AddColumn({"Street", false}, 80));
    EXPECT_TRUE(table.AddColumn({"Street", false}, -1));
    EXPECT_EQ(table.GetColumns()[0].text, "{80}Street");
    EXPECT_EQ(table.GetColumns()[1].text, "Street");
    EXPECT_EQ(table.GetColumnSpec(), "{80}Street,Street");
}

TEST(ReportTable, AHeadingWithACommaReachesTheListWhole) {
    CReportTable table;
    table.SetTitle("Report: Streets");
    table.AddColumn({"Length, m", true}, -1);
    table.AddColumn({"{x}", false}, 40);
    table.AddRow(Cells({"12", "a"}), 7);
    RecordingList list;
    EXPECT_TRUE(table.FillListView(list));
    EXPECT_EQ(list.calls, (std::vector<std::string>{"delete", "columns", "count", "title"}));
    EXPECT_EQ(list.columns, (std::vector<CListColumn>{{"Length, m", -1}, {"{x}", 40}}));
    EXPECT_EQ(list.items, 1u);
    EXPECT_EQ(list.title, "Report: Streets");
    EXPECT_EQ(table.GetColumnSpec(), "Length, m,{40}{x}");  // the text form stays as it always was
}

TEST(ReportTable, RowsIdsAndBoundedCopies) {
    CReportTable table;
    table.AddColumn({"Name"}, -1);
    table.AddColumn({"Note"}, -1);
    table.AddRow(Cells({"0123456789", "x"}), 41);
    table.AddRow(Cells({"short"}), 42);  // a row without its second cell
    EXPECT_EQ(table.GetRowCount(), 2u);
    EXPECT_EQ(table.GetRowId(1), 42u);
    EXPECT_EQ(table.GetRowId(table.GetRowCount()), 0u);

    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(table.GetCellText(0, 0, 5, buffer), 4u);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], '#');  // nothing beyond the buffer's size
    EXPECT_EQ(table.GetCellText(0, 0, sizeof buffer, buffer), 10u);
    EXPECT_STREQ(buffer, "0123456789");
    std::memcpy(buffer, "kept", 5);
    EXPECT_EQ(table.GetCellText(2, 0, sizeof buffer, buffer), 2u);  // past the rows: the row count
    EXPECT_EQ(table.GetCellText(1, 1, sizeof buffer, buffer), 1u);  // past the cells: the cell count
    EXPECT_EQ(table.GetCellText(0, 0, 0, buffer), 0u);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(table.CellText(1, 1), "");  // a missing cell reads as empty text
}

TEST(ReportTable, CopiesAreDeep) {
    CReportTable table;
    table.SetTitle("A");
    table.AddColumn({"Name"}, -1);
    table.AddRow(Cells({"one"}), 1);
    CReportTable copy = table;
    copy.SetTitle("B");
    copy.AddRow(Cells({"two"}), 2);
    copy.SortByColumn(0);
    EXPECT_EQ(table.GetTitle(), "A");
    EXPECT_EQ(table.GetRowCount(), 1u);
    table = copy;
    EXPECT_EQ(table.GetRowCount(), 2u);
    EXPECT_EQ(table.CellText(1, 0), "two");
}

TEST(ReportTable, NumbersSortByValueOnlyWhenMarked) {
    for (const bool numeric : {true, false}) {
        CReportTable table;
        table.AddColumn({"Height", numeric}, -1);
        for (const char* text : {"9", "10", "100"})
            table.AddRow(Cells({text}, numeric), 1);
        table.SortByColumn(0);
        EXPECT_EQ(ColumnTexts(table, 0), numeric ? (std::vector<std::string>{"9", "10", "100"})
                                                 : (std::vector<std::string>{"10", "100", "9"}));
    }
}

TEST(ReportTable, MixedCellsSortNumbersFirstThenTexts) {
    CReportTable table;
    table.AddColumn({"Mixed"}, -1);
    const std::pair<const char*, bool> cells[] = {{"9", true},   {"5a", false}, {"10", true}, {"", false},
                                                  {"2e3", true}, {"abc", true}, {"10", true}};
    for (size_t row = 0; row < std::size(cells); ++row)
        table.AddRow({{cells[row].first, cells[row].second}}, static_cast<uint32_t>(row + 1));
    table.AddRow({}, 99);  // no cell at all
    table.SortByColumn(0);
    // 2e3 reads as 2; "abc" is marked but holds no number; the two 10s keep their order.
    EXPECT_EQ(ColumnTexts(table, 0), (std::vector<std::string>{"2e3", "9", "10", "10", "", "", "5a", "abc"}));
    const auto ids = [&table] {
        std::vector<uint32_t> shown;
        for (size_t row = 0; row < table.GetRowCount(); ++row)
            shown.push_back(table.GetRowId(row));
        return shown;
    };
    EXPECT_EQ(ids(), (std::vector<uint32_t>{5, 1, 3, 7, 4, 99, 2, 6}));
    table.SortByColumn(
        5);  // a column no row has: every cell is empty text, and equal rows keep the order shown
    EXPECT_EQ(ids(), (std::vector<uint32_t>{5, 1, 3, 7, 4, 99, 2, 6}));
    EXPECT_EQ(table.CellText(0, 0), "2e3");
    EXPECT_EQ(table.GetCell(5, 0), nullptr);  // row 99 has no cell
}

// The reference order, independently: a cell is a number when it is marked and "%lf" reads its text cut
// before d, D, e or E; numbers first by value, then texts by bytes; an insertion sort keeps equals in order.
std::optional<double> ScanNumber(const ReportCell& cell) {
    if (!cell.numeric) return std::nullopt;
    const std::string cut = cell.text.substr(0, cell.text.find_first_of("dDeE"));
    double value = 0;
    if (std::sscanf(cut.c_str(), "%lf", &value) != 1) return std::nullopt;
    return value;
}

bool ReferenceLess(const ReportCell& a, const ReportCell& b) {
    const std::optional<double> x = ScanNumber(a);
    const std::optional<double> y = ScanNumber(b);
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();
    return std::string_view(a.text) < std::string_view(b.text);
}

TEST(ReportTable, ThousandRandomMixedCellsSortIntoTheReferenceOrder) {
    static const char* const pieces[] = {"1", "22", "3.5", "0", "-", " ", "e", "D", "a", "Z", "\xE9", "."};
    std::mt19937 random(6140);
    std::uniform_int_distribution<int> length(0, 3);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::bernoulli_distribution marked(0.6);
    struct Row {
        uint32_t id;
        std::vector<ReportCell> cells;
    };
    std::vector<Row> rows;
    CReportTable table;
    table.AddColumn({"Id"}, -1);
    table.AddColumn({"Mixed"}, -1);
    for (uint32_t id = 1; id <= 1000; ++id) {
        ReportCell cell{"", marked(random)};
        for (int n = length(random); n > 0; --n)
            cell.text += pieces[piece(random)];
        rows.push_back({id, {{std::to_string(id), true}, cell}});
        table.AddRow(rows.back().cells, id);
    }
    for (size_t i = 1; i < rows.size(); ++i)
        for (size_t j = i; j > 0 && ReferenceLess(rows[j].cells[1], rows[j - 1].cells[1]); --j)
            std::swap(rows[j], rows[j - 1]);

    table.SortByColumn(1);
    for (size_t row = 0; row < rows.size(); ++row)
        ASSERT_EQ(table.GetRowId(row), rows[row].id) << row << ": " << rows[row].cells[1].text;
    table.SortByColumn(0);  // the ids back in order, as numbers
    for (size_t row = 0; row < rows.size(); ++row)
        ASSERT_EQ(table.GetRowId(row), row + 1);
}

}  // namespace
