// The merge of a quadtree batch's sorted runs: pairwise passes, the last dropping the repeats, an entry at
// a time or, where the processor has AVX2, eight at a time through a bitonic merge of two vectors.
#include "VN_QudRuns.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#define VN_QUD_RUNS_WIDE 1
#include <immintrin.h>
#endif

namespace VN_QudRuns {

namespace {

// Merges the sorted runs [a, aEnd) and [b, bEnd) into out; returns the end of the output. Runs that do
// not overlap (buckets of neighbouring regions often hold neighbouring Gr#) are only copied. (A merge
// without branches on the data measured slower: overlapping runs still take long stretches from one
// side, which the branch predicts.)
std::uint32_t* MergeTwo(const std::uint32_t* a, const std::uint32_t* aEnd, const std::uint32_t* b,
                        const std::uint32_t* bEnd, std::uint32_t* out) {
    if (a != aEnd && b != bEnd) {
        if (bEnd[-1] < *a) std::swap(a, b), std::swap(aEnd, bEnd);
        if (!(aEnd[-1] <= *b)) {
            while (a != aEnd && b != bEnd) {
                const std::uint32_t x = *a;
                const std::uint32_t y = *b;
                const bool fromB = y < x;
                *out++ = fromB ? y : x;
                a += fromB ? 0 : 1;
                b += fromB ? 1 : 0;
            }
        }
    }
    out = std::copy(a, aEnd, out);
    return std::copy(b, bEnd, out);
}

// Appends the sorted [from, end) to out without its repeated entries, `last` being the entry written
// last; returns the end of the output. Each entry is compared with the one before it held in a register,
// so the stores do not wait on a load of what was just written. out may be from itself, or lie before it.
std::uint32_t* AppendDistinct(const std::uint32_t* from, const std::uint32_t* end, std::uint32_t* out,
                              std::uint32_t last) {
    for (; from != end; ++from) {
        const std::uint32_t v = *from;
        *out = v;
        out += v != last ? 1 : 0;
        last = v;
    }
    return out;
}

// Merges the sorted [a, aEnd) and [b, bEnd) into out after `last`, the entry written last at out[-1],
// without repeated entries (each run may repeat entries too); returns the end of the output.
std::uint32_t* MergeDistinctAfter(const std::uint32_t* a, const std::uint32_t* aEnd, const std::uint32_t* b,
                                  const std::uint32_t* bEnd, std::uint32_t* out, std::uint32_t last) {
    while (a != aEnd && b != bEnd) {
        const std::uint32_t x = *a;
        const std::uint32_t y = *b;
        const bool fromB = y < x;
        const std::uint32_t v = fromB ? y : x;
        *out = v;
        out += v != last ? 1 : 0;
        last = v;
        a += fromB ? 0 : 1;
        b += fromB ? 1 : 0;
    }
    out = AppendDistinct(a, aEnd, out, last);
    return AppendDistinct(b, bEnd, out, out[-1]);
}

// MergeTwo without repeated entries (each run may repeat entries too); returns the end of the output.
std::uint32_t* MergeDistinct(const std::uint32_t* a, const std::uint32_t* aEnd, const std::uint32_t* b,
                             const std::uint32_t* bEnd, std::uint32_t* out) {
    if (a == aEnd) std::swap(a, b), std::swap(aEnd, bEnd);
    if (a == aEnd) return out;
    if (b != bEnd && bEnd[-1] < *a) std::swap(a, b), std::swap(aEnd, bEnd);
    const bool apart = b == bEnd || aEnd[-1] < *b;
    // The first entry is taken as it stands, every later one only where it differs from the last: a
    // store never runs ahead of the entries taken, so the output needs no room beyond them.
    const std::uint32_t first = !apart && *b < *a ? *b++ : *a++;
    *out++ = first;
    if (apart) {
        out = AppendDistinct(a, aEnd, out, first);
        return AppendDistinct(b, bEnd, out, out[-1]);
    }
    return MergeDistinctAfter(a, aEnd, b, bEnd, out, first);
}

// Sorts the entries before the first run on their own and makes them a run, drops the boundaries of runs
// that already follow one another in order (buckets of neighbouring regions often hold neighbouring
// Gr#), and ends the list with count: run i is then [runs[i], runs[i + 1]).
void PrepareRuns(std::uint32_t* buffer, std::uint32_t count, std::vector<std::uint32_t>& runs) {
    if (runs.empty() || runs.front() != 0) {
        const std::uint32_t head = runs.empty() ? count : runs.front();
        std::sort(buffer, buffer + head);
        runs.insert(runs.begin(), 0);
    }
    std::size_t kept = 1;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const std::uint32_t at = runs[i];
        if (at == count) break;
        if (at != runs[kept - 1] && buffer[at - 1] > buffer[at]) runs[kept++] = at;
    }
    runs.resize(kept);
    runs.push_back(count);
}

// One pass of pairwise merges of the runs in `from` into `to`, each merged run where its first half began;
// the runs list then holds the merged runs.
template <class MergeFn>
void MergePass(const std::uint32_t* from, std::uint32_t* to, std::vector<std::uint32_t>& runs,
               MergeFn merge) {
    const std::uint32_t count = runs.back();
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
        const std::uint32_t begin = runs[i];
        const std::uint32_t middle = runs[i + 1];
        const std::uint32_t end = i + 2 < runs.size() ? runs[i + 2] : middle;
        merge(from + begin, from + middle, from + middle, from + end, to + begin);
        runs[kept++] = begin;
    }
    runs[kept++] = count;
    runs.resize(kept);
}

// Merges the prepared runs pairwise with `merge`, the last merge dropping the repeats with
// `mergeDistinct`; returns the distinct count.
template <class MergeFn, class MergeDistinctFn>
std::uint32_t MergeAll(std::uint32_t* buffer, std::uint32_t count, std::vector<std::uint32_t>& runs,
                       std::uint32_t* scratch, MergeFn merge, MergeDistinctFn mergeDistinct) {
    std::uint32_t* from = buffer;
    std::uint32_t* to = scratch;
    while (runs.size() > 3) {
        MergePass(from, to, runs, merge);
        std::swap(from, to);
    }
    if (runs.size() == 2 && from == buffer) {  // one run, in place: the repeats dropped where it lies
        if (count == 0) return 0;
        return static_cast<std::uint32_t>(AppendDistinct(buffer + 1, buffer + count, buffer + 1, buffer[0]) -
                                          buffer);
    }
    // Two runs left (or one in the scratch buffer): the last pass merges them and drops the repeats, into
    // the buffer when the runs lie in the scratch buffer, else into the scratch buffer and back.
    const std::uint32_t middle = runs.size() > 2 ? runs[1] : count;
    std::uint32_t* const target = from == buffer ? to : buffer;
    const auto distinct = static_cast<std::uint32_t>(
        mergeDistinct(from, from + middle, from + middle, from + count, target) - target);
    if (target != buffer) std::copy(target, target + distinct, buffer);
    return distinct;
}

#ifdef VN_QUD_RUNS_WIDE

#define VN_QUD_AVX2 __attribute__((target("avx2,popcnt")))

constexpr std::ptrdiff_t kWidth = 8;  // entries in a vector

__m256i VN_QUD_AVX2 Load(const std::uint32_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Sorts a bitonic vector (rising then falling): compare-exchanges at distances 4, 2 and 1.
__m256i VN_QUD_AVX2 SortBitonic(__m256i v) {
    __m256i other = _mm256_permute2x128_si256(v, v, 1);
    v = _mm256_blend_epi32(_mm256_min_epu32(v, other), _mm256_max_epu32(v, other), 0xF0);
    other = _mm256_shuffle_epi32(v, 0x4E);  // lanes 2, 3, 0, 1 of each half
    v = _mm256_blend_epi32(_mm256_min_epu32(v, other), _mm256_max_epu32(v, other), 0xCC);
    other = _mm256_shuffle_epi32(v, 0xB1);  // lanes 1, 0, 3, 2 of each half
    return _mm256_blend_epi32(_mm256_min_epu32(v, other), _mm256_max_epu32(v, other), 0xAA);
}

// Two sorted vectors become the sorted eight smallest (low) and eight largest (high) of their entries:
// a against b reversed gives two bitonic halves, each then sorted.
void VN_QUD_AVX2 MergeVectors(__m256i a, __m256i b, __m256i& low, __m256i& high) {
    b = _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    low = SortBitonic(_mm256_min_epu32(a, b));
    high = SortBitonic(_mm256_max_epu32(a, b));
}

// For each mask of the lanes to keep, their numbers in order (the rest 0): the shuffle that packs them.
struct PackTable {
    std::uint8_t lanes[256][kWidth] = {};
    constexpr PackTable() {
        for (int mask = 0; mask < 256; ++mask) {
            int n = 0;
            for (int lane = 0; lane < kWidth; ++lane)
                if ((mask >> lane & 1) != 0) lanes[mask][n++] = static_cast<std::uint8_t>(lane);
        }
    }
};
constexpr PackTable kPack;

// Stores the sorted vector's entries that differ from the one before them (lane 0 compared with
// `previous`'s lane 7, the entry stored last) packed at out; returns the end of the output. All eight
// lanes are written: the output must have room for eight.
std::uint32_t* VN_QUD_AVX2 StoreDistinct(__m256i sorted, __m256i previous, std::uint32_t* out) {
    const __m256i before = _mm256_blend_epi32(
        _mm256_permutevar8x32_epi32(sorted, _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6)), previous, 0x01);
    const auto repeats =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sorted, before))));
    const unsigned keep = ~repeats & 0xFFu;
    const __m256i lanes =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.lanes[keep])));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(sorted, lanes));
    return out + __builtin_popcount(keep);
}

// MergeTwo eight entries at a time: the eight largest of each step are kept and merged with the next
// eight of the side whose next entry is smaller, so every stored eight is below all entries still
// unread. When that side has fewer than eight left, the kept eight, its rest and the other side's rest
// are merged an entry at a time. With kDistinct, as MergeDistinct: each stored eight has its repeats
// packed out, so the output never runs ahead of the entries taken and a store of eight stays within the
// room the merged runs would fill.
template <bool kDistinct>
std::uint32_t* VN_QUD_AVX2 MergeWide(const std::uint32_t* a, const std::uint32_t* aEnd,
                                     const std::uint32_t* b, const std::uint32_t* bEnd, std::uint32_t* out) {
    if (aEnd - a < kWidth || bEnd - b < kWidth)
        return kDistinct ? MergeDistinct(a, aEnd, b, bEnd, out) : MergeTwo(a, aEnd, b, bEnd, out);
    __m256i kept = Load(a);
    __m256i next = Load(b);
    a += kWidth;
    b += kWidth;
    // Differs from the first entry; only the distinct merge compares with it.
    const std::uint32_t first = std::min(*(a - kWidth), *(b - kWidth));
    [[maybe_unused]] __m256i previous = _mm256_set1_epi32(static_cast<int>(first - 1));
    for (;;) {
        __m256i low;
        MergeVectors(kept, next, low, kept);
        if constexpr (kDistinct) {
            out = StoreDistinct(low, previous, out);
            previous = _mm256_permutevar8x32_epi32(low, _mm256_set1_epi32(kWidth - 1));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), low);
            out += kWidth;
        }
        if (a == aEnd || b == bEnd) break;
        const bool fromA = *a <= *b;
        const std::uint32_t* const side = fromA ? a : b;
        if ((fromA ? aEnd : bEnd) - side < kWidth) break;
        next = Load(side);
        a += fromA ? kWidth : 0;
        b += fromA ? 0 : kWidth;
    }
    std::uint32_t keptEntries[kWidth];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keptEntries), kept);
    if (aEnd - a > bEnd - b) std::swap(a, b), std::swap(aEnd, bEnd);  // a: the shorter rest, below eight
    std::uint32_t tail[2 * kWidth];
    std::uint32_t* const tailEnd = MergeTwo(keptEntries, keptEntries + kWidth, a, aEnd, tail);
    if constexpr (kDistinct) return MergeDistinctAfter(tail, tailEnd, b, bEnd, out, out[-1]);
    return MergeTwo(tail, tailEnd, b, bEnd, out);
}

// Merges the prepared runs eight entries at a time.
std::uint32_t VN_QUD_AVX2 MergeAllWide(std::uint32_t* buffer, std::uint32_t count,
                                       std::vector<std::uint32_t>& runs, std::uint32_t* scratch) {
    return MergeAll(buffer, count, runs, scratch, MergeWide<false>, MergeWide<true>);
}

#endif  // VN_QUD_RUNS_WIDE

constexpr std::uint32_t kLocalScratch = 512;  // entries of a batch that merges through room on the stack

}  // namespace

Merge Fastest() {
#ifdef VN_QUD_RUNS_WIDE
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return avx2 ? Merge::Wide : Merge::Scalar;
#else
    return Merge::Scalar;
#endif
}

std::uint32_t SortRuns(std::uint32_t* buffer, std::uint32_t count, std::vector<std::uint32_t>& runs,
                       std::vector<std::uint32_t>& scratch, Merge merge) {
    PrepareRuns(buffer, count, runs);
    // A small batch (a small window's only one) merges through room on the stack, not a new allocation.
    std::uint32_t local[kLocalScratch];
    if (count > kLocalScratch && scratch.size() < count) scratch.resize(count);
    std::uint32_t* const room = count > kLocalScratch ? scratch.data() : local;
#ifdef VN_QUD_RUNS_WIDE
    if (merge == Merge::Wide && Fastest() == Merge::Wide) return MergeAllWide(buffer, count, runs, room);
#else
    (void)merge;
#endif
    return MergeAll(buffer, count, runs, room, MergeTwo, MergeDistinct);
}

}  // namespace VN_QudRuns
