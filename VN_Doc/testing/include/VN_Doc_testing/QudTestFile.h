// Test builder of quadtree files: the header block, the root node at 516, further nodes packed into node
// blocks and one 512-byte block per bucket, so a fixture names only the nodes and entries that matter.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "VN_Doc/VN_QudIndex.h"
#include "kernel_testing/ByteBuilder.h"

namespace tolvan_testing {

class QudTestFile {
  public:
    // A valid header (kind word 0 or 16) and a root node whose children are all empty.
    explicit QudTestFile(std::uint16_t kind = 0);

    static constexpr std::uint32_t kRoot = VN_QudLayout::kRootOffset;

    // Writes the node at offset (the root, or one returned by AddNode).
    void SetNode(std::uint32_t offset, std::array<std::uint32_t, 4> children, std::int32_t splitX,
                 std::int32_t splitY);
    // A new node in the current node block (a fresh block when it is full); returns its offset.
    std::uint32_t AddNode(std::array<std::uint32_t, 4> children = {}, std::int32_t splitX = 0,
                          std::int32_t splitY = 0);
    // A new bucket block holding the entries; the stored count is claimedCount when given.
    std::uint32_t AddBucket(const std::vector<std::uint32_t>& entries, int claimedCount = -1);

    // Stores at an offset, growing the file with zeros first when it is shorter.
    void PutU16(std::uint32_t offset, std::uint16_t value) { m_bytes.PutU16(offset, value); }
    void PutU32(std::uint32_t offset, std::uint32_t value) { m_bytes.PutU32(offset, value); }
    void Truncate(std::uint32_t size) { m_bytes.Resize(size); }

    std::span<const std::uint8_t> Bytes() const { return m_bytes.Bytes(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.Size()); }

  private:
    std::uint32_t NewBlock();

    ByteBuilder m_bytes;
    std::uint32_t m_nextNode = 0;  // next free node offset in the current node block, 0 when full
};

// A tree of `side` x `side` leaf buckets over [0, side * cell) in x and y, split evenly at every level
// (side a power of two, at least 2). Bucket (i, j) holds the Gr# firstEntry + 1000 * (j * side + i) ...
// up to entriesPerBucket consecutive numbers.
QudTestFile QudGridTree(std::uint32_t side, std::int32_t cell, std::uint32_t entriesPerBucket,
                        std::uint32_t firstEntry = 1000);

}  // namespace tolvan_testing
