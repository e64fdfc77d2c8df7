// Test builder of quadtree files (see QudTestFile.h).
#include "VN_Doc_testing/QudTestFile.h"

#include <functional>

namespace tolvan_testing {

namespace L = VN_QudLayout;

// Builds quadtree files in memory from blocks of one fixed size, starting with a header block and
// a root block. Nodes are packed several to a block, while each bucket takes a block of its own,
// and a node names its four children by file offset. Children are therefore usually made first and
// entered with SetNode afterwards, which may also rewrite a node. QudGridTree uses these calls to
// make a complete tree over a square grid.
QudTestFile::QudTestFile(std::uint16_t kind) : m_bytes(2 * L::kBlockSize) {
    PutU16(L::kHeaderKind, kind);
    PutU16(L::kHeaderTag, L::kHeaderTagValue);
    PutU16(L::kRootBlockTag, L::kRootBlockTagValue);
    // The root already takes the start of its block, so the next node goes right behind it.
    m_nextNode = L::kRootOffset + L::kNodeSize;
}

void QudTestFile::SetNode(std::uint32_t offset, std::array<std::uint32_t, 4> children, std::int32_t splitX,
                          std::int32_t splitY) {
    for (std::uint32_t i = 0; i < 4; ++i)
        PutU32(offset + 4 * i, children[i]);
    // Splits are signed; the cast keeps their bit pattern, so negative coordinates survive.
    PutU32(offset + L::kNodeSplitX, static_cast<std::uint32_t>(splitX));
    PutU32(offset + L::kNodeSplitY, static_cast<std::uint32_t>(splitY));
}

std::uint32_t QudTestFile::NewBlock() {
    const std::uint32_t offset = Size();
    m_bytes.Fill(L::kBlockSize);
    return offset;
}

std::uint32_t QudTestFile::AddNode(std::array<std::uint32_t, 4> children, std::int32_t splitX,
                                   std::int32_t splitY) {
    // A 0 means that no block is open for nodes. The second test keeps a node from running across
    // a block's end.
    if (m_nextNode == 0 || (m_nextNode % L::kBlockSize) + L::kNodeSize > L::kBlockSize)
        m_nextNode = NewBlock() + 4;
    const std::uint32_t offset = m_nextNode;
    m_nextNode += L::kNodeSize;
    SetNode(offset, children, splitX, splitY);
    return offset;
}

std::uint32_t QudTestFile::AddBucket(const std::vector<std::uint32_t>& entries, int claimedCount) {
    const std::uint32_t offset = NewBlock();
    // With 0 set here the next AddNode opens a new block, and room left in the earlier node block
    // stays unused.
    if (m_nextNode != 0 && m_nextNode < offset) m_nextNode = 0;  // nodes never follow a bucket block
    // A negative claimedCount stores the real count; any other value is stored as it is, even if
    // it disagrees with the entries.
    PutU16(offset + L::kBucketCount,
           static_cast<std::uint16_t>(claimedCount >= 0 ? claimedCount : static_cast<int>(entries.size())));
    // All entries must fit in the single block made above.
    for (std::size_t i = 0; i < entries.size(); ++i)
        PutU32(offset + L::kBucketEntries + 4 * static_cast<std::uint32_t>(i), entries[i]);
    return offset;
}

// Halving reaches every cell only if side is a power of two, and it must be at least 2 for the
// root node to be filled.
QudTestFile QudGridTree(std::uint32_t side, std::int32_t cell, std::uint32_t entriesPerBucket,
                        std::uint32_t firstEntry) {
    QudTestFile file;
    // Builds the subtree of the square [x0, x0 + n) x [y0, y0 + n) in cells; returns the child offset.
    std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)> build =
        [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t n, std::uint32_t at) -> std::uint32_t {
        if (n == 1) {
            std::vector<std::uint32_t> entries;
            // Each cell has its own range of 1000 numbers. With side 4 and firstEntry 5, cell (1,
            // 2) starts at 1000 * (2 * 4 + 1) + 5 = 9005.
            for (std::uint32_t e = 0; e < entriesPerBucket; ++e)
                entries.push_back(firstEntry + 1000 * (y0 * side + x0) + e);
            return file.AddBucket(entries);
        }
        const std::uint32_t half = n / 2;
        // Only the outermost call passes an offset, that of the root made by the constructor.
        const std::uint32_t node = at != 0 ? at : file.AddNode();
        // A braced list is evaluated from left to right, so the blocks land in the file in a fixed
        // order.
        const std::array<std::uint32_t, 4> children = {build(x0, y0, half, 0), build(x0 + half, y0, half, 0),
                                                       build(x0, y0 + half, half, 0),
                                                       build(x0 + half, y0 + half, half, 0)};
        // The split is the middle of the square in coordinates: with side 4 and cell 100 the root
        // splits at 200, and its high x children at 300.
        file.SetNode(node, children, static_cast<std::int32_t>(x0 + half) * cell,
                     static_cast<std::int32_t>(y0 + half) * cell);
        return node;
    };
    build(0, 0, side, QudTestFile::kRoot);
    return file;
}

}  // namespace tolvan_testing
