// The element and record filters run once per element of every render: they must not allocate, with
// or without the selection rules, through the configuration or through a scan.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "config/CConfigScan.h"
#include "config_testing/ElementHeaders.h"

namespace {

using tolvan_testing::Encode;
using tolvan_testing::HeaderOf;
using tolvan_testing::StoredHeader;
// Off by default, so that the allocations of gtest and of the test's setup are not counted.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Every form of the global allocation functions is replaced, so that each block is freed by the family
// that allocated it; the plain forms count while counting is on.
namespace {
// The memory comes from malloc, since a new expression here would call itself again. A size of 0
// becomes 1: malloc(0) may return null, which AllocateOrThrow would take for a failure.
void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// Counts over its own scope. The counter is zeroed before counting is switched on, and both are
// globals, so two of these must not overlap.
class CountAllocations {
  public:
    CountAllocations() {
        g_allocations = 0;
        g_counting = true;
    }
    ~CountAllocations() { g_counting = false; }
    long Count() const { return g_allocations.load(); }
};

TEST(ConfigFilterAllocations, NoneWhileFiltering) {
    auto config = std::make_shared<CConfiguration>();
    config->LevelLayers.AddTheme("poles");
    config->LevelLayers.AddThemeLayer("poles", 10);
    config->FcodeLayers.AddTheme("mains");
    config->FcodeLayers.AddThemeLayer("mains", 20);
    // "missing" names no theme, so the failed lookup is measured as well.
    config->SelLevelDefs = {"poles", "missing"};
    config->SelFcodeDefs = {"mains"};
    config->SelRecords = {"3", "12", "x"};
    config->RecordFilter = {5, 6};
    const StoredHeader elements[] = {Encode(HeaderOf()), Encode(HeaderOf().Visibility(0xF0)),
                                     Encode(HeaderOf().Ngr(8)), Encode(HeaderOf().Type(5))};

    // The scans are built before counting starts; what their construction allocates is no part of
    // the measurement.
    CConfigScan render(config, CConfigScanSwitches::Find(1200, {5}));
    CConfigScan hit(config, CConfigScanSwitches::HitTest(1200));
    CConfiguration& own = *config;
    own.ApplySelection = 1;

    int passed = 0;
    long allocations = 0;
    {
        CountAllocations counter;
        for (int round = 0; round < 100; ++round) {
            for (const StoredHeader& e : elements) {
                // The answers are summed, so that the results of the calls are used and the check
                // on passed below has something to test.
                passed += render.FilterElement(e.data()) + hit.FilterElement(e.data()) +
                          own.FilterElement(e.data());
            }
            for (uint32_t type = 0; type < 16; ++type)
                passed += render.FilterRecord(type) + hit.FilterRecord(type) + own.FilterRecord(type);
        }
        // Read while the counter lives and handed out, because the expectations run after the
        // block, where gtest may allocate freely.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    // Guards against a run without allocations that merely rejected everything at an early test.
    EXPECT_GT(passed, 0);
}

}  // namespace
