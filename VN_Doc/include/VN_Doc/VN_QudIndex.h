// VN_QudIndex: the quadtree spatial index of a drawing (".qud", ".dbq"), mapped read-only. It answers
// which Gr# lie in the buckets a window meets (resumable, sorted, de-duplicated batches) and how many
// buckets a window or the whole tree has. The system never writes a quadtree.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "TolvanCore/CZEB_Event.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

// The file, little-endian, in 512-byte blocks addressed by byte offset. Block 0 is the header; block 1
// starts with a marker word and holds the root node at 516. A child offset that is a multiple of 512
// names a bucket (a whole block), any other offset a 24-byte node.
namespace VN_QudLayout {
inline constexpr std::uint32_t kBlockSize = 512;
inline constexpr std::uint32_t kHeaderKind = 0;  // u16: 0 or 16
inline constexpr std::uint16_t kHeaderKindAlternative = 16;
inline constexpr std::uint32_t kHeaderTag = 2;  // u16: 12
inline constexpr std::uint16_t kHeaderTagValue = 12;
inline constexpr std::uint32_t kRootBlockTag = 512;  // u16: 2
inline constexpr std::uint16_t kRootBlockTagValue = 2;
inline constexpr std::uint32_t kHeaderCheckSize = kRootBlockTag + 2;  // bytes the header check reads
inline constexpr std::uint32_t kRootOffset = 516;

// Node: four u32 children (0: x < sx, y < sy; 1: x >= sx, y < sy; 2: x < sx, y >= sy; 3: x >= sx,
// y >= sy), then the i32 split point. A split point of (0, 0) sends every window to all four children.
inline constexpr std::uint32_t kNodeSize = 24;
inline constexpr std::uint32_t kNodeChildren = 0;
inline constexpr std::uint32_t kNodeSplitX = 16;
inline constexpr std::uint32_t kNodeSplitY = 20;

// Bucket: u16 entry count at 2, the u32 Gr# entries from 12.
inline constexpr std::uint32_t kBucketCount = 2;
inline constexpr std::uint32_t kBucketEntries = 12;
inline constexpr std::uint32_t kMaxBucketEntries = 125;  // (512 - 12) / 4

// A child offset of 0 is an empty child: neither a node nor a bucket.
inline constexpr std::uint32_t kEmptyChild = 0;

constexpr bool IsBucketOffset(std::uint32_t offset) {
    return offset != kEmptyChild && offset % kBlockSize == 0;
}
}  // namespace VN_QudLayout

struct QudNode {
    std::array<std::uint32_t, 4> child{};
    std::int32_t splitX = 0;
    std::int32_t splitY = 0;
    friend bool operator==(const QudNode&, const QudNode&) = default;
};

// Pure codec of the layout above; reads only the span it is given and never trusts a stored offset.
namespace VN_QudFormat {
// Success, or InvalidQuadtree (5) when the three header words are wrong or the file is too short for them.
vn_ret CheckHeader(std::span<const std::uint8_t> file);
// The node at offset; false when the offset is not a node offset or the node does not lie in the file.
bool DecodeNode(std::span<const std::uint8_t> file, std::uint32_t offset, QudNode& out);
// The entries of the bucket at offset; false when the offset is not a bucket offset, the bucket claims
// more than 125 entries or its entries do not lie in the file.
bool BucketEntries(std::span<const std::uint8_t> file, std::uint32_t offset,
                   std::span<const std::uint8_t>& entries, std::uint32_t& count);
// The children of node that a normalised window meets, in the walk's order (child 2, 0, 3, 1), empty
// children included; returns how many were written. The window reaches the low side of a split when
// split > low bound and the high side when split <= high bound (all signed), so a window whose edge lies
// on a split line meets only the high side.
std::uint32_t ChildrenMeeting(const QudNode& node, const CBox& window, std::array<std::uint32_t, 4>& out);
}  // namespace VN_QudFormat

class VN_QudIndex;

// The state of one resumable walk, owned by its caller (VN_QudIndex::CreateCursor / DeleteCursor).
// One thread walks a cursor at a time; StopQuery may come from any thread. The cursor keeps the
// mapping it was made on, so it stays valid even when the index is closed meanwhile.
class VN_QudCursor {
  public:
    ~VN_QudCursor() = default;
    VN_QudCursor(const VN_QudCursor&) = delete;
    VN_QudCursor& operator=(const VN_QudCursor&) = delete;

    // Empties the stack and pushes the root again, after a count consumed the cursor. A stop stays set.
    void Reset();
    bool IsStopped() const { return m_stop.IsSet(); }
    bool IsFinished() const { return m_pending.empty(); }

  private:
    friend class VN_QudIndex;
    VN_QudCursor(std::shared_ptr<const void> keep, std::span<const std::uint8_t> file);

    const std::shared_ptr<const void> m_keep;  // holds the mapping of m_file
    const std::span<const std::uint8_t> m_file;
    std::vector<std::uint32_t> m_pending;  // node offsets still to visit, last in first out
    std::uint64_t m_visits = 0;            // nodes visited since creation or Reset
    // Where each bucket's entries begin in the caller's buffer during one walk, and the merge's second
    // buffer: a batch is sorted by merging the buckets' runs, with no allocation once they have grown.
    std::vector<std::uint32_t> m_runs;
    std::vector<std::uint32_t> m_scratch;
    CZEB_Event m_stop;  // set by StopQuery, never reset
};

// Thread rules: the file never changes while it is open. Any number of threads may create cursors,
// query, count and read nodes at once; each walk reads the nodes straight from the mapping its cursor
// holds, so walks never wait for one another. The only shared state is the bucket total, counted at
// most once, lazily, under its own lock. Open, OpenBytes and Close must not race with any other call (the
// owner opens the index before sharing it and closes it after the walks have ended; a cursor made before
// Close still finishes on its own mapping).
//
// Damaged files: every node and bucket offset is checked against the file, a bucket may hold at most
// 125 entries, and a walk visits at most (file size / 24) nodes, so cyclic or out-of-range offsets end a
// walk or count with MapFailed (16), never with a hang or a fault.
class VN_QudIndex {
  public:
    static constexpr double kBucketRatio = 0.8;  // a window meeting more of all buckets is not worth it
    // A walk returns MorePending when fewer entries are free: four full buckets, the most one node adds.
    static constexpr std::uint32_t kBatchReserve = 4 * VN_QudLayout::kMaxBucketEntries;

    // fs: the file system of the underlying file (null: the current one at each call); must outlive this.
    explicit VN_QudIndex(CZEB_FileSystem* fs = nullptr);
    ~VN_QudIndex();  // closes the file
    VN_QudIndex(const VN_QudIndex&) = delete;
    VN_QudIndex& operator=(const VN_QudIndex&) = delete;

    // Opens the file read-only whatever the mode word asks (write, create, truncate, temporary copy,
    // delete-on-close and open-always are dropped; the file must exist) and maps it. Success; OpenFailed
    // (13); MapFailed (16); InvalidQuadtree (5), after which the file is closed again. The bucket total
    // is forgotten.
    vn_ret Open(const char* path, std::uint32_t mode);
    // The same over bytes in memory (tests and fuzzing); keep holds them alive (null: the caller keeps
    // them alive until Close and every cursor made on them is deleted).
    vn_ret OpenBytes(std::span<const std::uint8_t> file, std::shared_ptr<const void> keep = nullptr);
    // Clears the loaded flag, releases this object's mapping and closes the file; the file's result.
    bool Close();
    // The quadtree is never opened for writing, so there is nothing to save: true.
    bool Commit(const char* newPath = nullptr);
    CZEB_String GetFileName() const { return m_file.GetFileName(); }
    bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // The node at offset, from the mapping. Success; NotOpen (12); MapFailed (16) for an offset that
    // holds no node inside the file.
    vn_ret GetNode(std::uint32_t offset, QudNode& out) const;

    // A cursor holding the root; counts nothing (the total is counted only as far as a window count
    // needs it). The caller owns it and frees it with DeleteCursor (or delete). Null only when no memory
    // is left.
    VN_QudCursor* CreateCursor();
    static void DeleteCursor(VN_QudCursor* cursor) { delete cursor; }  // null does nothing
    // Sets the cursor's stop event; any thread. Success (Refused for null).
    static vn_ret StopQuery(VN_QudCursor* cursor);

    // Appends the Gr# of the next buckets the window meets to buffer[count ...], up to the capacity, then
    // sorts buffer[0, count) and removes duplicates (count becomes the number of distinct entries);
    // bucketsDone grows by the buckets read. Success: the walk is complete; MorePending (24): fewer than
    // kBatchReserve entries are free, call again (with count 0 once the batch is used); Stopped (21),
    // the buffer holds what came before the stop; Failed (22) for fewer than kBatchReserve free entries
    // on entry, a null argument or an index that is not loaded; MapFailed (16) for a damaged file.
    vn_ret QueryWindow(VN_QudCursor* cursor, const CBox& window, std::uint32_t* buffer,
                       std::uint32_t capacity, std::uint32_t& count, std::uint32_t& bucketsDone) const;
    // The walk behind QueryWindow, without merging or de-duplication (each bucket's entries come
    // sorted, in the walk's order of buckets); the same results, but no refusal on entry (a buffer with
    // fewer than kBatchReserve free entries gives MorePending at once).
    vn_ret WalkWindow(VN_QudCursor* cursor, const CBox& window, std::uint32_t* buffer, std::uint32_t capacity,
                      std::uint32_t& count, std::uint32_t& bucketsDone) const;

    // Counts the buckets the window meets, stopping early once the count passes the limit (the total
    // times 0.8, truncated). Success with the count; TooManyBuckets (33) with count 0 above the limit;
    // Stopped (21); Failed (22) for a null cursor or an index that is not loaded; MapFailed (16). The
    // cursor is consumed: Reset it before a query.
    //
    // The total is counted lazily: only as many of the tree's buckets as it takes for the limit to
    // reach the window's count so far, the count resuming where it stopped when a later window needs
    // more. So the cost grows with the window, not with the drawing, and the answer is the one a full
    // count gives (the limit only grows as the total does). A tree damaged where the window does not
    // reach may thus give the window's count where a full count would have failed first.
    vn_ret CountWindowBuckets(VN_QudCursor* cursor, const CBox& window, std::uint32_t& count);

    // Counts all buckets of the tree (finishing a lazy count) and keeps the total; later calls (from any
    // thread) wait for that one count and give its result. Success; MapFailed (16) for a damaged tree,
    // whose total is then kept as 0 (so every window that meets a bucket is too many, and renders replay
    // the whole file); Success with 0 while nothing is loaded (counted again once an index is open).
    vn_ret CountAllBuckets(std::uint32_t* total = nullptr);
    // Keeps a total known from an earlier count; 0 forgets it, so the next need counts again. Success.
    vn_ret SetTotalBuckets(std::uint32_t total);

  private:
    struct Snapshot {
        std::shared_ptr<const void> keep;
        std::span<const std::uint8_t> file;
    };

    // The walk of the total count, resumable: the count of a window stops it as soon as the limit
    // covers that window. Guarded by m_totalLock.
    struct TotalWalk {
        std::vector<std::uint32_t> pending;
        std::uint64_t visits = 0;
        std::uint64_t buckets = 0;
        bool started = false;
    };

    vn_ret Accept(const Snapshot& snapshot);
    // Counts on until the limit of the buckets counted so far reaches `needed` or the tree is done, and
    // gives the limit then (the full limit when done). Holds m_totalLock.
    std::uint32_t LimitCovering(std::uint32_t needed);
    // Walks the total count on while `more(buckets counted so far)` holds. Holds m_totalLock.
    template <class More>
    void CountTotalWhile(const More& more);
    // Keeps the total (0 for a failed count) and the count's result; the total is final. Holds
    // m_totalLock.
    void FinishTotal(vn_ret rc);
    // The limit of a total: total x 0.8, truncated.
    static std::uint32_t LimitOf(std::uint64_t buckets);
    static std::uint64_t VisitLimit(std::span<const std::uint8_t> file) {
        return file.size() / VN_QudLayout::kNodeSize;
    }

    CZEB_File_w32 m_file;
    Snapshot m_snapshot;  // set by Open, cleared by Close
    std::atomic<bool> m_loaded{false};

    // The bucket total: counted once under m_totalLock; readers take the fast path once it is ready.
    std::mutex m_totalLock;
    TotalWalk m_totalWalk;  // guarded by m_totalLock
    std::atomic<bool> m_totalReady{false};
    std::atomic<std::uint32_t> m_total{0};
    std::atomic<std::uint32_t> m_totalResult{0};  // the vn_ret of the count
};
