// Window queries over the quadtree of a generated 1 000 000-element drawing, against a bulk-loaded
// Boost.Geometry R-tree over the same element boxes. Windows cover 0.01 %, 1 % and 10 % of the drawing's
// extent. The quadtree is drained batch by batch as a render does (2048 entries a batch); the R-tree
// returns each element once. Before timing, every R-tree hit of a set of windows must be among the
// quadtree's (its buckets may hold more, never fewer). BM_Both times the two in turn on the same
// windows and reports the quadtree's time over the R-tree's as "ratio".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "GrfSampleWriter.h"
#include "QuadtreeWriter.h"
#include "SampleFiles.h"
#include "SampleRandom.h"
#include "VN_Doc/VN_QudIndex.h"
#include "kernel_testing/TempFolder.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, std::uint32_t>;
using RTree = bgi::rtree<Value, bgi::rstar<16>>;

constexpr std::uint64_t kElements = 1000000;
// Serves both as the size of the callers' buffers and as the limit passed to each QueryWindow
// call, so the two must stay equal: a buffer shorter than this would be written past its end.
constexpr std::uint32_t kBatch = 2048;
constexpr int kWindows = 64;

// Members are built in this order and destroyed in reverse: folder takes its path from scratch,
// and scratch outlives the index whose file lies in it.
struct Drawing {
    const tolvan_testing::TempFolder scratch{"tolvan-bench-qud"};
    const std::string folder = scratch.Path();
    std::vector<tolvan_sample::QudEntry> entries;
    CBox extent;
    tolvan_sample::QudWriterReport tree;
    VN_QudIndex index;
    std::unique_ptr<RTree> rtree;

    // Builds both structures from the one list of entries, so a difference in their answers comes
    // from the search and not from the input. Each step needs the file or list left by the one
    // before, and a failure ends the process, as no benchmark can run on half a drawing.
    Drawing() {
        const std::string grf = folder + "/plan.grf";
        const std::string qud = folder + "/plan.qud";
        if (tolvan_sample::WriteSampleGraphics(grf, kElements, 7) != vn_ret::Success ||
            tolvan_sample::CollectElementBoxes(grf, entries, &extent) != vn_ret::Success) {
            std::fprintf(stderr, "cannot generate the drawing\n");
            std::exit(1);
        }
        const std::vector<std::uint8_t> bytes = tolvan_sample::EncodeQuadtree(entries, extent, {}, &tree);
        if (!tolvan_sample::WriteWholeFile(qud, bytes) ||
            index.Open(qud.c_str(), CZEB_File_w32::kModeRead) != vn_ret::Success) {
            std::fprintf(stderr, "cannot open the quadtree\n");
            std::exit(1);
        }
        // Each box carries its element's number, the same key the quadtree hands back;
        // CheckAgreement matches the two answers by it.
        std::vector<Value> values;
        values.reserve(entries.size());
        for (const auto& e : entries)
            values.emplace_back(Box(Point(e.box.x1, e.box.y1), Point(e.box.x2, e.box.y2)), e.grNumber);
        rtree = std::make_unique<RTree>(values.begin(), values.end());  // packed bulk load
        std::uint32_t total = 0;
        if (index.CountAllBuckets(&total) != vn_ret::Success) {
            std::fprintf(stderr, "cannot count the quadtree's buckets\n");
            std::abort();
        }
        // The entries per element show how often an element is repeated across buckets: 2500000
        // entries for 1000000 elements would print 2.50.
        std::fprintf(
            stderr,
            "drawing: %zu elements, extent %d,%d - %d,%d; quadtree %u nodes, %u buckets, %.2f entries "
            "per element, %u bytes\n",
            entries.size(), extent.x1, extent.y1, extent.x2, extent.y2, tree.nodes, total,
            static_cast<double>(tree.bucketEntries) / static_cast<double>(entries.size()), tree.fileSize);
    }
    ~Drawing() { index.Close(); }
};

// Built on the first call and then shared by every benchmark. Each benchmark calls this before its
// timing loop, so the long construction never falls into a measurement.
Drawing& TheDrawing() {
    static Drawing drawing;
    return drawing;
}

// Windows of the given share of the extent's area, with the extent's proportions, placed at random.
std::vector<CBox> Windows(double share, std::uint64_t seed) {
    const Drawing& d = TheDrawing();
    // The share is one of area, so each side shrinks by its square root: a share of 0.01 gives a
    // window 0.1 as wide and 0.1 as high as the extent.
    const double w = (static_cast<double>(d.extent.x2) - d.extent.x1) * std::sqrt(share);
    const double h = (static_cast<double>(d.extent.y2) - d.extent.y1) * std::sqrt(share);
    tolvan_sample::SampleRandom random(seed);
    std::vector<CBox> out;
    for (int i = 0; i < kWindows; ++i) {
        // The corner is drawn from the extent less the window's own size, which keeps the whole
        // window inside. With x from 0 to 100000 and w = 10000, the corner falls below 90000 and
        // the right edge below 100000. The share must therefore stay under 1, or no room is left
        // to draw from.
        const auto x = static_cast<std::int32_t>(
            d.extent.x1 + random.Below(static_cast<std::uint32_t>(d.extent.x2 - d.extent.x1 - w)));
        const auto y = static_cast<std::int32_t>(
            d.extent.y1 + random.Below(static_cast<std::uint32_t>(d.extent.y2 - d.extent.y1 - h)));
        out.emplace_back(x, y, static_cast<std::int32_t>(x + w), static_cast<std::int32_t>(y + h));
    }
    return out;
}

// The quadtree's entries for a window, batch by batch; sink receives each batch.
template <typename Sink>
std::uint64_t QueryQuadtree(VN_QudIndex& index, const CBox& window, std::vector<std::uint32_t>& buffer,
                            Sink sink) {
    std::unique_ptr<VN_QudCursor> cursor(index.CreateCursor());
    // This and the cursor carry the state of the query from one call to the next, so both live
    // outside the loop, while count starts again at 0 for each batch.
    std::uint32_t done = 0;
    std::uint64_t total = 0;
    vn_ret rc;
    // The last batch arrives together with Success, so the sink runs before the code is tested. A
    // window without entries still gives the sink one call, with a count of 0.
    do {
        std::uint32_t count = 0;
        rc = index.QueryWindow(cursor.get(), window, buffer.data(), kBatch, count, done);
        sink(buffer.data(), count);
        total += count;
    } while (rc == vn_ret::MorePending);
    // A query that stops on an error would look like a fast one, so it ends the run instead of
    // entering the figures.
    if (rc != vn_ret::Success) std::abort();
    return total;
}

std::uint64_t QueryRTree(const RTree& tree, const CBox& w, std::vector<Value>& out) {
    // Clearing keeps the vector's capacity, so once it has grown to the largest answer, later
    // queries no longer pay for allocation.
    out.clear();
    tree.query(bgi::intersects(Box(Point(w.x1, w.y1), Point(w.x2, w.y2))), std::back_inserter(out));
    return out.size();
}

// Every element the R-tree finds must come from the quadtree too.
void CheckAgreement(double share) {
    // The benchmark library may call a benchmark function several times while it settles the
    // number of iterations; this list makes the check run once per share. Comparing doubles
    // exactly works here because ShareOf computes equal values from equal arguments.
    static std::vector<double> checked;
    if (std::find(checked.begin(), checked.end(), share) != checked.end()) return;
    checked.push_back(share);
    Drawing& d = TheDrawing();
    std::vector<std::uint32_t> buffer(kBatch);
    std::vector<Value> hits;
    for (const CBox& w : Windows(share, 99)) {
        std::vector<std::uint32_t> all;
        QueryQuadtree(d.index, w, buffer,
                      [&](const std::uint32_t* p, std::uint32_t n) { all.insert(all.end(), p, p + n); });
        // binary_search below needs sorted numbers, and the entries come in the tree's order.
        // Repeated numbers do no harm to the search.
        std::sort(all.begin(), all.end());
        QueryRTree(*d.rtree, w, hits);
        // Only this direction is tested: extra numbers from the quadtree pass, a missing one stops
        // the program.
        for (const Value& v : hits)
            if (!std::binary_search(all.begin(), all.end(), v.second)) {
                std::fprintf(stderr, "quadtree misses Gr# %u\n", v.second);
                std::abort();
            }
    }
}

// The arguments 1, 100 and 1000 become 0.0001, 0.01 and 0.1.
double ShareOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 10000.0;  // the argument is in units of 0.01 %
}

void BM_Quadtree(benchmark::State& state) {
    Drawing& d = TheDrawing();
    CheckAgreement(ShareOf(state));
    const std::vector<CBox> windows = Windows(ShareOf(state), 1);
    std::vector<std::uint32_t> buffer(kBatch);
    std::uint64_t found = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps round after the last window, so any number of iterations is spread over
        // the same set.
        found +=
            QueryQuadtree(d.index, windows[i++ % windows.size()], buffer,
                          [](const std::uint32_t* p, std::uint32_t n) { benchmark::DoNotOptimize(p + n); });
    }
    // Mean entries per query. An element met in several buckets counts each time, so this can
    // exceed the R-tree's counter for the same windows.
    state.counters["entries"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_RTree(benchmark::State& state) {
    Drawing& d = TheDrawing();
    // The same share and seed as in BM_Quadtree, so that the two separate benchmarks answer the
    // same windows.
    const std::vector<CBox> windows = Windows(ShareOf(state), 1);
    std::vector<Value> hits;
    std::uint64_t found = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        found += QueryRTree(*d.rtree, windows[i++ % windows.size()], hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["entries"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// The library's own time for an iteration covers both queries together; the clock readings inside
// the loop split it into the two parts that the counters report.
void BM_Both(benchmark::State& state) {
    Drawing& d = TheDrawing();
    CheckAgreement(ShareOf(state));
    const std::vector<CBox> windows = Windows(ShareOf(state), 2);
    std::vector<std::uint32_t> buffer(kBatch);
    std::vector<Value> hits;
    double quadSeconds = 0.0;
    double rtreeSeconds = 0.0;
    std::size_t i = 0;
    for (auto _ : state) {
        const CBox& w = windows[i++ % windows.size()];
        const auto t0 = std::chrono::steady_clock::now();
        QueryQuadtree(d.index, w, buffer,
                      [](const std::uint32_t* p, std::uint32_t n) { benchmark::DoNotOptimize(p + n); });
        // One reading ends the quadtree's part and starts the R-tree's, so no time between the two
        // is lost or counted twice.
        const auto t1 = std::chrono::steady_clock::now();
        QueryRTree(*d.rtree, w, hits);
        benchmark::DoNotOptimize(hits.data());
        const auto t2 = std::chrono::steady_clock::now();
        quadSeconds += std::chrono::duration<double>(t1 - t0).count();
        rtreeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    // Seconds summed over the run become mean microseconds per query: 0.5 s over 10000 iterations
    // gives 50.
    state.counters["quadtree_us"] = 1e6 * quadSeconds / n;
    state.counters["rtree_us"] = 1e6 * rtreeSeconds / n;
    // A ratio of the two sums, not a mean of ratios per window, so windows with long queries weigh
    // more. Above 1 the quadtree is the slower.
    state.counters["ratio"] = quadSeconds / rtreeSeconds;
}

// 0.01 %, 1 % and 10 % of the extent.
BENCHMARK(BM_Quadtree)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RTree)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Both)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
