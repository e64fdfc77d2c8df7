// Tests of the report of a query run: a row for every record found, the cells of each column kind,
// numeric cells of the numeric field kinds, empty cells where a record has no graphics, and the progress
// after every hundred records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_testing/TempFolder.h"
#include "query/CQueryReport.h"
#include "support/QuerySampleSet.h"

namespace {

using namespace sample_values;

VN_Field Column(std::uint32_t field, const char* heading) {
    VN_Field column(static_cast<std::uint32_t>(VN_FieldKind::String));
    column.SetIndex(field);
    (void)column.SetText(heading);
    return column;
}

TEST(QueryReportTest, EveryRecordFoundGetsARowOfItsColumns) {
    tolvan_testing::TempFolder folder;
    QuerySampleSet set(folder);
    const QuerySampleSet::Symbol& symbol = set.Symbols().at(0);
    set.AddPole({Text("Wood"), Long(9), Double(1.5), NgfValue::Strings({"a"}), NgfValue::Longs({1}),
                 NgfValue::Points({1, 2}), Flag(true), Short(7), Float(2.5f)},
                &symbol);
    set.AddPole({Text("\xC9ternit"), Long(12)});  // no graphics
    set.Open();
    const std::vector<VN_Field> columns = {
        Column(CQueryReport::kNgrColumn, "Ngr#"),  Column(CQueryReport::kCentreColumn, "Position"),
        Column(QuerySampleSet::kPoleType, "Type"), Column(QuerySampleSet::kHeight, "Height"),
        Column(QuerySampleSet::kDepth, "Depth"),   Column(QuerySampleSet::kYear, "Year"),
        Column(QuerySampleSet::kLoad, "Load"),     Column(QuerySampleSet::kTreated, "Treated"),
        Column(QuerySampleSet::kOdd, "Odd")};
    const CQueryReport report(set.Doc(), set.Format(), false);
    const auto table = report.Build("Poles", columns, {set.Ngr(0), set.Ngr(1)}, nullptr);
    EXPECT_EQ(table->GetTitle(), "Poles");
    ASSERT_EQ(table->GetColumnCount(), columns.size());
    EXPECT_EQ(table->GetColumns()[1].text, "Position");
    ASSERT_EQ(table->GetRowCount(), 2u);

    struct Cell {
        size_t column;
        std::string text;
        bool numeric;
    };
    const Cell first[] = {{0, std::to_string(set.Ngr(0)), true},
                          {1, "(" + std::to_string(symbol.x) + ", " + std::to_string(symbol.y) + ")", false},
                          {2, "Wood", false},
                          {3, "9", true},
                          {5, "7", true},
                          {7, "Y", false}};
    for (const Cell& c : first) {
        SCOPED_TRACE(c.column);
        const ReportCell* cell = table->GetCell(0, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text, c.text);
        EXPECT_EQ(cell->numeric, c.numeric);
    }
    // Numbers that are not all digits are numeric by their kind.
    EXPECT_TRUE(table->GetCell(0, 4)->numeric);
    EXPECT_TRUE(table->GetCell(0, 6)->numeric);
    // The record without graphics keeps its row with an empty position; texts are shown in ANSI.
    EXPECT_EQ(table->GetRowId(1), set.Ngr(1));
    EXPECT_EQ(table->CellText(1, 1), "");
    EXPECT_EQ(table->CellText(1, 2), "\xC9ternit");
    EXPECT_EQ(table->CellText(1, 3), "12");
}

TEST(QueryReportTest, ProgressIsToldAfterEveryHundredRecords) {
    tolvan_testing::TempFolder folder;
    QuerySampleSet set(folder);
    std::vector<std::uint32_t> records;
    for (std::int32_t i = 0; i < 250; ++i)
        set.AddPole({Text("Wood"), Long(i)});
    set.Open();
    for (std::size_t i = 0; i < 250; ++i)
        records.push_back(set.Ngr(i));
    std::vector<std::int32_t> percents;
    const CQueryReport report(set.Doc(), set.Format(), true);
    const auto table = report.Build("Poles", {Column(QuerySampleSet::kHeight, "Height")}, records,
                                    [&](std::int32_t percent) { percents.push_back(percent); });
    EXPECT_EQ(percents, (std::vector<std::int32_t>{40, 80}));
    EXPECT_EQ(table->GetRowCount(), 250u);
}

}  // namespace
