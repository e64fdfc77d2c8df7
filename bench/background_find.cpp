// The map view's background find on generated samples of 10^5 and 10^6 elements (TOLVAN_BENCH_SIZES, a
// comma-separated list, changes them), under the sample's "Sample Network" configuration:
// - MapView_BackgroundFind/N: a text found nowhere, in the graphics and the records, from the
//   WM_FIND_REQUEST the Find dialog sends to the outcome message the view shows ("The search text was
//   not found.", checked), recorded as the view shows it.
// - Floor_BackgroundFind/N: memmem of the same text over the bytes of the same graphics and records
//   files, mapped, as a search that decodes nothing would do it (found nowhere either, checked).
// Aim: within 3 x the floor.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "QtBench.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/Profile.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview_testing/MapViewHarness.h"
#include "shell/ShellMessages.h"
#include "ui/Messages.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

using mapview_testing::MapViewHarness;
constexpr const char* kNowhere = "Qzx nowhere 7";

// Runs the event loop until `done()` holds or `timeoutMs` ran out; done().
template <class Done>
bool PumpUntil(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A file mapped read-only for the floor; empty when it cannot be.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0) return;
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* bytes = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (bytes != MAP_FAILED) {
                m_bytes = static_cast<const char*>(bytes);
                m_size = static_cast<size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (m_bytes != nullptr) ::munmap(const_cast<char*>(m_bytes), m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const char* Bytes() const { return m_bytes; }
    size_t Size() const { return m_size; }

  private:
    const char* m_bytes = nullptr;
    size_t m_size = 0;
};

// The harness's services, except that a message is recorded as it is shown: the harness's check that
// no device is locked (a probe thread per message, polled every millisecond) is the tests' work, not
// the view's, and would add its start and a sleep to every find measured.
class OutcomeServices final : public mapview_testing::RecordingMapViewServices {
  public:
    void ShowMessage(QWidget* /*parent*/, uint32_t stringId) override { messages.push_back(stringId); }
};

struct FindWorld {
    explicit FindWorld(uint64_t elements) : world(elements) {
        document = world.Open(world.Sample("plan.grf") + ", Sample Network");
        view = MapViewHarness::FirstView(document);
        if (view == nullptr || !world.WaitRendered(*view)) {
            std::fprintf(stderr, "the sample did not open in a map view\n");
            std::exit(1);
        }
        previous = SetMapViewServices(&outcomes);
    }
    ~FindWorld() { SetMapViewServices(previous); }
    FindWorld(const FindWorld&) = delete;
    FindWorld& operator=(const FindWorld&) = delete;

    MapViewHarness world;
    OutcomeServices outcomes;
    CMapViewServices* previous = nullptr;
    CKorvoDoc* document = nullptr;
    CKorvoView* view = nullptr;
};

// One world at a time: each installs its own map view services, which receive the outcome messages of
// every view, so a second world alive at once would take the first's.
FindWorld& WorldOf(uint64_t elements) {
    static std::unique_ptr<FindWorld> world;
    static uint64_t size = 0;
    if (!world || size != elements) {
        world.reset();
        world = std::make_unique<FindWorld>(elements);
        size = elements;
        tolvan_bench::AtBenchmarksEnd([] { world.reset(); });
    }
    return *world;
}

void BM_MapViewBackgroundFind(benchmark::State& state) {
    FindWorld& sized = WorldOf(static_cast<uint64_t>(state.range(0)));
    CFindRequest request;
    request.flags =
        CFindRequest::kTextSearch | VN_FindFlags::Graphics | VN_FindFlags::Records | VN_FindFlags::Restart;
    request.text = CZEB_String(kNowhere);
    std::vector<uint32_t>& shown = sized.outcomes.messages;
    double total = 0;
    for (auto _ : state) {
        const size_t before = shown.size();
        const auto start = std::chrono::steady_clock::now();
        ui::SendMessage(sized.view, WM_FIND_REQUEST, reinterpret_cast<uintptr_t>(&request), 0);
        if (!PumpUntil([&] { return shown.size() > before; }, 600000) || shown.back() != kNothingFoundText) {
            state.SkipWithError("the search did not report that it found nothing");
            break;
        }
        total += Seconds(start);
    }
    state.counters["ms"] = 1e3 * total / static_cast<double>(state.iterations());
}

void BM_FloorBackgroundFind(benchmark::State& state) {
    FindWorld& sized = WorldOf(static_cast<uint64_t>(state.range(0)));
    const std::string base = sized.world.Sample("plan");
    const MappedFile graphics(CZEB_SetExtension(base, "grf"));
    const MappedFile records(CZEB_SetExtension(base, "ngf"));
    if (graphics.Size() == 0 || records.Size() == 0) {
        state.SkipWithError("cannot map the sample's files");
        return;
    }
    const size_t length = std::strlen(kNowhere);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const void* hit = memmem(graphics.Bytes(), graphics.Size(), kNowhere, length);
        if (hit == nullptr) hit = memmem(records.Bytes(), records.Size(), kNowhere, length);
        total += Seconds(start);
        if (hit != nullptr) state.SkipWithError("the text is in the sample");
        benchmark::DoNotOptimize(hit);
    }
    state.counters["ms"] = 1e3 * total / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(graphics.Size() + records.Size());
}

// Each size's floor and view benchmarks one after the other, so each sample is written once.
const bool kRegistered = [] {
    const char* list = std::getenv("TOLVAN_BENCH_SIZES");
    std::stringstream in(list != nullptr ? list : "100000,1000000");
    for (std::string item; std::getline(in, item, ',');) {
        if (item.empty()) continue;
        const int64_t size = std::strtoll(item.c_str(), nullptr, 10);
        benchmark::RegisterBenchmark("Floor_BackgroundFind", BM_FloorBackgroundFind)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MapView_BackgroundFind", BM_MapViewBackgroundFind)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
