// Shared by the benchmarks that set engines against each other: each iteration runs every engine in
// turn on the same input, so a noisy machine slows all of them alike, and each engine's time is the
// calling thread's CPU time (every engine draws on the calling thread). Also the checks that make a
// benchmark fail, instead of printing a figure, when the engines' outputs do not agree.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tolvan_bench {

// CPU seconds of the calling thread.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The engines of one comparison; engine 0 is ours, the one every ratio is taken against.
class EngineTimes {
  public:
    explicit EngineTimes(std::vector<std::string> names)
        : m_names(std::move(names)), m_seconds(m_names.size(), 0.0) {}

    // Runs `work` as engine i and adds its time.
    template <class Work>
    void Time(std::size_t engine, Work&& work) {
        const double start = ThreadSeconds();
        work();
        m_seconds[engine] += ThreadSeconds() - start;
    }

    // Counters: each engine's milliseconds per iteration, and each peer's time over ours ("x_<peer>":
    // above 1, ours is faster). `what` names the comparison in the counters' line.
    void Report(benchmark::State& state, const char* what) const {
        const double n = static_cast<double>(state.iterations());
        if (n == 0 || m_seconds[0] <= 0.0) return;
        state.SetLabel(what);
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            state.counters[m_names[i] + "_ms"] = 1e3 * m_seconds[i] / n;
            if (i > 0) state.counters["x_" + m_names[i]] = m_seconds[i] / m_seconds[0];
        }
    }

  private:
    std::vector<std::string> m_names;
    std::vector<double> m_seconds;
};

// Ends the run with a message when an agreement check fails: a fast wrong result must not pass.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "AGREEMENT FAILED: %s\n", what);
    std::exit(2);
}

}  // namespace tolvan_bench
