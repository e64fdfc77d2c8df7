// The sort of a quadtree batch: the buckets' sorted runs merged into one sorted run without repeats.
// Used by VN_QudIndex's window query; internal to VN_Doc.
#pragma once

#include <cstdint>
#include <vector>

namespace VN_QudRuns {

// How the runs are merged: an entry at a time, or eight at a time through AVX2 vectors.
enum class Merge { Scalar, Wide };

// Wide where the processor runs AVX2, else Scalar.
Merge Fastest();

// Sorts buffer[0, count) and removes repeated entries; returns the distinct count. runs holds where each
// sorted run begins, in increasing order (each bucket's entries are sorted when the walk copies them);
// entries before the first run are taken as unsorted. Both merges give the same entries. runs is
// consumed; scratch grows to count entries for a batch of more than 512 (a smaller one merges through
// room on the stack), so a caller that keeps both allocates nothing once they have grown. A Wide merge on a
// processor without AVX2 merges as Scalar.
std::uint32_t SortRuns(std::uint32_t* buffer, std::uint32_t count, std::vector<std::uint32_t>& runs,
                       std::vector<std::uint32_t>& scratch, Merge merge = Fastest());

}  // namespace VN_QudRuns
