// Golden files of the format tests: runs of literal bytes at literal offsets over zeros, so a test states
// every byte that matters in hex beside the offset its format note in docs/ gives, and nothing in the
// fixture comes from the layout constants under test. For GoogleTest tests only (it reports through it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel_testing/ByteBuilder.h"

namespace tolvan_testing {

// Bytes at an offset of a golden file.
struct GoldenRun {
    std::size_t at;
    std::vector<std::uint8_t> bytes;
};

// A file of `size` bytes holding each run at its offset and zeros elsewhere. Runs must ascend without
// overlapping and lie inside the file; a run that does not fails the test.
inline std::vector<std::uint8_t> GoldenFile(std::size_t size, const std::vector<GoldenRun>& runs) {
    ByteBuilder file(size);
    std::size_t end = 0;
    for (const GoldenRun& run : runs) {
        if (run.at < end || run.at + run.bytes.size() > size) {
            ADD_FAILURE() << "golden run at " << run.at << " overlaps the one before or passes the end";
            continue;
        }
        file.PutRaw(run.at, run.bytes);
        end = run.at + run.bytes.size();
    }
    return std::move(file).Bytes();
}

// Success when the two byte strings are equal; otherwise names the size or the first offset that differs.
inline ::testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual,
                                            std::span<const std::uint8_t> golden) {
    if (actual.size() != golden.size())
        return ::testing::AssertionFailure() << actual.size() << " bytes, golden " << golden.size();
    for (std::size_t i = 0; i < golden.size(); ++i) {
        if (actual[i] != golden[i]) {
            return ::testing::AssertionFailure() << "first difference at offset " << i << ": "
                                                 << int{actual[i]} << ", golden " << int{golden[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tolvan_testing
