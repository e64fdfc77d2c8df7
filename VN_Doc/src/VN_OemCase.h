// How the searches of the data layer ignore case in stored OEM texts: each byte taken as its ANSI
// character, upper-cased and turned back into OEM. One table, and a fold of whole stretches that takes
// eight ASCII bytes at a time (most stored text is ASCII), for the record search and the graphics search.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"

namespace VN_OemCase {

// OEM byte -> the OEM byte of its ANSI upper-case form.
struct UpperTable {
    std::array<std::uint8_t, 256> upper{};
    bool asciiPlain = true;  // below 0x80 the table is ASCII's own upper-casing (a-z -> A-Z only)
    UpperTable() {
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            upper[c] = kernel::AnsiToOemChar(kernel::AnsiToUpper(kernel::OemToAnsiChar(byte)));
            if (c < 0x80) asciiPlain &= upper[c] == ((c >= 'a' && c <= 'z') ? c - 0x20 : c);
        }
    }
};

inline const UpperTable& Upper() {
    static const UpperTable table;
    return table;
}

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// Eight ASCII bytes (none from 0x80) upper-cased: a-z lose their 0x20 bit. Per byte (each below 0x80,
// so no carry crosses a byte) the high bit of x + (0x80 - 'a') says c >= 'a', that of
// x + (0x80 - 'z' - 1) says c > 'z'.
constexpr std::uint64_t FoldAscii8(std::uint64_t x) {
    const std::uint64_t atLeastA = x + (0x80 - 'a') * kOnes;
    const std::uint64_t aboveZ = x + (0x80 - 'z' - 1) * kOnes;
    return x ^ (((atLeastA & ~aboveZ) & kHigh) >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// out[i] := the upper-case form of in[i] for n bytes (out may be in). Eight bytes without a byte from
// 0x80 are folded at once: a-z lose their 0x20 bit, nothing else changes; other bytes go by the table.
inline void FoldUpper(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
    const UpperTable& t = Upper();
    std::size_t i = 0;
    if (t.asciiPlain && n >= 8) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, in + i, 8);
            if ((x & kHigh) != 0) {
                for (std::size_t k = i; k < i + 8; ++k)
                    out[k] = t.upper[in[k]];
                continue;
            }
            x = FoldAscii8(x);
            std::memcpy(out + i, &x, 8);
        }
    }
    // The last bytes: the eight-byte step once more over the last eight (those folded already are
    // folded again from the input, to the same bytes), else the table.
    if (t.asciiPlain && n >= 8 && i < n) {
        std::uint64_t x;
        std::memcpy(&x, in + n - 8, 8);
        if ((x & kHigh) == 0) {
            x = FoldAscii8(x);
            std::memcpy(out + n - 8, &x, 8);
            return;
        }
    }
    for (; i < n; ++i)
        out[i] = t.upper[in[i]];
}

// The first position at or after `from` where `needle` (already upper-cased) occurs in the stored text
// [text, text + n) ignoring case, or npos; the text is not copied. Eight ASCII bytes at a time are
// folded in a register and compared with the needle's first byte; each candidate is then checked
// through the table.
inline std::size_t FindFolded(const std::uint8_t* text, std::size_t n, std::string_view needle,
                              std::size_t from) {
    const std::size_t m = needle.size();
    if (m == 0 || from > n || n - from < m) return std::string_view::npos;
    const UpperTable& t = Upper();
    const auto first = static_cast<std::uint8_t>(needle[0]);
    const std::size_t last = n - m;  // the last position an occurrence can start at
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t j = 1; j < m; ++j)
            if (t.upper[text[at + j]] != static_cast<std::uint8_t>(needle[j])) return false;
        return true;
    };
    std::size_t i = from;
    if (t.asciiPlain) {
        const std::uint64_t broadcast = first * kOnes;
        for (; i + 8 <= last + 1; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, text + i, 8);
            if ((x & kHigh) != 0) {
                for (std::size_t k = i; k < i + 8; ++k)
                    if (t.upper[text[k]] == first && matchesAt(k)) return k;
                continue;
            }
            // A zero byte of y marks the needle's first byte; the test may also mark a byte just above
            // a true zero (a borrow), which the check at that position then rejects.
            const std::uint64_t y = FoldAscii8(x) ^ broadcast;
            for (std::uint64_t hits = (y - kOnes) & ~y & kHigh; hits != 0; hits &= hits - 1) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(hits) / 8);
                if (t.upper[text[at]] == first && matchesAt(at)) return at;
            }
        }
    }
    for (; i <= last; ++i)
        if (t.upper[text[i]] == first && matchesAt(i)) return i;
    return std::string_view::npos;
}

}  // namespace VN_OemCase
