// The sample set's quadtree (".qud"): the elements' extents sorted into the leaf buckets of a tree that
// splits regions at their centres, encoded as VN_QudIndex reads it. The system itself never writes one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

namespace tolvan_sample {

struct QudEntry {
    std::uint32_t grNumber = 0;
    CBox box;  // normalised extent in stored coordinates
};

struct QudWriterOptions {
    std::uint32_t bucketTarget = 100;  // a region with more entries is split (at most 125 fit a bucket)
    std::uint32_t maxDepth = 20;       // deeper regions are not split again
};

struct QudWriterReport {
    std::uint32_t nodes = 0;
    std::uint32_t buckets = 0;
    std::uint64_t bucketEntries = 0;  // entries over all buckets (an element meeting several counts in each)
    std::uint32_t fileSize = 0;
};

// The file's bytes. The root covers `extent`; a region is split at its centre into the quadrants
// x < sx / x >= sx and y < sy / y >= sy, and an entry goes into every quadrant its box meets, by the same
// tests a window query makes, so that a window meeting a box always reaches a bucket holding it. A
// region that would not shrink its entries by splitting, or lies at the depth limit, keeps them in a
// chain of nodes split at (0, 0) over buckets of at most 125 entries. No real split point is (0, 0).
std::vector<std::uint8_t> EncodeQuadtree(std::span<const QudEntry> entries, const CBox& extent,
                                         const QudWriterOptions& options = {},
                                         QudWriterReport* report = nullptr);

// Every live element of a graphics file with its extent (deleted and relocated records left out), and
// the rectangle holding them all. Success, or the graphics file's open code.
vn_ret CollectElementBoxes(const std::string& grfPath, std::vector<QudEntry>& out, CBox* extent = nullptr);

// Writes the quadtree of the graphics file's elements to qudPath, replacing it all at once. Success, the
// graphics file's code, or WriteFailed.
vn_ret WriteSampleQuadtree(const std::string& grfPath, const std::string& qudPath,
                           QudWriterReport* report = nullptr);

}  // namespace tolvan_sample
