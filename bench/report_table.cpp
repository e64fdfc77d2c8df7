// The report table of a query run as the report view uses it, on 10^5 rows of five columns: the record
// number, a double, a street name, a mixed column (numbers and texts) and an "_X - Y_" extent.
//  - BM_Build: the table from the cells (AddColumn, AddRow), the query run's part.
//  - BM_Sort/<column>: SortByColumn on the double and on the street name, timed in turn with its floor,
//    std::stable_sort of the same keys extracted beforehand (ratio x_floor = floor / ours; the aim is
//    ours <= 1.5 x the floor, x_floor >= 0.67). Both must give the same row order.
//  - BM_Export: the text export with fixed metrics (the columns sized to their widest cells, then the
//    fixed-width text) against the plain concatenation of the same cell texts (aim: ours <= 3 x the
//    floor). Each line of the export, its padding removed, must equal the row's concatenation.
//  - BM_ViewFillSortCopy: the report view offscreen with the real font: WM_SET_REPORT (sort on column 0,
//    fill), a heading click on the double column, Select All and Copy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchInterleave.h"
#include "kernel/NumberText.h"
#include "query/CReportTable.h"
#include "query/CReportView.h"
#include "shell/FrameIds.h"
#include "shell/ListSort.h"
#include "shell/ListText.h"
#include "shell/ShellMessages.h"
#include "ui/CCmdTarget.h"

namespace {

constexpr size_t kRows = 100000;
constexpr size_t kColumns = 5;

struct Input {
    std::vector<ReportColumn> columns;
    std::vector<std::vector<ReportCell>> rows;
    std::vector<uint32_t> ids;
};

// Deterministic rows in the order a query finds them, the record numbers shuffled.
const Input& TheInput() {
    static const Input input = [] {
        static const char* const streets[] = {
            "Oak Street",  "Elm Road",    "Main Street",   "Mill Lane",  "Station Road",  "Church Street",
            "High Street", "Park Avenue", "Bridge Street", "King's Way", "\xC9glise Rue", "Quay"};
        Input made;
        made.columns = {
            {"Record #", true}, {"Height", true}, {"Street", false}, {"Mixed", false}, {"_X - Y_", false}};
        std::mt19937 random(6141);
        std::vector<uint32_t> numbers(kRows);
        std::iota(numbers.begin(), numbers.end(), 1U);
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::uniform_real_distribution<double> height(0.0, 60.0);
        std::uniform_real_distribution<double> coordinate(100000.0, 900000.0);
        std::uniform_int_distribution<int> pick(0, 99);
        for (const uint32_t number : numbers) {
            const std::string record = std::to_string(number);
            const int roll = pick(random);
            const bool mixedNumber = roll < 50;
            std::string mixed =
                mixedNumber ? std::to_string(roll * 37) : (roll < 75 ? "N/A" : std::to_string(roll) + "a");
            made.rows.push_back({{record, true},
                                 {kernel::FormatFixed(height(random), 2), true},
                                 {std::string(streets[pick(random) % std::size(streets)]) + " " +
                                      std::to_string(pick(random)),
                                  false},
                                 {mixed, mixedNumber},
                                 {kernel::FormatFixed(coordinate(random), 2) + " - " +
                                      kernel::FormatFixed(coordinate(random), 2),
                                  false}});
            made.ids.push_back(number);
        }
        return made;
    }();
    return input;
}

CReportTable BuildTable() {
    const Input& input = TheInput();
    CReportTable table;
    table.SetTitle("Poles");
    for (const ReportColumn& column : input.columns)
        table.AddColumn(column, -1);
    for (size_t row = 0; row < input.rows.size(); ++row)
        table.AddRow(input.rows[row], input.ids[row]);
    return table;
}

const CReportTable& TheTable() {
    static const CReportTable table = BuildTable();
    return table;
}

// The floor's keys: the same reading of each cell as the table's sort, done before timing.
struct Key {
    double value;
    std::string_view bytes;
    uint32_t row;
    bool text;
};

std::vector<Key> ExtractKeys(const CReportTable& table, size_t column) {
    std::vector<Key> keys;
    keys.reserve(table.GetRowCount());
    for (size_t row = 0; row < table.GetRowCount(); ++row) {
        const ReportCell& cell = *table.GetCell(row, column);
        const std::optional<double> number = cell.numeric ? ReadCutNumber(cell.text) : std::nullopt;
        keys.push_back({number.value_or(0.0), cell.text, static_cast<uint32_t>(row), !number});
    }
    return keys;
}

void FloorSort(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.text != b.text) return b.text;
        return a.text ? a.bytes < b.bytes : a.value < b.value;
    });
}

void BM_Build(benchmark::State& state) {
    TheInput();
    for (auto _ : state) {
        CReportTable table = BuildTable();
        benchmark::DoNotOptimize(table.GetRowCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    const size_t column = static_cast<size_t>(state.range(0));
    const CReportTable& unsorted = TheTable();
    const std::vector<Key> extracted = ExtractKeys(unsorted, column);
    {
        CReportTable table = unsorted;
        table.SortByColumn(column);
        std::vector<Key> keys = extracted;
        FloorSort(keys);
        for (size_t row = 0; row < keys.size(); ++row)
            tolvan_bench::Require(table.GetRowId(row) == unsorted.GetRowId(keys[row].row),
                                  "the table's sort and the floor give the same order");
    }
    tolvan_bench::EngineTimes times({"ours", "floor"});
    for (auto _ : state) {
        state.PauseTiming();
        CReportTable table = unsorted;
        std::vector<Key> keys = extracted;
        state.ResumeTiming();
        times.Time(0, [&] { table.SortByColumn(column); });
        times.Time(1, [&] { FloorSort(keys); });
        benchmark::DoNotOptimize(table.GetRowId(0));
        benchmark::DoNotOptimize(keys.front().row);
    }
    times.Report(state, column == 1 ? "double column" : "text column");
}
BENCHMARK(BM_Sort)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The table as the export reads it, as the report view's model does.
class TableSource final : public CListTextSource {
  public:
    explicit TableSource(const CReportTable& table) : m_table(table) {}
    size_t GetColumnCount() const override { return m_table.GetColumnCount(); }
    std::string_view GetColumnTitle(size_t column) const override {
        return m_table.GetColumns()[column].text;
    }
    size_t GetRowCount() const override { return m_table.GetRowCount(); }
    std::string_view GetCellText(size_t row, size_t column) const override {
        return m_table.CellText(row, column);
    }

  private:
    const CReportTable& m_table;
};

std::string Export(const CListTextSource& source, const CListTextMetrics& metrics,
                   const std::vector<size_t>& rows) {
    const std::vector<int> widths = AutoSizeColumns(source, metrics);
    std::vector<size_t> order(source.GetColumnCount());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<int> characters;
    for (const int width : widths)
        characters.push_back(metrics.CharacterWidth(width));
    return BuildListText(source, order, characters, rows);
}

std::string Concatenate(const CReportTable& table) {
    std::string text;
    for (size_t row = 0; row < table.GetRowCount(); ++row)
        for (size_t column = 0; column < kColumns; ++column)
            text += table.CellText(row, column);
    return text;
}

// Every row's line, the padding of its cells removed, is the row's cells one after the other.
void CheckExport(const CReportTable& table, const std::string& text, const CListTextMetrics& metrics) {
    const TableSource source(table);
    std::vector<int> characters;
    for (const int width : AutoSizeColumns(source, metrics))
        characters.push_back(metrics.CharacterWidth(width));
    size_t at = text.find("\r\n\r\n") + 4;
    for (size_t row = 0; row < table.GetRowCount(); ++row) {
        std::string expected;
        std::string unpadded;
        for (size_t column = 0; column < kColumns; ++column) {
            expected += table.CellText(row, column);
            std::string field = text.substr(at, static_cast<size_t>(characters[column]));
            field.erase(field.find_last_not_of(' ') + 1);
            unpadded += field;
            at += static_cast<size_t>(characters[column]);
        }
        tolvan_bench::Require(unpadded == expected && text.compare(at, 2, "\r\n") == 0,
                              "the export holds every cell of its row");
        at += 2;
    }
    tolvan_bench::Require(at == text.size(), "the export ends with its last row");
}

void BM_Export(benchmark::State& state) {
    const CReportTable& table = TheTable();
    const TableSource source(table);
    const CListTextMetrics metrics = CListTextMetrics::Fixed(7, 6);
    std::vector<size_t> rows(table.GetRowCount());
    std::iota(rows.begin(), rows.end(), size_t{0});
    CheckExport(table, Export(source, metrics, rows), metrics);
    tolvan_bench::EngineTimes times({"ours", "floor"});
    size_t bytes = 0;
    for (auto _ : state) {
        times.Time(0, [&] { bytes = Export(source, metrics, rows).size(); });
        times.Time(1, [&] { benchmark::DoNotOptimize(Concatenate(table).size()); });
    }
    state.counters["export_MB"] = static_cast<double>(bytes) / 1e6;
    times.Report(state, "text export");
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_ViewFillSortCopy(benchmark::State& state) {
    CReportView view;  // under the QApplication of the Qt benchmarks' main (QtBench.h)
    view.resize(800, 400);
    view.show();
    double fill = 0.0, sort = 0.0, copy = 0.0;
    for (auto _ : state) {
        auto table = std::make_unique<CReportTable>(TheTable());
        const double t0 = tolvan_bench::ThreadSeconds();
        ui::SendMessage(&view, WM_SET_REPORT, reinterpret_cast<uintptr_t>(table.release()), 0);
        const double t1 = tolvan_bench::ThreadSeconds();
        view.GetListModel().SortByColumn(1);
        const double t2 = tolvan_bench::ThreadSeconds();
        view.selectAll();
        ui::SendCommand(view, ID_EDIT_COPY);
        const double t3 = tolvan_bench::ThreadSeconds();
        fill += t1 - t0;
        sort += t2 - t1;
        copy += t3 - t2;
    }
    tolvan_bench::Require(QApplication::clipboard()->text().count('\n') == static_cast<qsizetype>(kRows + 2),
                          "Copy put every row on the clipboard");
    const double n = static_cast<double>(state.iterations());
    state.counters["fill_sort0_ms"] = 1e3 * fill / n;
    state.counters["sort_ms"] = 1e3 * sort / n;
    state.counters["selectall_copy_ms"] = 1e3 * copy / n;
}
BENCHMARK(BM_ViewFillSortCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
