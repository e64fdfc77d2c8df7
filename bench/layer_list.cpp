// The layer page after Hide All: every one of the 65536 numbers is in the hidden list, 10 000 of them
// named, shown by names. A refresh and the texts of the list's last screen, once through the page's row
// table (built anew at the refresh, then read at any row) and once through the layer set's own n-th
// walk, which caches only sequential rows and so must walk from row 1 to reach the last screen. Both
// read the same texts, which the run checks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VN_Doc/VN_LayerHandler.h"
#include "kernel/NumberText.h"
#include "shell/configdlg/CLayerRows.h"

namespace {

constexpr int kNames = 10000;
constexpr size_t kScreenRows = 30;

// 10 000 names spread over the range, in an order unlike the numbers'.
VN_LayerHandler NamedLayers() {
    VN_LayerHandler layers;
    for (int i = 0; i < kNames; ++i) {
        const auto number = static_cast<int16_t>(-32768 + i * 6 + (i % 5));
        layers.SetName(number, kernel::FormatC("Layer %05d", (i * 7919) % 100000).c_str());
    }
    return layers;
}

// The last screen of the hidden list through the row table, as the page refreshes and paints it.
std::vector<std::string> RowTableScreen(VN_LayerHandler& layers) {
    layers.SetAllOff();
    CLayerRows visible, hidden;
    visible.Build(layers, true, false, true);
    hidden.Build(layers, false, false, true);
    std::vector<std::string> screen;
    for (size_t row = hidden.Count() - kScreenRows; row < hidden.Count(); ++row)
        screen.push_back(hidden.TextAt(layers, row));
    return screen;
}

// The same through the layer set's walk: the named rows, then the unnamed ones, each from row 1.
std::vector<std::string> NthWalkScreen(VN_LayerHandler& layers) {
    layers.SetAllOff();
    const uint32_t named = layers.CountOff(VN_ScopeNamed);
    const uint32_t total = layers.CountOff(VN_ScopeAll);
    std::vector<std::string> screen;
    int16_t number = 0;
    for (uint32_t n = 1; n <= named; ++n) {
        layers.GetNthOff(n, number, VN_MaskNamed);
        if (n + kScreenRows > total) screen.emplace_back(layers.GetName(number));
    }
    for (uint32_t n = 1; named + n <= total; ++n) {
        layers.GetNthOff(n, number, VN_MaskUnnamed);
        if (named + n + kScreenRows > total) screen.push_back(kernel::_ltoa(number, 10));
    }
    return screen;
}

void BM_RowTable(benchmark::State& state) {
    VN_LayerHandler layers = NamedLayers();
    std::vector<std::string> screen;
    for (auto _ : state) {
        screen = RowTableScreen(layers);
        benchmark::DoNotOptimize(screen.data());
    }
    VN_LayerHandler peer = NamedLayers();
    if (screen != NthWalkScreen(peer)) state.SkipWithError("the row table and the walk read different rows");
}
BENCHMARK(BM_RowTable)->Unit(benchmark::kMillisecond);

void BM_NthWalkFromRowOne(benchmark::State& state) {
    VN_LayerHandler layers = NamedLayers();
    std::vector<std::string> screen;
    for (auto _ : state) {
        screen = NthWalkScreen(layers);
        benchmark::DoNotOptimize(screen.data());
    }
    if (screen.size() != kScreenRows) state.SkipWithError("the walk read no full screen");
}
BENCHMARK(BM_NthWalkFromRowOne)->Unit(benchmark::kMillisecond);

}  // namespace
