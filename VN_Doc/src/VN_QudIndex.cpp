// The quadtree index: its bounds-checked node and bucket codec, the resumable window walk, and the
// bucket counts.
#include "VN_Doc/VN_QudIndex.h"

#include <algorithm>
#include <new>

#include "VN_Doc/VN_GrFormat.h"
#include "VN_QudRuns.h"

using VN_GrFormat::LoadI32;
using VN_GrFormat::LoadU16;
using VN_GrFormat::LoadU32;
namespace L = VN_QudLayout;

// ---- Codec ------------------------------------------------------------------------------------------

namespace VN_QudFormat {

// Looks only at fixed places near the start of the file. Damage deeper in the tree passes here and
// shows up as MapFailed once a walk reaches it.
vn_ret CheckHeader(std::span<const std::uint8_t> file) {
    // Must come first: the loads below have no bounds check of their own.
    if (file.size() < L::kHeaderCheckSize) return vn_ret::InvalidQuadtree;
    const std::uint16_t kind = LoadU16(file.data() + L::kHeaderKind);
    if (kind != 0 && kind != L::kHeaderKindAlternative) return vn_ret::InvalidQuadtree;
    if (LoadU16(file.data() + L::kHeaderTag) != L::kHeaderTagValue) return vn_ret::InvalidQuadtree;
    if (LoadU16(file.data() + L::kRootBlockTag) != L::kRootBlockTagValue) return vn_ret::InvalidQuadtree;
    return vn_ret::Success;
}

bool DecodeNode(std::span<const std::uint8_t> file, std::uint32_t offset, QudNode& out) {
    // A block's first byte never starts a node. This also refuses offset 0, which is a multiple of
    // any block size.
    if (offset % L::kBlockSize == 0) return false;
    // Widened to 64 bits because an offset close to UINT32_MAX plus the node size would wrap and
    // pass the test.
    if (static_cast<std::uint64_t>(offset) + L::kNodeSize > file.size()) return false;
    const std::uint8_t* p = file.data() + offset;
    for (std::size_t i = 0; i < 4; ++i)
        out.child[i] = LoadU32(p + L::kNodeChildren + 4 * i);
    out.splitX = LoadI32(p + L::kNodeSplitX);
    out.splitY = LoadI32(p + L::kNodeSplitY);
    return true;
}

// Sets entries and count only after every check has passed. The span points into the file's bytes
// without copying them, so it is valid only while their owner lives.
bool BucketEntries(std::span<const std::uint8_t> file, std::uint32_t offset,
                   std::span<const std::uint8_t>& entries, std::uint32_t& count) {
    if (!L::IsBucketOffset(offset)) return false;
    if (static_cast<std::uint64_t>(offset) + L::kBucketEntries > file.size()) return false;
    const std::uint32_t n = LoadU16(file.data() + offset + L::kBucketCount);
    if (n > L::kMaxBucketEntries) return false;
    // The stored count is not trusted to fit: 3 entries need 12 bytes after the start of the
    // entries, and all of them must lie inside the file.
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + L::kBucketEntries + 4ull * n;
    if (end > file.size()) return false;
    entries = file.subspan(offset + L::kBucketEntries, 4 * n);
    count = n;
    return true;
}

// Expects x1 <= x2 and y1 <= y2. Then at least one side of each axis is met, and the result is 1,
// 2 or 4 children. Empty children are included; callers skip them.
std::uint32_t ChildrenMeeting(const QudNode& node, const CBox& window, std::array<std::uint32_t, 4>& out) {
    bool lowX = true;
    bool highX = true;
    bool lowY = true;
    bool highY = true;
    // A split point of 0, 0 counts as no split, so all four children are taken whatever the
    // window.
    if (node.splitX != 0 || node.splitY != 0) {
        // A coordinate equal to the split belongs to the high side. With the split at 100, 50 and
        // a window of x 20 to 80, y 60 to 90, only lowX and highY hold, which leaves child 2.
        lowY = node.splitY > window.y1;
        highY = node.splitY <= window.y2;
        lowX = node.splitX > window.x1;
        highX = node.splitX <= window.x2;
    }
    std::uint32_t n = 0;
    if (lowX && highY) out[n++] = node.child[2];
    if (lowX && lowY) out[n++] = node.child[0];
    if (highX && highY) out[n++] = node.child[3];
    if (highX && lowY) out[n++] = node.child[1];
    return n;
}

}  // namespace VN_QudFormat

namespace {

// ChildrenMeeting depends on this: with x1 = 80, x2 = 20 and a split at 50, neither lowX nor highX
// would hold and the walk would miss everything.
CBox Normalised(CBox box) {
    if (box.x1 > box.x2) std::swap(box.x1, box.x2);
    if (box.y1 > box.y2) std::swap(box.y1, box.y2);
    return box;
}

// The cursor's next node, or MapFailed when the walk has visited more nodes than the file can hold (a
// cycle) or the offset holds no node.
vn_ret NextNode(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& pending,
                std::uint64_t& visits, QudNode& node) {
    // Taking from the back makes the walk depth first. The caller must have checked that pending
    // is not empty.
    const std::uint32_t offset = pending.back();
    pending.pop_back();
    // visits lives as long as the walk, not one batch, so a cycle is caught even when it spreads
    // over many calls.
    if (++visits > file.size() / L::kNodeSize) return vn_ret::MapFailed;
    if (!VN_QudFormat::DecodeNode(file, offset, node)) return vn_ret::MapFailed;
    return vn_ret::Success;
}

// One step of a window walk: takes the next node, queues its inner children that meet the box and hands
// each bucket that meets it to onBucket, which returns false for a bucket it cannot read (MapFailed).
template <class OnBucket>
vn_ret StepWalk(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& pending,
                std::uint64_t& visits, const CBox& box, OnBucket&& onBucket) {
    QudNode node;
    if (const vn_ret rc = NextNode(file, pending, visits, node); rc != vn_ret::Success) return rc;
    std::array<std::uint32_t, 4> children{};
    const std::uint32_t n = VN_QudFormat::ChildrenMeeting(node, box, children);
    // The children lie in other blocks of the mapping: ask for all of them before the first is read.
    for (std::uint32_t i = 0; i < n; ++i)
        if (children[i] < file.size()) __builtin_prefetch(file.data() + children[i]);
    // Buckets are handed over at once while inner nodes wait on the stack. If children 2, 0, 3 and
    // 1 are all inner nodes, child 1 is walked next, being the last one pushed.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t child = children[i];
        if (child == L::kEmptyChild) continue;
        if (!L::IsBucketOffset(child)) {
            pending.push_back(child);
            continue;
        }
        if (!onBucket(child)) return vn_ret::MapFailed;
    }
    return vn_ret::Success;
}

// Counts check each bucket as the walk would read it, so a tree that cannot be walked cannot be counted.
bool IsReadableBucket(std::span<const std::uint8_t> file, std::uint32_t offset) {
    std::span<const std::uint8_t> entries;
    std::uint32_t count = 0;
    return VN_QudFormat::BucketEntries(file, offset, entries, count);
}

}  // namespace

// ---- Cursor -------------------------------------------------------------------------------------------

VN_QudCursor::VN_QudCursor(std::shared_ptr<const void> keep, std::span<const std::uint8_t> file)
    : m_keep(std::move(keep)), m_file(file) {
    // Room for a deep walk and a batch's buckets at once, instead of growing a step at a time.
    m_pending.reserve(64);
    m_runs.reserve(64);
    Reset();
}

// Puts only the root on the stack and restarts the visit limit. With an empty file nothing is
// pending, so a walk ends at once with Success.
void VN_QudCursor::Reset() {
    m_pending.clear();
    m_visits = 0;
    if (!m_file.empty()) m_pending.push_back(L::kRootOffset);
}

// ---- Index --------------------------------------------------------------------------------------------

VN_QudIndex::VN_QudIndex(CZEB_FileSystem* fs) : m_file(fs) {}

VN_QudIndex::~VN_QudIndex() {
    Close();
}

vn_ret VN_QudIndex::Open(const char* path, std::uint32_t mode) {
    using F = CZEB_File_w32;
    // The earlier tree goes before the new path is tried, so a failed Open leaves the index
    // without a tree.
    Close();
    // "Open always" would create a missing file; as "open existing" the call fails instead.
    if ((mode & F::kModeOpenAlways) != 0) mode = (mode & ~F::kModeOpenAlways) | F::kModeOpenExisting;
    // The flags that write, create, truncate, copy or delete are removed, since the index only
    // maps the file for reading.
    mode &= ~(F::kModeWrite | F::kModeCreateNew | F::kModeCreateAlways | F::kModeTruncateExisting |
              F::kModeTempCopy | F::kModeDeleteOnClose);
    if (!m_file.Open(path, mode)) return vn_ret::OpenFailed;
    if (m_file.Map(F::kMapReadOnly) == nullptr) {
        m_file.Close();
        return vn_ret::MapFailed;
    }
    // The snapshot shares ownership of the mapping, so its bytes stay valid for cursors that
    // copied the snapshot.
    std::shared_ptr<const CZEB_Mapping> mapping = m_file.GetMapping();
    const std::span<const std::uint8_t> bytes(mapping->Data(), mapping->Size());
    const vn_ret rc = Accept({mapping, bytes});
    if (rc != vn_ret::Success) m_file.Close();
    return rc;
}

// keep is stored beside the span and must own the bytes; if it is null, the caller has to keep
// them alive for the index and its cursors.
vn_ret VN_QudIndex::OpenBytes(std::span<const std::uint8_t> file, std::shared_ptr<const void> keep) {
    Close();
    return Accept({std::move(keep), file});
}

vn_ret VN_QudIndex::Accept(const Snapshot& snapshot) {
    // Checked before any member changes, so a refused file never becomes the snapshot.
    if (const vn_ret rc = VN_QudFormat::CheckHeader(snapshot.file); rc != vn_ret::Success) return rc;
    m_snapshot = snapshot;
    (void)SetTotalBuckets(0);  // always succeeds: a new tree is counted anew
    // Set last, with release order: a thread that acquires the flag as true also sees the snapshot
    // stored above.
    m_loaded.store(true, std::memory_order_release);
    return vn_ret::Success;
}

bool VN_QudIndex::Close() {
    m_loaded.store(false, std::memory_order_release);
    // Drops only the index's share of the bytes; a cursor made earlier still holds its own.
    m_snapshot = {};
    return m_file.Close();
}

bool VN_QudIndex::Commit(const char* newPath) {
    return m_file.Commit(newPath);
}

vn_ret VN_QudIndex::GetNode(std::uint32_t offset, QudNode& out) const {
    if (!IsLoaded()) return vn_ret::NotOpen;
    return VN_QudFormat::DecodeNode(m_snapshot.file, offset, out) ? vn_ret::Success : vn_ret::MapFailed;
}

// The caller owns the new cursor. Without a loaded tree it gets an empty snapshot and so has
// nothing to walk.
VN_QudCursor* VN_QudIndex::CreateCursor() {
    const Snapshot snapshot = IsLoaded() ? m_snapshot : Snapshot{};
    return new (std::nothrow) VN_QudCursor(snapshot.keep, snapshot.file);
}

// Only sets a flag. The walks test it between nodes, so a step already under way still finishes.
vn_ret VN_QudIndex::StopQuery(VN_QudCursor* cursor) {
    if (cursor == nullptr) return vn_ret::Refused;
    cursor->m_stop.Set();
    return vn_ret::Success;
}

// Appends to the buffer after the count entries already there and records in m_runs where each
// bucket's entries begin. The stack stays in the cursor, so a call after MorePending goes on with
// the next node.
vn_ret VN_QudIndex::WalkWindow(VN_QudCursor* cursor, const CBox& window, std::uint32_t* buffer,
                               std::uint32_t capacity, std::uint32_t& count,
                               std::uint32_t& bucketsDone) const {
    if (cursor == nullptr || buffer == nullptr) return vn_ret::Failed;
    const CBox box = Normalised(window);
    const std::span<const std::uint8_t> file = cursor->m_file;
    cursor->m_runs.clear();
    auto takeBucket = [&](std::uint32_t bucket) {
        std::span<const std::uint8_t> entries;
        std::uint32_t entryCount = 0;
        if (!VN_QudFormat::BucketEntries(file, bucket, entries, entryCount)) return false;
        // With count at 40, a bucket of 12 entries begins a run at 40 and moves count to 52. An
        // unreadable bucket has returned before this and adds no run.
        cursor->m_runs.push_back(count);
        std::uint32_t* const run = buffer + count;
        // Each entry compared with the one before it held in a register, not read back from the run.
        bool sorted = true;
        // Zero is the smallest unsigned value, so the first entry always passes the comparison.
        std::uint32_t last = 0;
        for (std::uint32_t e = 0; e < entryCount; ++e) {
            const std::uint32_t entry = LoadU32(entries.data() + 4 * e);
            run[e] = entry;
            // Equal neighbours count as sorted: 5, 9, 9 passes, while a following 7 clears the
            // flag.
            sorted &= last <= entry;
            last = entry;
        }
        if (!sorted) std::sort(run, run + entryCount);  // a bucket is usually stored sorted
        count += entryCount;
        ++bucketsDone;
        return true;
    };
    while (!cursor->m_pending.empty()) {
        // Room is tested once per node, not per bucket, so kBatchReserve has to cover four full
        // buckets. The first comparison keeps the subtraction from wrapping. Nothing has been
        // popped yet, so no node is lost on return.
        if (capacity < count || capacity - count < kBatchReserve) return vn_ret::MorePending;
        if (cursor->m_stop.IsSet()) return vn_ret::Stopped;
        if (const vn_ret rc = StepWalk(file, cursor->m_pending, cursor->m_visits, box, takeBucket);
            rc != vn_ret::Success)
            return rc;
    }
    return vn_ret::Success;
}

// Gathers one batch through WalkWindow, then sorts and merges it into distinct entries. Repeats
// are dropped only within the buffer, not against entries the caller took out after earlier
// batches.
vn_ret VN_QudIndex::QueryWindow(VN_QudCursor* cursor, const CBox& window, std::uint32_t* buffer,
                                std::uint32_t capacity, std::uint32_t& count,
                                std::uint32_t& bucketsDone) const {
    if (cursor == nullptr || buffer == nullptr || !IsLoaded()) return vn_ret::Failed;
    // Refused here, since the walk would otherwise return MorePending without having moved.
    if (capacity < count || capacity - count < kBatchReserve) return vn_ret::Failed;
    const vn_ret rc = WalkWindow(cursor, window, buffer, capacity, count, bucketsDone);
    // Runs whatever rc is, so a stopped or failed walk also leaves sorted entries. Earlier entries
    // take part: 3, 7 in the buffer and a bucket of 5, 7 give 3, 5, 7, and count becomes 3.
    count = VN_QudRuns::SortRuns(buffer, count, cursor->m_runs, cursor->m_scratch);
    return rc;
}

// Compares the window's buckets with a share of the whole tree's, counting the tree only as far as
// the comparison needs. count is written on Success and set to 0 on TooManyBuckets; other results
// leave it alone.
vn_ret VN_QudIndex::CountWindowBuckets(VN_QudCursor* cursor, const CBox& window, std::uint32_t& count) {
    if (cursor == nullptr || !IsLoaded()) return vn_ret::Failed;
    // The limit of the buckets counted so far; final once the whole tree is counted.
    bool final = m_totalReady.load(std::memory_order_acquire);
    std::uint32_t limit = final ? LimitOf(m_total.load(std::memory_order_acquire)) : 0;
    // Holds only once the total is final: until then LimitCovering counts on until the limit
    // covers the request or the tree ends. For 10 found it asks for 10 + 5 + 1 = 16.
    const auto outgrown = [&](std::uint32_t found) {
        if (found <= limit) return false;
        if (final) return true;
        const std::lock_guard<std::mutex> hold(m_totalLock);
        // Some room beyond this count, so the lock is not taken again at the next bucket.
        limit = LimitCovering(found + found / 2 + 1);
        final = m_totalReady.load(std::memory_order_relaxed);
        return found > limit;
    };
    const CBox box = Normalised(window);
    const std::span<const std::uint8_t> file = cursor->m_file;
    std::uint32_t found = 0;
    auto countBucket = [&](std::uint32_t bucket) {
        if (!IsReadableBucket(file, bucket)) return false;
        ++found;
        return true;
    };
    while (!cursor->m_pending.empty() && !outgrown(found)) {
        if (cursor->m_stop.IsSet()) return vn_ret::Stopped;
        if (const vn_ret rc = StepWalk(file, cursor->m_pending, cursor->m_visits, box, countBucket);
            rc != vn_ret::Success)
            return rc;
    }
    // Tested again because the last step may have emptied the stack and passed the limit at once.
    if (outgrown(found)) {
        count = 0;
        return vn_ret::TooManyBuckets;
    }
    count = found;
    return vn_ret::Success;
}

// Clamps to 32 bits, which a double holds exactly, and drops the fraction of the product.
std::uint32_t VN_QudIndex::LimitOf(std::uint64_t buckets) {
    const auto total = static_cast<std::uint32_t>(std::min<std::uint64_t>(buckets, UINT32_MAX));
    return static_cast<std::uint32_t>(static_cast<double>(total) * kBucketRatio);
}

// The caller must hold m_totalLock, which guards m_totalWalk. The result may stay below needed,
// but only when the total is final.
std::uint32_t VN_QudIndex::LimitCovering(std::uint32_t needed) {
    if (!m_totalReady.load(std::memory_order_relaxed) && IsLoaded())
        CountTotalWhile([needed](std::uint64_t buckets) { return LimitOf(buckets) < needed; });
    // FinishTotal empties m_totalWalk, so a finished count has to be read from m_total; an
    // unfinished one gives its buckets so far.
    if (m_totalReady.load(std::memory_order_relaxed)) return LimitOf(m_total.load(std::memory_order_relaxed));
    return LimitOf(m_totalWalk.buckets);
}

// Continues the saved count from where the last call left it. more is asked only between nodes, so
// a call may count up to four buckets beyond the point where it turns false.
template <class More>
void VN_QudIndex::CountTotalWhile(const More& more) {
    TotalWalk& walk = m_totalWalk;
    const std::span<const std::uint8_t> file = m_snapshot.file;
    // An empty stack alone could mean either a new walk or a finished one; the flag tells them
    // apart.
    if (!walk.started) {
        walk = TotalWalk{};
        walk.started = true;
        walk.pending.push_back(L::kRootOffset);
    }
    // Every child of every node, whatever its split point: the same walk as a window walk's order.
    while (!walk.pending.empty() && more(walk.buckets)) {
        QudNode node;
        if (NextNode(file, walk.pending, walk.visits, node) != vn_ret::Success)
            return FinishTotal(vn_ret::MapFailed);
        for (const std::uint32_t child : {node.child[2], node.child[0], node.child[3], node.child[1]}) {
            if (child == L::kEmptyChild) continue;
            if (!L::IsBucketOffset(child)) {
                walk.pending.push_back(child);
                continue;
            }
            if (!IsReadableBucket(file, child)) return FinishTotal(vn_ret::MapFailed);
            ++walk.buckets;
        }
    }
    // Also reached when more turned false at the very last node; the count is then complete and is
    // made final.
    if (walk.pending.empty()) FinishTotal(vn_ret::Success);
}

// A failed count is final too, with a total of 0: it is not tried again, and the limit drawn from
// it is 0.
void VN_QudIndex::FinishTotal(vn_ret rc) {
    const std::uint64_t buckets = m_totalWalk.buckets;
    m_total.store(
        rc == vn_ret::Success ? static_cast<std::uint32_t>(std::min<std::uint64_t>(buckets, UINT32_MAX)) : 0,
        std::memory_order_relaxed);
    m_totalResult.store(VN_Code(rc), std::memory_order_relaxed);
    // Stored after the total and its result, with release order, so a reader that acquires true
    // sees both.
    m_totalReady.store(true, std::memory_order_release);
    m_totalWalk = TotalWalk{};  // the stack's memory goes; the total is final
}

vn_ret VN_QudIndex::CountAllBuckets(std::uint32_t* total) {
    if (!m_totalReady.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> hold(m_totalLock);
        // Asked again under the lock, as another thread may have finished the count while this one
        // waited.
        if (!m_totalReady.load(std::memory_order_relaxed) && IsLoaded())
            CountTotalWhile([](std::uint64_t) { return true; });
    }
    if (total != nullptr) *total = m_total.load(std::memory_order_acquire);
    return static_cast<vn_ret>(m_totalResult.load(std::memory_order_acquire));
}

// A total other than 0 is taken as final and spares the walk. Zero means not known, which is how
// Accept discards the count of the previous tree.
vn_ret VN_QudIndex::SetTotalBuckets(std::uint32_t total) {
    const std::lock_guard<std::mutex> hold(m_totalLock);
    m_total.store(total, std::memory_order_relaxed);
    m_totalResult.store(VN_Code(vn_ret::Success), std::memory_order_relaxed);
    m_totalWalk = TotalWalk{};  // a count begun before starts again when one is needed
    m_totalReady.store(total != 0, std::memory_order_release);
    return vn_ret::Success;
}
