// The benchmarks that need a QApplication are declared with tolvan_add_benchmark(... QT): they link the
// main of QtBenchMain.cpp instead of Google Benchmark's. That main makes the QApplication in its own frame
// (on the offscreen platform unless QT_QPA_PLATFORM names another), runs the benchmarks and deletes the
// application before it returns, so the application is never a static object: one destroyed at exit runs
// after Qt's own statics are gone (its input devices then unregister from a freed list) and crashes.
#pragma once

#include <functional>

namespace tolvan_bench {

// Runs `release` after the last benchmark, while the application still exists, last registered first:
// what a benchmark keeps for later runs (windows, the objects that own them) goes before the application.
void AtBenchmarksEnd(std::function<void()> release);

}  // namespace tolvan_bench
