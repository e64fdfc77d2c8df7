// Fuzz target of the quadtree index reader: any bytes open or are refused, and every walk and count over
// them ends (no hang, no read outside the input), with batches that come sorted and without duplicates.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "VN_Doc/VN_QudIndex.h"

namespace {

// A window from the input's last 16 bytes (or a fixed one), so the fuzzer steers the split tests too.
CBox WindowFrom(const uint8_t* data, size_t size) {
    CBox box(-1000000, -1000000, 1000000, 1000000);
    if (size >= 16) {
        std::int32_t v[4];
        std::memcpy(v, data + size - 16, 16);
        box = CBox(v[0], v[1], v[2], v[3]);
    }
    return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    VN_QudIndex index;
    if (index.OpenBytes(bytes) != vn_ret::Success) return 0;

    std::uint32_t total = 0;
    const vn_ret counted = index.CountAllBuckets(&total);
    if (counted != vn_ret::Success && total != 0) std::abort();

    const CBox window = WindowFrom(data, size);
    std::unique_ptr<VN_QudCursor> cursor(index.CreateCursor());
    if (cursor == nullptr) std::abort();
    std::uint32_t count = 0;
    (void)index.CountWindowBuckets(cursor.get(), window, count);
    cursor->Reset();

    std::vector<std::uint32_t> buffer(600);
    std::uint32_t done = 0;
    for (int batch = 0;; ++batch) {
        std::uint32_t n = 0;
        const vn_ret rc = index.QueryWindow(cursor.get(), window, buffer.data(), 600, n, done);
        if (n > 600 || !std::is_sorted(buffer.begin(), buffer.begin() + n) ||
            std::adjacent_find(buffer.begin(), buffer.begin() + n) != buffer.begin() + n)
            std::abort();
        if (rc != vn_ret::MorePending) break;
        if (batch > static_cast<int>(size)) std::abort();  // a walk must end
    }

    QudNode node;
    for (std::uint32_t offset = VN_QudLayout::kRootOffset; offset < size; offset += 97)
        (void)index.GetNode(offset, node);
    return 0;
}
