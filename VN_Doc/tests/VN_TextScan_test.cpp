// Tests of the whole-file text scan: it finds what a position-by-position comparison finds, with and
// without case, for bytes outside ASCII with their case pairs, needle bytes nothing folds to, and
// occurrences across the steps of a long scan.
#include "VN_TextScan.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The plain rule: each byte compared through the table (or as it stands, with case).
std::size_t Reference(std::string_view text, std::string_view needle, bool matchCase, std::size_t from) {
    const auto& t = VN_OemCase::Upper();
    if (needle.empty()) return std::string_view::npos;
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        bool all = true;
        for (std::size_t j = 0; j < needle.size() && all; ++j) {
            const auto c = static_cast<std::uint8_t>(text[at + j]);
            all = (matchCase ? c : t.upper[c]) == static_cast<std::uint8_t>(needle[j]);
        }
        if (all) return at;
    }
    return std::string_view::npos;
}

TEST(VN_TextScan, FindsWhatAComparisonAtEachPositionFinds) {
    // Stored texts among binary bytes: OEM e acute (0x82) pairs with E acute (0x90).
    std::string text = "abc QzXj xx q\x82Q\x90zq QZXJ qzxj \x82t\x90T and spaces   7 at 7 qzx nowhere 7";
    for (int c = 0; c < 0x100; c += 3)
        text += static_cast<char>(c);
    text += "Qzx Nowhere 7 \x90\x82\x90";
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>(seed >> 24);
    }
    text += "QZX";
    const struct {
        std::string_view needle;
        bool matchCase;
    } cases[] = {
        {"QZXJ", false},
        {"Q", false},
        {"Q\x90Z", false},
        {"\x90T", false},
        {"\x90\x90\x90", false},
        {"ZQ", false},
        {"QZX NOWHERE 7", false},
        {" 7", false},
        {"7", false},
        {"   ", false},
        {"aB", false},  // a lower-case byte: nothing folds to it
        {"QzXj", true},
        {"\x82t", true},
        {"qzx nowhere 7", true},
        {"NOWHERE", false},
        {"QZX", false},
    };
    for (const auto& c : cases) {
        const VN_TextScan::Scanner scan(c.needle, c.matchCase);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const std::size_t expected = Reference(text, c.needle, c.matchCase, from);
            ASSERT_EQ(scan.Find(bytes, text.size(), from), expected)
                << c.needle << (c.matchCase ? " with case" : "") << " from " << from;
            ASSERT_EQ(scan.FindWithoutAvx2(bytes, text.size(), from), expected)
                << c.needle << (c.matchCase ? " with case" : "") << " from " << from << " without AVX2";
        }
    }
}

TEST(VN_TextScan, AWholeFileScanSeesAnOccurrenceAcrossItsStepsAndOnlyThere) {
    constexpr std::size_t kStep = std::size_t{1} << 22;
    const std::string needle = "QZX NOWHERE 7";
    const CZEB_Event idle;
    for (const std::size_t at : {std::size_t{0}, kStep - 5, kStep - needle.size(), kStep, 2 * kStep - 1}) {
        std::vector<std::uint8_t> bytes(2 * kStep + needle.size(), 'q');
        const std::string stored = "qZx noWhere 7";
        std::copy(stored.begin(), stored.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_TRUE(VN_TextScan::Scanner(needle, false).MayOccur(bytes, idle)) << at;
        EXPECT_FALSE(VN_TextScan::Scanner(needle, true).MayOccur(bytes, idle)) << at;
        bytes[at + 4] = '-';
        EXPECT_FALSE(VN_TextScan::Scanner(needle, false).MayOccur(bytes, idle)) << at;
    }
}

TEST(VN_TextScan, AStoppedScanAndAnEmptyTextSayMaybe) {
    const std::vector<std::uint8_t> bytes(100, 'x');
    CZEB_Event stop;
    ASSERT_TRUE(stop.Set());
    EXPECT_TRUE(VN_TextScan::Scanner("NOWHERE", false).MayOccur(bytes, stop));
    const CZEB_Event idle;
    EXPECT_FALSE(VN_TextScan::Scanner("NOWHERE", false).MayOccur(bytes, idle));
    EXPECT_TRUE(VN_TextScan::Scanner("", false).MayOccur(bytes, idle));
}

}  // namespace
