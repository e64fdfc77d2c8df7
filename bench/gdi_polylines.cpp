// The GDI device's polyline front end on the polylines of a real frame: every DrawPolyline call that a
// warm full-extent render of the generated drawing (TOLVAN_BENCH_ELEMENTS, default 10^6, with its
// support files) makes, recorded once with its colour, line style and width, and replayed into a
// device set up the same way, the batches drawn as they fill and at the end.
// - BM_PolylineStream: "stream_ms", the replay of a frame's calls; "front_ms", the same into a device
//   whose target mode is None (the front end alone: clipping, transform, batching, no pixels); and
//   "frame_ms", the render they came from; timed in turn in each iteration. "front_ns_per_call", and
//   the ratios "x_front" and "x_frame" over the replay.
// The replay's picture must equal the render's, pixel for pixel, or the run fails.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchFrames.h"
#include "BenchInterleave.h"

namespace {

using tolvan_bench::Display;
using tolvan_bench::DrawFrame;
using tolvan_bench::DrawingSet;
using tolvan_bench::MakeDevice;
using tolvan_bench::WholeView;

// A GDI device that notes every polyline it is handed, while asked to, and draws it as usual.
class PolylineRecorder : public CDevGDI {
  public:
    struct Call {
        size_t first = 0;  // into points
        int count = 0;
        uint8_t color = 0;
        uint32_t style = 0;
        int32_t width = 0;
    };
    using CDevGDI::CDevGDI;
    void DrawPolyline(int count, const CPoint* points) override {
        if (recording) {
            calls.push_back({points_.size(), count, GetDrawColor(), GetLineStyle(), GetLineWidth()});
            points_.insert(points_.end(), points, points + count);
        }
        CDevGDI::DrawPolyline(count, points);
    }
    bool recording = false;
    std::vector<Call> calls;
    std::vector<CPoint> points_;
};

// The drawing, a frame's recorded polylines and a device to replay them into, made once per run.
struct Stream {
    Display display;
    DrawingSet set;
    std::unique_ptr<PolylineRecorder> recorder;
    std::unique_ptr<CDevGDI> device;  // replayed into
    std::unique_ptr<CDevGDI> front;   // replayed into, drawing no pixel
    std::unique_ptr<CDevGDI> framed;  // rendered into
    CBox view;

    static Stream& Get() {
        static Stream stream(Elements());
        return stream;
    }

    // One frame's calls into the device, its state set as the render set it.
    void Replay() { Replay(*device); }
    void Replay(CDevGDI& into) {
        BeginFrame(into);
        const CDeviceLock lock(into);
        uint8_t color = 0;
        uint32_t style = 0;
        int32_t width = 0;
        into.SetColor(color);
        into.SetLineStyle(style);
        into.SetLineWidth(width);
        for (const PolylineRecorder::Call& call : recorder->calls) {
            if (call.color != color) into.SetColor(color = call.color);
            if (call.style != style) into.SetLineStyle(style = call.style);
            if (call.width != width) into.SetLineWidth(width = call.width);
            into.DrawPolyline(call.count, recorder->points_.data() + call.first);
        }
        into.Flush(nullptr, false, false);
    }

  private:
    static uint64_t Elements() {
        const char* count = std::getenv("TOLVAN_BENCH_ELEMENTS");
        return count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
    }
    explicit Stream(uint64_t elements) : set(elements) {
        recorder = MakeDevice<PolylineRecorder>(display, set);
        device = MakeDevice(display, set);
        framed = MakeDevice(display, set);
        front = MakeDevice(display, set);
        front->SetTargetMode(TargetMode::None);
        view = WholeView(*recorder);
        DrawFrame(set.Doc(), view, *recorder, display);  // warm
        recorder->recording = true;
        DrawFrame(set.Doc(), view, *recorder, display);
        recorder->recording = false;
        Replay();
        const gdi::Dib8& a = recorder->GetImage();
        const gdi::Dib8& b = device->GetImage();
        bool same = a.Width() == b.Width() && a.Height() == b.Height();
        for (int32_t y = 0; same && y < a.Height(); ++y)
            same = std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width())) == 0;
        tolvan_bench::Require(same, "the replayed polylines draw the render's picture");
        std::printf("a frame's polylines: %zu calls, %zu points\n", recorder->calls.size(),
                    recorder->points_.size());
    }
};

void BM_PolylineStream(benchmark::State& state) {
    Stream& s = Stream::Get();
    tolvan_bench::EngineTimes times({"stream", "front", "frame"});
    for (auto _ : state) {
        times.Time(0, [&] {
            s.Replay();
            benchmark::DoNotOptimize(s.device->GetImage().Bits());
        });
        times.Time(1, [&] { s.Replay(*s.front); });
        times.Time(2, [&] {
            DrawFrame(s.set.Doc(), s.view, *s.framed, s.display);
            benchmark::DoNotOptimize(s.framed->GetImage().Bits());
        });
    }
    times.Report(state, "a frame's polylines replayed into the device, without pixels, and the frame");
    state.counters["front_ns_per_call"] =
        1e6 * state.counters["front_ms"].value / static_cast<double>(s.recorder->calls.size());
}
BENCHMARK(BM_PolylineStream)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
