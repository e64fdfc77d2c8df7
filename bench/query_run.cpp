// The search of a query run against SQLite on the same 100 000 and 1 000 000 pole records: a text
// equality among about 100 distinct values (about 1 % of the records) and a one-sided long range (about
// 10 %), each giving the sorted Ngr# list. Ours runs with its field index present, and as a first run
// that builds the index; SQLite answers the same SELECT ... ORDER BY ngr with the index its users would
// make, by a full scan, and by CREATE INDEX then SELECT. The prompt's live list (every distinct text
// value) is set against SELECT DISTINCT. Every engine's answer must agree before anything is timed, and
// each iteration runs every engine in turn, so a noisy machine moves them alike; counters give each
// engine's time per run and the ratios. The report of a run (its table of the Ngr#, MATERIAL and HEIGHT of
// every record found by the long range) is set against SQLite reading the same columns of the same rows
// into the same table; the two tables' cells must agree.
//
// SQLite is configured as its users would: one table keyed by ngr (the rowid), text compared without
// regard to case as ours is (COLLATE NOCASE, on the index too), an index per queried column with ANALYZE
// run over them, prepared statements, the records loaded in one transaction outside the timing, no
// journal, a memory map as large as the file. For the range its planner prefers the rowid-order scan to
// the index and a sort; forcing the index (INDEXED BY) takes as long.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "AttributeWriter.h"
#include "GrfSampleWriter.h"
#include "IndexWriter.h"
#include "NgfWriter.h"
#include "SampleFiles.h"
#include "SchemaWriter.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryInputModel.h"
#include "query/CQueryReport.h"
#include "query/CQuerySearch.h"

namespace {

constexpr std::uint16_t kPole = 10;
constexpr std::uint32_t kFormatId = 4713;
constexpr std::int32_t kMaterial = 1;
constexpr std::int32_t kHeight = 2;

using List = std::vector<std::uint32_t>;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "query_run: %s\n", what.c_str());
    std::exit(1);
}

std::string MaterialName(std::uint32_t n) {
    char text[8];
    std::snprintf(text, sizeof text, "M%03u", n);
    return text;
}

// The two queries, in the query language and as SQLite's WHERE.
struct Query {
    const char* name;
    const char* expression;
    const char* where;
    const char* parameter;  // bound as text or integer
    bool text;
    std::int32_t field;
};
const Query kQueries[] = {
    {"text equality", "[MATERIAL] = M042", "material = ?1", "M042", true, kMaterial},
    {"long range", "[HEIGHT] >= 900", "height >= ?1", "900", false, kHeight},
};

// The poles: MATERIAL one of 100 texts, HEIGHT 0 to 999, both drawn at random (fixed seed).
struct Poles {
    std::vector<std::string> material;
    std::vector<std::int32_t> height;
    explicit Poles(std::uint32_t count) {
        std::mt19937 rng(12);
        for (std::uint32_t i = 0; i < count; ++i) {
            material.push_back(MaterialName(rng() % 100));
            height.push_back(static_cast<std::int32_t>(rng() % 1000));
        }
    }
};

// Our side: a drawing set whose records file holds the poles, opened as the application opens it.
class Ours {
  public:
    Ours(const std::string& folder, const Poles& poles) {
        const std::string base = folder + "/plan";
        tolvan_sample::Schema schema;
        schema.formatId = kFormatId;
        schema.tables.push_back({kPole, "POLE", {{"MATERIAL", 1, 12, ""}, {"HEIGHT", 2, 4, ""}}, {}});
        if (tolvan_sample::WriteSchema(folder + "/schema", schema) != vn_ret::Success ||
            m_format.Load((folder + "/schema.fmt").c_str()) != vn_ret::Success)
            Fail("schema");
        if (tolvan_sample::WriteSampleGraphics(base + ".grf", 50, 3) != vn_ret::Success ||
            tolvan_sample::WriteSampleAttributes(base + ".atb", CBox(0, 0, 100000, 100000)) !=
                vn_ret::Success)
            Fail("graphics");
        tolvan_sample::NgfEncoder encoder(m_format, kFormatId);
        for (std::size_t i = 0; i < poles.height.size(); ++i) {
            tolvan_sample::NgfRecordInput pole;
            pole.type = kPole;
            pole.values = {tolvan_sample::NgfValue::String(poles.material[i]),
                           tolvan_sample::NgfValue::Long(poles.height[i])};
            encoder.Add(std::move(pole));
        }
        std::vector<std::uint8_t> bytes;
        if (encoder.Encode(bytes) != vn_ret::Success || !tolvan_sample::WriteWholeFile(base + ".ngf", bytes))
            Fail("records");
        m_ngr = encoder.Layout();
        // The field indexes are built into the document's working copy of this index.
        if (tolvan_sample::WriteSampleIndex(base + ".grf", base + ".idx") != vn_ret::Success) Fail("index");
        std::filesystem::remove(base + ".qud");
        if (m_doc.OpenFileSet((base + ".grf").c_str(), VN_Document::kOpenDrawing) != vn_ret::Success)
            Fail("open");
        m_doc.SetDbFormat(&m_format);
    }

    // The query's records, as the run evaluates them (the index built on the first call).
    const List& Run(const Query& query) {
        CQuerySearch& search = SearchOf(query);
        m_found.clear();
        if (!search.Search(false, m_found)) Fail("our search failed");
        return m_found;
    }
    // Drops every field index built, so the next run builds its index again.
    void ForgetIndexes() {
        if (m_doc.BeginIndexEdit() != vn_ret::Success) Fail("reset of the index working copy");
    }
    // The prompt's list with an empty edit: every distinct MATERIAL, each row's text read.
    std::set<std::string> Distinct() {
        CQueryInputModel model(m_doc, m_format, kPole, kMaterial, VN_OpEqual);
        CZEB_String text;
        model.UpdateMatches(text);
        std::set<std::string> values;
        for (std::uint32_t row = 0; row < model.GetCount(); ++row)
            values.insert(model.GetRowText(row).GetString());
        return values;
    }
    std::uint32_t NgrOf(std::size_t record) const { return m_ngr[record]; }
    // The run's report of the records (ascending): Ngr#, MATERIAL and HEIGHT.
    std::unique_ptr<CReportTable> Report(const List& records) {
        const CQueryReport report(m_doc, m_format, false);
        return report.Build("poles", ReportColumns(), records, nullptr);
    }
    static const std::vector<VN_Field>& ReportColumns() {
        static const std::vector<VN_Field> columns = [] {
            std::vector<VN_Field> all;
            for (const auto& [field, name] :
                 {std::pair<std::uint32_t, const char*>{CQueryReport::kNgrColumn, "Ngr#"},
                  {kMaterial, "Material"},
                  {kHeight, "Height"}}) {
                VN_Field column(static_cast<std::uint32_t>(VN_FieldKind::String));
                column.SetIndex(field);
                (void)column.SetText(name);
                all.push_back(column);
            }
            return all;
        }();
        return columns;
    }

  private:
    CQuerySearch& SearchOf(const Query& query) {
        auto& search = m_searches[query.expression];
        if (!search) {
            search = std::make_unique<CQuerySearch>(m_doc, m_format);
            search->SetRecordType(kPole);
            if (search->SetExpression(query.expression) != kExprSuccess) Fail("expression");
        }
        return *search;
    }

    VN_DbFormat m_format;
    VN_Document m_doc;
    std::vector<std::uint32_t> m_ngr;
    std::map<std::string, std::unique_ptr<CQuerySearch>> m_searches;
    List m_found;
};

// SQLite's side: the same poles, rowid = our Ngr#.
class Sqlite {
  public:
    Sqlite(const std::string& path, const Poles& poles, const Ours& ours) : m_path(path) {
        std::remove(path.c_str());
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) Fail("sqlite open");
        Exec(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA mmap_size=1073741824;"
            "PRAGMA cache_size=-262144;"
            "CREATE TABLE poles(ngr INTEGER PRIMARY KEY, material TEXT COLLATE NOCASE, height INTEGER)");
        sqlite3_stmt* insert = Prepare("INSERT INTO poles(ngr, material, height) VALUES(?1, ?2, ?3)");
        Exec("BEGIN");
        for (std::size_t i = 0; i < poles.height.size(); ++i) {
            sqlite3_bind_int64(insert, 1, ours.NgrOf(i));
            sqlite3_bind_text(insert, 2, poles.material[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, poles.height[i]);
            if (sqlite3_step(insert) != SQLITE_DONE) Fail("sqlite insert");
            sqlite3_reset(insert);
        }
        Exec("COMMIT");
        sqlite3_finalize(insert);
        CreateIndexes();
        for (const Query& q : kQueries) {
            const std::string select =
                std::string("SELECT ngr FROM poles") + " WHERE " + q.where + " ORDER BY ngr";
            const std::string scan =
                std::string("SELECT ngr FROM poles NOT INDEXED") + " WHERE " + q.where + " ORDER BY ngr";
            m_select[q.name] = Prepare(select.c_str());
            m_scan[q.name] = Prepare(scan.c_str());
        }
        m_distinct = Prepare("SELECT DISTINCT material FROM poles");
        m_rows = Prepare("SELECT ngr, material, height FROM poles WHERE height >= ?1 ORDER BY ngr");
    }
    ~Sqlite() {
        for (auto* statements : {&m_select, &m_scan})
            for (auto& [name, statement] : *statements)
                sqlite3_finalize(statement);
        sqlite3_finalize(m_distinct);
        sqlite3_finalize(m_rows);
        sqlite3_close(m_db);
        std::remove(m_path.c_str());
    }

    const List& Select(const Query& query) { return Run(m_select.at(query.name), query); }
    const List& Scan(const Query& query) { return Run(m_scan.at(query.name), query); }
    void DropIndexes() { Exec("DROP INDEX IF EXISTS poles_material; DROP INDEX IF EXISTS poles_height"); }
    // The one index the query needs, then the query.
    const List& CreateIndexAndSelect(const Query& query) {
        Exec(query.field == kMaterial ? "CREATE INDEX poles_material ON poles(material)"
                                      : "CREATE INDEX poles_height ON poles(height)");
        return Select(query);
    }
    void CreateIndexes() {
        DropIndexes();
        Exec(
            "CREATE INDEX poles_material ON poles(material); CREATE INDEX poles_height ON poles(height);"
            "ANALYZE");
    }
    std::set<std::string> Distinct() {
        std::set<std::string> values;
        while (sqlite3_step(m_distinct) == SQLITE_ROW)
            values.insert(reinterpret_cast<const char*>(sqlite3_column_text(m_distinct, 0)));
        sqlite3_reset(m_distinct);
        return values;
    }

    // The long range's rows as the same table: the Ngr#, MATERIAL and HEIGHT of each, by ngr.
    std::unique_ptr<CReportTable> Report(std::int32_t minimumHeight) {
        auto table = std::make_unique<CReportTable>();
        table->SetTitle("poles");
        for (const char* name : {"Ngr#", "Material", "Height"})
            table->AddColumn({name, false}, -1);
        sqlite3_bind_int(m_rows, 1, minimumHeight);
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            const auto ngr = static_cast<std::uint32_t>(sqlite3_column_int64(m_rows, 0));
            table->AddRow({{reinterpret_cast<const char*>(sqlite3_column_text(m_rows, 0)), true},
                           {reinterpret_cast<const char*>(sqlite3_column_text(m_rows, 1)), false},
                           {reinterpret_cast<const char*>(sqlite3_column_text(m_rows, 2)), true}},
                          ngr);
        }
        sqlite3_reset(m_rows);
        return table;
    }

  private:
    const List& Run(sqlite3_stmt* statement, const Query& query) {
        if (query.text)
            sqlite3_bind_text(statement, 1, query.parameter, -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(statement, 1, std::atoi(query.parameter));
        m_found.clear();
        while (sqlite3_step(statement) == SQLITE_ROW)
            m_found.push_back(static_cast<std::uint32_t>(sqlite3_column_int64(statement, 0)));
        sqlite3_reset(statement);
        return m_found;
    }
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK)
            Fail(std::string("sqlite: ") + (message != nullptr ? message : sql));
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
        return statement;
    }

    const std::string m_path;
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_select;
    std::map<std::string, sqlite3_stmt*> m_scan;
    sqlite3_stmt* m_distinct = nullptr;
    sqlite3_stmt* m_rows = nullptr;
    List m_found;
};

// Whether the two reports hold the same rows and cells (record texts without their padding blanks).
bool SameReport(const CReportTable& a, const CReportTable& b) {
    if (a.GetRowCount() != b.GetRowCount() || a.GetColumnCount() != b.GetColumnCount()) return false;
    const auto trimmed = [](std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); };
    for (std::size_t row = 0; row < a.GetRowCount(); ++row) {
        if (a.GetRowId(row) != b.GetRowId(row)) return false;
        for (std::size_t column = 0; column < a.GetColumnCount(); ++column)
            if (trimmed(a.CellText(row, column)) != trimmed(b.CellText(row, column))) return false;
    }
    return true;
}

// Both engines over one record count, checked to agree on every query before any timing.
struct Engines {
    const tolvan_testing::TempFolder scratch{"tolvan-bench-query"};
    const std::string folder = scratch.Path();
    std::unique_ptr<Ours> ours;
    std::unique_ptr<Sqlite> sqlite;

    explicit Engines(std::uint32_t count) {
        const Poles poles(count);
        ours = std::make_unique<Ours>(folder, poles);
        sqlite = std::make_unique<Sqlite>(folder + "/poles.sqlite", poles, *ours);
        for (const Query& q : kQueries) {
            const List mine = ours->Run(q);
            if (mine.empty() || mine != sqlite->Select(q) || mine != sqlite->Scan(q))
                Fail(std::string("the engines disagree on ") + q.name);
            std::fprintf(stderr, "%u records, %s: %zu found by every engine\n", count, q.name, mine.size());
        }
        if (ours->Distinct() != sqlite->Distinct() || ours->Distinct().size() != 100)
            Fail("the distinct values disagree");
        const List& range = ours->Run(kQueries[1]);
        if (!SameReport(*ours->Report(range), *sqlite->Report(std::atoi(kQueries[1].parameter))))
            Fail("the reports disagree");
    }
    ~Engines() {
        ours.reset();
        sqlite.reset();
    }
};

Engines& EnginesOf(std::uint32_t count) {
    static std::map<std::uint32_t, std::unique_ptr<Engines>> all;
    auto& engines = all[count];
    if (!engines) engines = std::make_unique<Engines>(count);
    return *engines;
}

// Times one call in milliseconds; keeps the result alive.
template <typename F>
double Millis(F&& f) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(f());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Report(benchmark::State& state, const std::map<std::string, double>& total, const char* ours) {
    const double n = static_cast<double>(state.iterations());
    for (const auto& [name, ms] : total)
        state.counters[name + "_ms"] = ms / n;
    for (const auto& [name, ms] : total)
        if (name != ours) state.counters[name + "/" + ours] = ms / total.at(ours);
}

// Ours with the index present, SQLite indexed and by a full scan.
void BM_Search(benchmark::State& state) {
    Engines& e = EnginesOf(static_cast<std::uint32_t>(state.range(0)));
    const Query& query = kQueries[state.range(1)];
    e.sqlite->CreateIndexes();
    e.ours->Run(query);  // builds the index once
    std::map<std::string, double> total;
    for (auto _ : state) {
        const double ours = Millis([&] { return e.ours->Run(query).size(); });
        total["ours"] += ours;
        total["sqlite_indexed"] += Millis([&] { return e.sqlite->Select(query).size(); });
        total["sqlite_scan"] += Millis([&] { return e.sqlite->Scan(query).size(); });
        state.SetIterationTime(ours / 1000.0);
    }
    Report(state, total, "ours");
    state.SetLabel(query.name);
}

// A first run: ours builds the field index, SQLite creates its index, then both answer.
void BM_FirstRun(benchmark::State& state) {
    Engines& e = EnginesOf(static_cast<std::uint32_t>(state.range(0)));
    const Query& query = kQueries[state.range(1)];
    std::map<std::string, double> total;
    for (auto _ : state) {
        e.ours->ForgetIndexes();
        const double ours = Millis([&] { return e.ours->Run(query).size(); });
        total["ours_first"] += ours;
        e.sqlite->DropIndexes();
        total["sqlite_create_select"] += Millis([&] { return e.sqlite->CreateIndexAndSelect(query).size(); });
        state.SetIterationTime(ours / 1000.0);
    }
    Report(state, total, "ours_first");
    state.SetLabel(query.name);
}

// The prompt's list for an empty edit against SELECT DISTINCT, both with their indexes present.
void BM_PromptList(benchmark::State& state) {
    Engines& e = EnginesOf(static_cast<std::uint32_t>(state.range(0)));
    e.sqlite->CreateIndexes();
    e.ours->Run(kQueries[0]);
    std::map<std::string, double> total;
    for (auto _ : state) {
        const double ours = Millis([&] { return e.ours->Distinct().size(); });
        total["ours"] += ours;
        total["sqlite_distinct"] += Millis([&] { return e.sqlite->Distinct().size(); });
        state.SetIterationTime(ours / 1000.0);
    }
    Report(state, total, "ours");
}

// The report of the long range's records against SQLite reading the same rows into the same table.
void BM_Report(benchmark::State& state) {
    Engines& e = EnginesOf(static_cast<std::uint32_t>(state.range(0)));
    e.sqlite->CreateIndexes();
    const List records = e.ours->Run(kQueries[1]);
    const std::int32_t minimum = std::atoi(kQueries[1].parameter);
    std::map<std::string, double> total;
    for (auto _ : state) {
        const double ours = Millis([&] { return e.ours->Report(records)->GetRowCount(); });
        total["ours"] += ours;
        total["sqlite_rows"] += Millis([&] { return e.sqlite->Report(minimum)->GetRowCount(); });
        state.SetIterationTime(ours / 1000.0);
    }
    Report(state, total, "ours");
    state.counters["rows"] = static_cast<double>(records.size());
}

}  // namespace

BENCHMARK(BM_Search)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRun)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PromptList)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
