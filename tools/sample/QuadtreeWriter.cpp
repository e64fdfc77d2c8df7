// Builds and encodes the sample quadtree (see QuadtreeWriter.h).
#include "QuadtreeWriter.h"

#include <algorithm>
#include <array>
#include <limits>

#include "SampleFiles.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_QudIndex.h"
#include "kernel/LittleEndian.h"

namespace tolvan_sample {
namespace {

namespace L = VN_QudLayout;

// Writes the tree depth first: each node takes a slot in the current node block before its children are
// built, each bucket a block of its own.
class QudBuilder {
  public:
    // Starts the image with two zeroed blocks, the header and the first node block, and points
    // m_nextNode at the root slot so that the first NewNode call returns the root. The entries are
    // kept as a span, so the caller's array must outlive the builder.
    QudBuilder(std::span<const QudEntry> entries, const QudWriterOptions& options)
        : m_entries(entries), m_options(options), m_bytes(2 * L::kBlockSize, 0) {
        kernel::StoreU16(m_bytes.data() + L::kHeaderKind, 0);
        kernel::StoreU16(m_bytes.data() + L::kHeaderTag, L::kHeaderTagValue);
        kernel::StoreU16(m_bytes.data() + L::kRootBlockTag, L::kRootBlockTagValue);
        m_nextNode = L::kRootOffset;
    }

    void Build(const CBox& extent) {
        std::vector<std::uint32_t> all(m_entries.size());
        for (std::uint32_t i = 0; i < all.size(); ++i)
            all[i] = i;
        const std::uint32_t root = NewNode();  // the first slot: 516
        // The + 1 turns the inclusive extent into the half-open form of Region: 0 to 999 becomes
        // [0, 1000). It is added in 64 bits so that an edge at INT32_MAX does not overflow.
        FillNode(root, {extent.x1, extent.y1, std::int64_t{extent.x2} + 1, std::int64_t{extent.y2} + 1}, all,
                 0);
    }

    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    QudWriterReport report;

  private:
    // Growing m_bytes can move its storage, so the builder passes offsets around and calls data()
    // afresh for each store. A pointer held across this call would dangle.
    std::uint32_t NewBlock() {
        const auto offset = static_cast<std::uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + L::kBlockSize, 0);
        return offset;
    }

    std::uint32_t NewNode() {
        // The remainder is the slot's position within its block; a node that would run past the
        // block's end opens a new one. Buckets allocated in between do not touch m_nextNode, so
        // later nodes go on filling the older node block.
        if (m_nextNode == 0 || m_nextNode % L::kBlockSize + L::kNodeSize > L::kBlockSize) {
            const std::uint32_t block = NewBlock();
            kernel::StoreU16(m_bytes.data() + block, L::kRootBlockTagValue);
            m_nextNode = block + 4;
        }
        const std::uint32_t node = m_nextNode;
        m_nextNode += L::kNodeSize;
        ++report.nodes;
        return node;
    }

    // Called once the children exist, because their offsets are known only then. The order is low
    // x and low y, high x and low y, low x and high y, high x and high y; a negative split is
    // stored as its two's complement bits.
    void SetNode(std::uint32_t node, const std::array<std::uint32_t, 4>& children, std::int32_t sx,
                 std::int32_t sy) {
        for (std::size_t i = 0; i < 4; ++i)
            kernel::StoreU32(m_bytes.data() + node + L::kNodeChildren + 4 * i, children[i]);
        kernel::StoreU32(m_bytes.data() + node + L::kNodeSplitX, static_cast<std::uint32_t>(sx));
        kernel::StoreU32(m_bytes.data() + node + L::kNodeSplitY, static_cast<std::uint32_t>(sy));
    }

    // Callers must pass at most kMaxBucketEntries items, since a bucket is one block and nothing
    // here checks the count. The indices in items are turned into element numbers, which is what
    // the file holds.
    std::uint32_t NewBucket(std::span<const std::uint32_t> items) {
        const std::uint32_t block = NewBlock();
        kernel::StoreU16(m_bytes.data() + block + L::kBucketCount, static_cast<std::uint16_t>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i)
            kernel::StoreU32(m_bytes.data() + block + L::kBucketEntries + 4 * i,
                             m_entries[items[i]].grNumber);
        ++report.buckets;
        report.bucketEntries += items.size();
        return block;
    }

    struct Region {
        std::int64_t x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
    };

    // With the default target, 100 entries make a leaf and 101 are split. A region one unit wide
    // and high is a leaf too, because no split could divide it.
    bool IsLeaf(const Region& r, std::size_t count, std::uint32_t depth) const {
        return count <= m_options.bucketTarget || depth >= m_options.maxDepth ||
               (r.x1 - r.x0 <= 1 && r.y1 - r.y0 <= 1);
    }

    // The child offset of a region's entries: none, a bucket, or a node of its own.
    std::uint32_t Child(const Region& r, const std::vector<std::uint32_t>& items, std::uint32_t depth) {
        if (items.empty()) return L::kEmptyChild;
        // A leaf may still hold more than one bucket takes. With 300 entries at the depth limit
        // this test fails, a node is made, and FillNode finds the leaf again and chains the
        // entries in four buckets of 75.
        if (items.size() <= L::kMaxBucketEntries && IsLeaf(r, items.size(), depth)) return NewBucket(items);
        const std::uint32_t node = NewNode();
        FillNode(node, r, items, depth);
        return node;
    }

    // Splits the region at its centre into the node's four quadrants, or keeps its entries in a chain when
    // it is a leaf or splitting would not shrink them.
    void FillNode(std::uint32_t node, const Region& r, const std::vector<std::uint32_t>& items,
                  std::uint32_t depth) {
        if (IsLeaf(r, items.size(), depth)) return FillChain(node, items);
        // The sum is made in 64 bits, so it cannot overflow. The lower clamp stops at INT32_MIN +
        // 1 because no coordinate is less than INT32_MIN, which would leave the low side empty.
        auto sx =
            static_cast<std::int32_t>(std::clamp<std::int64_t>((r.x0 + r.x1) / 2, INT32_MIN + 1, INT32_MAX));
        auto sy =
            static_cast<std::int32_t>(std::clamp<std::int64_t>((r.y0 + r.y1) / 2, INT32_MIN + 1, INT32_MAX));
        // An extent of -1000 to 999 on both axes has its centre at (0, 0) and is split at (1, 0)
        // instead. The tests and quadrants below use the moved value, so they agree with what is
        // stored.
        if (sx == 0 && sy == 0) sx = 1;  // (0, 0) means "all four children"
        std::array<std::vector<std::uint32_t>, 4> parts;
        for (const std::uint32_t i : items) {
            const CBox& b = m_entries[i].box;
            // A box across the split counts on both sides: x from 5 to 15 with sx = 10 is low and
            // high, while one that starts at 10 is only high. As boxes are normalised, at least
            // one flag per axis is true and no entry is lost.
            const bool lowX = b.x1 < sx;
            const bool highX = b.x2 >= sx;
            const bool lowY = b.y1 < sy;
            const bool highY = b.y2 >= sy;
            if (lowX && lowY) parts[0].push_back(i);
            if (highX && lowY) parts[1].push_back(i);
            if (lowX && highY) parts[2].push_back(i);
            if (highX && highY) parts[3].push_back(i);
        }
        const std::size_t largest =
            std::max({parts[0].size(), parts[1].size(), parts[2].size(), parts[3].size()});
        // When one quadrant would receive all the entries, as with 150 elements stacked on one
        // spot, splitting could repeat them down to the depth limit. They go into a chain at once.
        if (largest == items.size()) return FillChain(node, items);
        const std::array<Region, 4> quadrants = {Region{r.x0, r.y0, sx, sy}, Region{sx, r.y0, r.x1, sy},
                                                 Region{r.x0, sy, sx, r.y1}, Region{sx, sy, r.x1, r.y1}};
        std::array<std::uint32_t, 4> children{};
        for (std::size_t q = 0; q < 4; ++q) {
            children[q] = Child(quadrants[q], parts[q], depth + 1);
            // Swapping with an empty vector releases the memory, which clear() would keep, before
            // the next quadrant's subtree is built.
            std::vector<std::uint32_t>().swap(parts[q]);
        }
        SetNode(node, children, sx, sy);
    }

    // A node of split (0, 0), which every window passes on to all four children, over buckets of at most
    // 125 entries and, for more, further such nodes.
    void FillChain(std::uint32_t node, std::span<const std::uint32_t> items) {
        std::array<std::uint32_t, 4> children{};
        // Rounding up makes four parts cover all the items: 150 give 38, 38, 38 and 36, and 5 give
        // 2, 2, 1 and none. The std::min calls below stop the later parts at the end of the list.
        const std::size_t quarter = (items.size() + 3) / 4;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t from = std::min(items.size(), i * quarter);
            const std::span<const std::uint32_t> part =
                items.subspan(from, std::min(items.size(), from + quarter) - from);
            // An empty part keeps the zero its child slot started with. With no entries at all,
            // the root is therefore written without a single bucket.
            if (part.empty()) continue;
            if (part.size() <= L::kMaxBucketEntries) {
                children[i] = NewBucket(part);
            } else {
                // Reached with more than 500 items when a bucket takes 125: 600 give parts of 150,
                // and each becomes a node that is divided once more.
                children[i] = NewNode();
                FillChain(children[i], part);
            }
        }
        SetNode(node, children, 0, 0);
    }

    std::span<const QudEntry> m_entries;
    const QudWriterOptions m_options;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_nextNode = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeQuadtree(std::span<const QudEntry> entries, const CBox& extent,
                                         const QudWriterOptions& options, QudWriterReport* report) {
    QudBuilder builder(entries, options);
    builder.Build(extent);
    builder.report.fileSize = static_cast<std::uint32_t>(builder.Bytes().size());
    if (report != nullptr) *report = builder.report;
    // Bytes() returns a reference, so without std::move the whole image would be copied.
    return std::move(builder.Bytes());
}

// Appends to out without clearing it. Pass an empty vector, since out.empty() is what tells that
// no live element was found.
vn_ret CollectElementBoxes(const std::string& grfPath, std::vector<QudEntry>& out, CBox* extent) {
    VN_GraphicsFile file;
    if (const vn_ret rc = file.Open(grfPath.c_str(), CZEB_File_w32::kModeRead); rc != vn_ret::Success)
        return rc;
    // Starts inside out, so the first live element's box replaces all four edges.
    CBox all(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    VN_GrRecord record;
    std::uint32_t at = 0;
    // Position 0 is both the first element and the end mark, so it has to be read before the test.
    // An element that cannot be read is passed over and the walk goes on.
    do {
        // The read gets a copy of the position, so at still names this element when it is recorded
        // and when NextElement steps on from it.
        std::uint32_t next = at;
        if (file.ReadElement(next, record, VN_GraphicsFile::kPartAll) == vn_ret::Success) {
            const GrfElementHeader& header = record.GetElement().header;
            if ((header.flags & (VN_GrFormat::kFlagDelete | VN_GrFormat::kFlagAltered)) == 0) {
                CBox box;
                (void)record.GetExtents(box);  // always succeeds
                out.push_back({at, box});
                all = CBox(std::min(all.x1, box.x1), std::min(all.y1, box.y1), std::max(all.x2, box.x2),
                           std::max(all.y2, box.y2));
            }
        }
    } while (file.NextElement(at) == vn_ret::Success && at != 0);
    if (extent != nullptr) *extent = out.empty() ? CBox() : all;
    return vn_ret::Success;
}

vn_ret WriteSampleQuadtree(const std::string& grfPath, const std::string& qudPath, QudWriterReport* report) {
    std::vector<QudEntry> entries;
    CBox extent;
    if (const vn_ret rc = CollectElementBoxes(grfPath, entries, &extent); rc != vn_ret::Success) return rc;
    // Uses the default options, a target of 100 entries and a depth of 20. The report is filled
    // here, before the write, so it is set even when WriteFailed is returned.
    const std::vector<std::uint8_t> bytes = EncodeQuadtree(entries, extent, {}, report);
    return WriteWholeFile(qudPath, bytes) ? vn_ret::Success : vn_ret::WriteFailed;
}

}  // namespace tolvan_sample
