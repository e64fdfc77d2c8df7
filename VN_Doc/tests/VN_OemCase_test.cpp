// Tests of the searches' case folding: the fast fold of whole stretches agrees with the table byte by
// byte, whatever the mix of ASCII and other bytes and wherever a stretch starts and ends.
#include "VN_OemCase.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(VN_OemCase, TheTableIsTheAnsiUpperCaseOfEachOemByteAndKeepsNulAlone) {
    const auto& t = VN_OemCase::Upper();
    EXPECT_EQ(t.upper['a'], 'A');
    EXPECT_EQ(t.upper['z'], 'Z');
    EXPECT_EQ(t.upper['A'], 'A');
    EXPECT_EQ(t.upper['@'], '@');
    EXPECT_EQ(t.upper['{'], '{');
    EXPECT_EQ(t.upper[0x82], 0x90);  // OEM e acute -> E acute
    EXPECT_EQ(t.upper[0], 0);
    const auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    for (int c = 1; c < 256; ++c) {
        EXPECT_NE(t.upper[c], 0) << c;                // a folded text ends at the same NUL as the stored one
        EXPECT_EQ(space(t.upper[c]), space(c)) << c;  // and has its word breaks where the stored one has
    }
}

// Every position of a needle in a folded copy of the text, found by FindFolded in the stored text.
TEST(VN_OemCase, FindFoldedFindsWhatASearchOfTheFoldedCopyFinds) {
    std::string text = "abc QzXj xx q\x82Q\x90zq QZXJ qzxj tail with q near the end: qzx";
    for (int c = 0x80; c < 0x100; c += 7)
        text += static_cast<char>(c);
    text += "QZXJ";
    std::vector<std::uint8_t> stored(text.begin(), text.end());
    std::string folded(text.size(), '\0');
    VN_OemCase::FoldUpper(stored.data(), stored.size(), reinterpret_cast<std::uint8_t*>(folded.data()));
    for (const std::string_view needle : {"QZXJ", "Q", "Q\x90Z", "ZQ", "QZX", "TAIL WITH", "NOWHERE", "J"}) {
        for (std::size_t from = 0; from <= stored.size(); ++from) {
            ASSERT_EQ(VN_OemCase::FindFolded(stored.data(), stored.size(), needle, from),
                      folded.find(needle, from))
                << needle << " from " << from;
        }
    }
}

TEST(VN_OemCase, TheFoldOfAStretchIsTheTableAppliedToEachByte) {
    std::vector<std::uint8_t> all;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 256; ++c)
            all.push_back(static_cast<std::uint8_t>((c * 37 + round * 11) & 0xFF));
    // ASCII-only stretches too, so that the eight-byte path runs over every letter and its neighbours.
    for (int c = 0x20; c < 0x80; ++c)
        all.push_back(static_cast<std::uint8_t>(c));
    const auto& t = VN_OemCase::Upper();
    for (std::size_t from : {0u, 1u, 3u, 7u, 8u, 300u, 768u}) {
        for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 63u, 200u}) {
            if (from + length > all.size()) continue;
            std::vector<std::uint8_t> out(length, 0xEE);
            VN_OemCase::FoldUpper(all.data() + from, length, out.data());
            for (std::size_t i = 0; i < length; ++i)
                ASSERT_EQ(out[i], t.upper[all[from + i]]) << from << " " << length << " " << i;
        }
    }
    std::vector<std::uint8_t> inPlace(all);
    VN_OemCase::FoldUpper(inPlace.data(), inPlace.size(), inPlace.data());
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(inPlace[i], t.upper[all[i]]);
}

}  // namespace
