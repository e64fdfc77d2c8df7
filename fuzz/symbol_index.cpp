// Fuzz target of symbol libraries. The input is split in two: its first byte gives the number of 80-byte
// index entries that follow, the rest is the library's graphics file. Both are written to files and the
// library is opened and recorded into a device.
// Results are dropped with (void): here only a crash, a hang or a sanitizer report counts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "vn_device/CDrawDevice.h"
#include "vn_support/CSymbolFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t indexSize = std::min<size_t>(size_t{data[0]} * SymbolIndexEntry::kSize, size - 1);
    const std::string base = tolvan_testing::ProcessTempFolder("fuzz_symbol_index").Path("input");

    // The index bytes alone, in memory.
    CSymbolFile memory;
    const vn_ret loaded = memory.LoadIndex(std::span(data + 1, indexSize));
    if (loaded == vn_ret::Success && memory.GetTable().size() > indexSize / SymbolIndexEntry::kSize)
        std::abort();

    tolvan_testing::WriteFileBytes(base + ".idx", std::span(data + 1, indexSize));
    tolvan_testing::WriteFileBytes(base + ".grf", std::span(data + 1 + indexSize, size - 1 - indexSize));
    CSymbolFile file;
    if (file.Open((base + ".grf").c_str()) == vn_ret::Success) {
        CDrawDevice device;
        (void)file.Define(&device);
        // Every symbol replays, also one that placed itself while it was recorded.
        device.SetSymbolScale(CDoublePoint(1.0, 1.0));
        for (const auto& [number, entry] : file.GetTable()) {
            device.SetSymbolNumber(static_cast<int32_t>(number));
            device.Symbol(CPoint(0, 0));
        }
    }
    std::remove((base + ".idx").c_str());
    std::remove((base + ".grf").c_str());
    return 0;
}
