// A prepared byte search for one stored (OEM) text over whole mapped files, with or without case, the
// fold of VN_OemCase. The graphics and record searches run it first to learn whether any byte of the file
// can hold a hit at all, so a text found nowhere costs one pass over the bytes instead of a decode of
// every element and record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VN_TEXT_SCAN_AVX2 1
#endif

#include "TolvanCore/CZEB_Event.h"
#include "VN_OemCase.h"

namespace VN_TextScan {

class Scanner {
  public:
    // `needle` is in stored form, upper-cased already when the case does not matter.
    Scanner(std::string_view needle, bool matchCase) : m_needle(needle), m_matchCase(matchCase) {
        if (matchCase || m_needle.empty()) return;
        // Two probes: the needle's rarest byte, then the rarest of the others, the farthest from the
        // first among equals. A needle byte nothing folds to can never occur.
        const Preimages& preimages = PreimagesOf();
        const auto preimage = [&](std::size_t j) -> const Preimage& {
            return preimages[static_cast<std::uint8_t>(m_needle[j])];
        };
        std::size_t first = 0;
        std::size_t firstCost = SIZE_MAX;
        for (std::size_t j = 0; j < m_needle.size(); ++j) {
            if (preimage(j).count == 0) {
                m_never = true;
                return;
            }
            if (preimage(j).cost < firstCost) {
                first = j;
                firstCost = preimage(j).cost;
            }
        }
        m_probes[0] = ProbeAt(first);
        m_probes[1] = m_probes[0];
        std::size_t secondCost = SIZE_MAX;
        for (std::size_t j = 0; j < m_needle.size(); ++j) {
            if (j == first) continue;
            const Probe probe = ProbeAt(j);
            const std::size_t cost = preimage(j).cost;
            const auto distance = [first](std::size_t at) { return at > first ? at - first : first - at; };
            if (cost < secondCost || (cost == secondCost && distance(j) > distance(m_probes[1].at))) {
                m_probes[1] = probe;
                secondCost = cost;
            }
        }
        m_wide = m_probes[0].count <= kProbeBytes && m_probes[1].count <= kProbeBytes;
    }

    // The first position at or after `from` where the needle occurs in [text, text + n), or npos.
    std::size_t Find(const std::uint8_t* text, std::size_t n, std::size_t from) const {
        return FindBy(text, n, from, true);
    }
    // The same without the thirty-two-byte compare of AVX2, as on processors that lack it.
    std::size_t FindWithoutAvx2(const std::uint8_t* text, std::size_t n, std::size_t from) const {
        return FindBy(text, n, from, false);
    }

    // Whether the needle may occur in `bytes`: false only when it surely does not. The bytes are taken
    // in steps so a stop is seen soon; a stopped scan says true, and the caller's own walk then reports
    // the stop.
    bool MayOccur(std::span<const std::uint8_t> bytes, const CZEB_EventBase& stop) const {
        constexpr std::size_t kStep = std::size_t{1} << 22;
        const std::size_t m = m_needle.size();
        if (m == 0) return true;
        for (std::size_t at = 0; at < bytes.size(); at += kStep) {
            if (stop.IsSet()) return true;
            // Each step also takes the m - 1 bytes after it, where an occurrence starting in it ends.
            const std::size_t end = std::min(bytes.size(), at + kStep + m - 1);
            if (Find(bytes.data() + at, end - at, 0) != std::string_view::npos) return true;
        }
        return false;
    }

  private:
    std::size_t FindBy(const std::uint8_t* text, std::size_t n, std::size_t from, bool avx2) const {
        static_cast<void>(avx2);  // without SSE2 there is only the folded search
        const std::size_t m = m_needle.size();
        if (m == 0 || m_never || from > n || n - from < m) return std::string_view::npos;
        if (m_matchCase) {
            const void* hit = ::memmem(text + from, n - from, m_needle.data(), m);
            return hit == nullptr ? std::string_view::npos
                                  : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - text);
        }
#if defined(__SSE2__)
        if (m_wide) return FindWide(text, n, from, avx2);
#endif
        return VN_OemCase::FindFolded(text, n, m_needle, from);
    }

    static constexpr std::size_t kProbeBytes = 4;
    struct Probe {
        std::size_t at = 0;
        std::size_t count = 0;  // of the stored bytes that fold to the needle's byte at `at`
        std::array<std::uint8_t, kProbeBytes> bytes{};
    };

    // The stored bytes that fold to one byte (the first four of them kept), and the cost of a probe for
    // them.
    struct Preimage {
        std::size_t count = 0;
        std::array<std::uint8_t, kProbeBytes> bytes{};
        std::size_t cost = 0;
    };
    using Preimages = std::array<Preimage, 256>;

    // Every folded byte's preimage, made once from the fold table: a search prepares its probes without
    // going through the table for each byte of its text.
    static const Preimages& PreimagesOf() {
        static const Preimages preimages = [] {
            const VN_OemCase::UpperTable& t = VN_OemCase::Upper();
            Preimages made{};
            for (int c = 0; c < 256; ++c) {
                Preimage& p = made[t.upper[c]];
                if (p.count < kProbeBytes) p.bytes[p.count] = static_cast<std::uint8_t>(c);
                ++p.count;
            }
            for (Preimage& p : made)
                p.cost = Cost(p.count, p.bytes);
            return made;
        }();
        return preimages;
    }

    // The stored bytes that fold to the needle's byte at j.
    Probe ProbeAt(std::size_t j) const {
        const Preimage& preimage = PreimagesOf()[static_cast<std::uint8_t>(m_needle[j])];
        Probe probe;
        probe.at = j;
        probe.count = preimage.count;
        probe.bytes = preimage.bytes;
        return probe;
    }

    // A guess at how often a byte turns up in the files: NUL and space most, lower-case letters and
    // digits often, the rest seldom. A probe costs its bytes' guesses and one compare for each.
    static std::size_t Commonness(std::uint8_t c) {
        if (c == 0 || c == ' ') return 10;
        if (c == 0xFF) return 5;
        if (std::string_view("etaoinsr").find(static_cast<char>(c)) != std::string_view::npos) return 4;
        if (c >= '0' && c <= '9') return 3;
        if (c >= 'a' && c <= 'z') return 2;
        return 1;
    }
    static std::size_t Cost(std::size_t count, const std::array<std::uint8_t, kProbeBytes>& bytes) {
        if (count > kProbeBytes) return SIZE_MAX / 2 + count;
        std::size_t cost = count;
        for (std::size_t k = 0; k < count; ++k)
            cost += Commonness(bytes[k]);
        return cost;
    }

    bool MatchesAt(const std::uint8_t* text) const {
        const VN_OemCase::UpperTable& t = VN_OemCase::Upper();
        for (std::size_t j = 0; j < m_needle.size(); ++j)
            if (t.upper[text[j]] != static_cast<std::uint8_t>(m_needle[j])) return false;
        return true;
    }

#if defined(__SSE2__)
    // The positions of x whose byte is one of the probe's, as 0xFF bytes; `bytes` holds the probe's bytes
    // broadcast, `Count` of them.
    template <std::size_t Count>
    static __m128i Hits(__m128i x, const __m128i* bytes, std::size_t count) {
        __m128i hits = _mm_cmpeq_epi8(x, bytes[0]);
        const std::size_t n = Count != 0 ? Count : count;
        for (std::size_t k = 1; k < n; ++k)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(x, bytes[k]));
        return hits;
    }

    std::size_t FindWide(const std::uint8_t* text, std::size_t n, std::size_t from, bool avx2) const {
        static_cast<void>(avx2);  // only x86-64 has the AVX2 form
        const std::size_t a = m_probes[0].count;
        const std::size_t b = m_probes[1].count;
#if defined(VN_TEXT_SCAN_AVX2)
        if (avx2 && HasAvx2()) {
            if (a == 1 && b == 1) return FindAvx2<1, 1>(text, n, from);
            if (a == 1 && b == 2) return FindAvx2<1, 2>(text, n, from);
            if (a == 2 && b == 1) return FindAvx2<2, 1>(text, n, from);
            if (a == 2 && b == 2) return FindAvx2<2, 2>(text, n, from);
            return FindAvx2<0, 0>(text, n, from);
        }
#endif
        if (a == 1 && b == 1) return FindWideOf<1, 1>(text, n, from);
        if (a == 1 && b == 2) return FindWideOf<1, 2>(text, n, from);
        if (a == 2 && b == 1) return FindWideOf<2, 1>(text, n, from);
        if (a == 2 && b == 2) return FindWideOf<2, 2>(text, n, from);
        return FindWideOf<0, 0>(text, n, from);
    }

    // Thirty-two starting positions at a time: those whose two probe bytes both fit are checked in full.
    // A and B are the probes' byte counts when known at compile time, else 0.
    template <std::size_t A, std::size_t B>
    std::size_t FindWideOf(const std::uint8_t* text, std::size_t n, std::size_t from) const {
        const std::size_t m = m_needle.size();
        const std::size_t last = n - m;  // the last position an occurrence can start at
        const Probe& pa = m_probes[0];
        const Probe& pb = m_probes[1];
        __m128i a[kProbeBytes];
        __m128i b[kProbeBytes];
        for (std::size_t k = 0; k < kProbeBytes; ++k) {
            a[k] = _mm_set1_epi8(static_cast<char>(pa.bytes[k]));
            b[k] = _mm_set1_epi8(static_cast<char>(pb.bytes[k]));
        }
        const auto both = [&](const std::uint8_t* at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pa.at));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + pb.at));
            return static_cast<std::uint32_t>(
                _mm_movemask_epi8(_mm_and_si128(Hits<A>(x, a, pa.count), Hits<B>(y, b, pb.count))));
        };
        std::size_t i = from;
        for (; i + 32 <= last + 1; i += 32) {
            const std::size_t at = FirstMatch(text, i, both(text + i) | (both(text + i + 16) << 16));
            if (at != std::string_view::npos) return at;
        }
        return FindFrom(text, i, last);
    }
#endif

    // The first of the 32 positions from i whose bit is set in `candidates` that holds the needle, or
    // npos.
    std::size_t FirstMatch(const std::uint8_t* text, std::size_t i, std::uint32_t candidates) const {
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (MatchesAt(text + at)) return at;
        }
        return std::string_view::npos;
    }

    // The first position from i to last that holds the needle, one at a time: the tail of a wide scan.
    std::size_t FindFrom(const std::uint8_t* text, std::size_t i, std::size_t last) const {
        for (; i <= last; ++i)
            if (MatchesAt(text + i)) return i;
        return std::string_view::npos;
    }

#if defined(VN_TEXT_SCAN_AVX2)
    static bool HasAvx2() {
        static const bool has = __builtin_cpu_supports("avx2") != 0;
        return has;
    }

    // The same as FindWideOf, thirty-two positions in one compare, on processors that have AVX2.
    template <std::size_t A, std::size_t B>
    __attribute__((target("avx2"))) std::size_t FindAvx2(const std::uint8_t* text, std::size_t n,
                                                         std::size_t from) const {
        const std::size_t m = m_needle.size();
        const std::size_t last = n - m;  // the last position an occurrence can start at
        const Probe& pa = m_probes[0];
        const Probe& pb = m_probes[1];
        const std::size_t na = A != 0 ? A : pa.count;
        const std::size_t nb = B != 0 ? B : pb.count;
        __m256i a[kProbeBytes];
        __m256i b[kProbeBytes];
        for (std::size_t k = 0; k < kProbeBytes; ++k) {
            a[k] = _mm256_set1_epi8(static_cast<char>(pa.bytes[k]));
            b[k] = _mm256_set1_epi8(static_cast<char>(pb.bytes[k]));
        }
        std::size_t i = from;
        for (; i + 32 <= last + 1; i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + pa.at));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + pb.at));
            __m256i hitsA = _mm256_cmpeq_epi8(x, a[0]);
            for (std::size_t k = 1; k < na; ++k)
                hitsA = _mm256_or_si256(hitsA, _mm256_cmpeq_epi8(x, a[k]));
            __m256i hitsB = _mm256_cmpeq_epi8(y, b[0]);
            for (std::size_t k = 1; k < nb; ++k)
                hitsB = _mm256_or_si256(hitsB, _mm256_cmpeq_epi8(y, b[k]));
            const auto mask =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(hitsA, hitsB)));
            const std::size_t at = FirstMatch(text, i, mask);
            if (at != std::string_view::npos) return at;
        }
        return FindFrom(text, i, last);
    }
#endif

    std::string m_needle;
    bool m_matchCase;
    bool m_never = false;             // a needle byte that no stored byte folds to
    bool m_wide = false;              // the probes hold every byte they stand for
    std::array<Probe, 2> m_probes{};  // the same twice for a needle of one byte
};

}  // namespace VN_TextScan
