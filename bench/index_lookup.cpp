// B-tree index file against SQLite on the same 1 000 000 long keys: bulk insert, exact-match lookups and
// one-sided range lookups (about 1000 keys each). Both engines answer the same queries first and must
// agree, or the run fails, so a fast wrong answer cannot pass. Each iteration runs both engines in turn
// on the same work (the insert of all keys into a new file; a block of lookups), so a loaded machine
// slows both alike; the counters give each one's time and SQLite's time over ours.
//
// SQLite is set up as its users would build this index: one WITHOUT ROWID table whose primary key is
// (key, position), so that the index is one B-tree as ours is; prepared statements; the keys inserted in
// one transaction; no journal and no sync (a bulk load); a memory map as large as the file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchInterleave.h"
#include "VN_Doc/VN_IndexFile.h"
#include "kernel_testing/TempFolder.h"

namespace {

constexpr uint32_t kKeys = 1000000;
constexpr uint32_t kOpenRW = CZEB_MappedFile::kCreate | CZEB_MappedFile::kOpenAlways |
                             CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite;
constexpr uint32_t kGrowth = 8u << 20;
constexpr int32_t kFieldOffset = 4;

struct Data {
    std::vector<int32_t> keys;  // insertion order, with duplicates
    std::vector<uint32_t> pointers;
    std::vector<int32_t> sortedDesc;  // all keys, largest first
};

const Data& TheData() {
    static const Data data = [] {
        Data d;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int32_t> key(-400000000, 400000000);
        for (uint32_t i = 0; i < kKeys; ++i) {
            d.keys.push_back(i % 10 == 0 && i > 0 ? d.keys[rng() % i] : key(rng));
            d.pointers.push_back(25 + 64 * i);
        }
        d.sortedDesc = d.keys;
        std::sort(d.sortedDesc.begin(), d.sortedDesc.end(), std::greater<>());
        return d;
    }();
    return data;
}

std::string ScratchPath(const char* name) {
    return tolvan_testing::ProcessTempFolder("tolvan-bench-index").Path(name);
}

VN_ValueList KeyList(int32_t v) {
    VN_LongValue value(v);
    value.SetFieldOffset(kFieldOffset);
    VN_ValueList list;
    list.Add(value);
    return list;
}

// ---- the index file ----

class TolvanIndex {
  public:
    explicit TolvanIndex(const std::string& path) : m_path(path) {
        std::remove(path.c_str());
        if (m_file.Open(path.c_str(), kOpenRW, kGrowth) != vn_ret::Success) std::abort();
        if (m_file.CreateIndex(2, KeyList(0)) != vn_ret::Success) std::abort();
        if (m_file.FindIndex(2, KeyList(0), &m_root) != vn_ret::Success) std::abort();
    }
    ~TolvanIndex() {
        m_file.Close();
        std::remove(m_path.c_str());
    }

    void InsertAll(const Data& d) {
        VN_ValueList key = KeyList(0);
        auto* value = static_cast<VN_LongValue*>(key.GetAt(0));
        for (uint32_t i = 0; i < d.keys.size(); ++i) {
            value->SetValue(d.keys[i]);
            if (m_file.InsertKey(m_root, d.pointers[i], key) != vn_ret::Success) std::abort();
        }
    }

    // The record pointers of the keys op v (1 equal, 5 greater or equal), in index order.
    const std::vector<uint32_t>& Find(uint32_t op, int32_t v) {
        if (m_criterion.Values().GetCount() == 0) m_criterion.SetValues(KeyList(0));
        auto* value = static_cast<VN_LongValue*>(m_criterion.Values().GetAt(0));
        value->SetValue(v);
        value->SetOperator(op);
        m_criterion.ClearResults();
        if (m_file.Search(m_root, m_criterion) != vn_ret::Success) std::abort();
        return m_criterion.GetResults();
    }

  private:
    const std::string m_path;
    VN_IndexFile m_file;
    uint32_t m_root = 0;
    VN_IndexCriterion m_criterion;
};

// ---- SQLite ----

class SqliteIndex {
  public:
    explicit SqliteIndex(const std::string& path) : m_path(path) {
        std::remove(path.c_str());
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) std::abort();
        Exec(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA mmap_size=1073741824;"
            "PRAGMA cache_size=-262144;"
            "CREATE TABLE t(k INTEGER NOT NULL, p INTEGER NOT NULL, PRIMARY KEY(k, p)) WITHOUT ROWID;");
        Prepare("INSERT INTO t(k, p) VALUES(?, ?)", &m_insert);
        Prepare("SELECT p FROM t WHERE k = ?", &m_equal);
        Prepare("SELECT p FROM t WHERE k >= ?", &m_atLeast);
    }
    ~SqliteIndex() {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_equal);
        sqlite3_finalize(m_atLeast);
        sqlite3_close(m_db);
        std::remove(m_path.c_str());
    }

    void InsertAll(const Data& d) {
        Exec("BEGIN");
        for (uint32_t i = 0; i < d.keys.size(); ++i) {
            sqlite3_bind_int(m_insert, 1, d.keys[i]);
            sqlite3_bind_int64(m_insert, 2, d.pointers[i]);
            if (sqlite3_step(m_insert) != SQLITE_DONE) std::abort();
            sqlite3_reset(m_insert);
        }
        Exec("COMMIT");
    }

    const std::vector<uint32_t>& Find(uint32_t op, int32_t v) {
        sqlite3_stmt* s = op == VN_OpEqual ? m_equal : m_atLeast;
        m_results.clear();
        sqlite3_bind_int(s, 1, v);
        while (sqlite3_step(s) == SQLITE_ROW)
            m_results.push_back(static_cast<uint32_t>(sqlite3_column_int64(s, 0)));
        sqlite3_reset(s);
        return m_results;
    }

  private:
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    void Prepare(const char* sql, sqlite3_stmt** s) {
        if (sqlite3_prepare_v2(m_db, sql, -1, s, nullptr) != SQLITE_OK) std::abort();
    }

    const std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_equal = nullptr;
    sqlite3_stmt* m_atLeast = nullptr;
    std::vector<uint32_t> m_results;
};

// Both engines, filled once for the lookup benchmarks, and checked to agree.
struct Filled {
    TolvanIndex tolvan{ScratchPath("lookup.idx")};
    SqliteIndex sqlite{ScratchPath("lookup.sqlite")};
    Filled() {
        tolvan.InsertAll(TheData());
        sqlite.InsertAll(TheData());
        std::mt19937 rng(11);
        for (int i = 0; i < 2000; ++i) {
            const auto& d = TheData();
            const uint32_t op = i % 2 ? VN_OpEqual : VN_OpGreaterOrEqual;
            const int32_t v = op == VN_OpEqual ? d.keys[rng() % kKeys] : d.sortedDesc[rng() % 2000];
            std::vector<uint32_t> a = tolvan.Find(op, v);
            std::vector<uint32_t> b = sqlite.Find(op, v);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            tolvan_bench::Require(a == b && !a.empty(), "the index file and SQLite find the same positions");
        }
    }
};

Filled& TheFilled() {
    static Filled filled;
    return filled;
}

// Fills a new index file and a new SQLite table with every key, in turn.
void BM_BulkInsert(benchmark::State& state) {
    const Data& d = TheData();
    tolvan_bench::EngineTimes times({"ours", "sqlite"});
    for (auto _ : state) {
        times.Time(0, [&] {
            TolvanIndex ours(ScratchPath("insert.idx"));
            ours.InsertAll(d);
        });
        times.Time(1, [&] {
            SqliteIndex sqlite(ScratchPath("insert.sqlite"));
            sqlite.InsertAll(d);
        });
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    times.Report(state, "Bulk insert of 1 000 000 keys");
}

// A block of lookups, the same keys for both engines: exact matches (argument 1) or ranges (5).
void BM_Lookups(benchmark::State& state) {
    Filled& f = TheFilled();
    const Data& d = TheData();
    const auto op = static_cast<uint32_t>(state.range(0));
    constexpr int kBlock = 200;
    std::mt19937 rng(op == VN_OpEqual ? 3 : 5);
    std::vector<int32_t> keys(kBlock);
    tolvan_bench::EngineTimes times({"ours", "sqlite"});
    size_t found = 0;
    for (auto _ : state) {
        for (int32_t& k : keys)
            k = op == VN_OpEqual ? d.keys[rng() % kKeys] : d.sortedDesc[rng() % 2000];
        size_t ours = 0, theirs = 0;
        times.Time(0, [&] {
            for (int32_t k : keys)
                ours += f.tolvan.Find(op, k).size();
        });
        times.Time(1, [&] {
            for (int32_t k : keys)
                theirs += f.sqlite.Find(op, k).size();
        });
        if (ours != theirs) state.SkipWithError("the engines found different numbers of positions");
        found += ours;
    }
    state.counters["keys_per_lookup"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() * kBlock);
    state.SetItemsProcessed(state.iterations() * kBlock);
    times.Report(state, op == VN_OpEqual ? "Exact-match lookups" : "Range lookups");
}

BENCHMARK(BM_BulkInsert)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_Lookups)->Arg(VN_OpEqual)->Arg(VN_OpGreaterOrEqual)->Unit(benchmark::kMillisecond);

}  // namespace
