// CPaletteEx: creation from colours and colour tables, copying, comparison and the mono rewrites.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kernel_testing/ByteBuilder.h"
#include "vn_device/CPaletteEx.h"

namespace {

// Each test builds palettes from literal colour values or an in-memory bitmap header, runs one
// operation and reads the result back as colour values, single entries or a whole-palette
// comparison. FromColors is the way in and ColorsOf the way out; both keep the flags in the top
// byte, so a lost flag shows up as a wrong colour. A failed creation in FromColors is recorded but
// does not stop the test, so it must not be called with an empty list. Refused input is checked
// against the earlier content, because a refusal must leave the palette as it was.
CPaletteEx FromColors(std::vector<COLORREF> colors) {
    CPaletteEx p;
    EXPECT_TRUE(p.CreateFromColors(colors));
    return p;
}

std::vector<COLORREF> ColorsOf(const CPaletteEx& p) {
    std::vector<COLORREF> out;
    for (std::size_t i = 0; i < p.GetEntryCount(); ++i)
        out.push_back(p.GetColor(i));
    return out;
}

// A bitmap info block: header with the depth and used-colours count, then the given table entries
// (each as blue, green, red, reserved).
std::vector<uint8_t> BitmapInfo(uint16_t bitCount, uint32_t clrUsed, std::vector<uint32_t> quads) {
    // The fixed header is filled in at byte offsets, offset first and value second; the table
    // entries are then appended behind it, so the block is as long as the entries really given,
    // whatever the header claims.
    tolvan_testing::ByteBuilder b(CPaletteEx::kBitmapHeaderSize);
    b.PutU32(0, 40).PutU16(12, 1).PutU16(14, bitCount).PutU32(32, clrUsed);  // size, planes, depth, used
    for (uint32_t q : quads)
        b.U32(q);
    return std::move(b).Bytes();
}

TEST(CPaletteEx, CreateFromColorsSplitsBytesIntoRedGreenBlueAndFlags) {
    const CPaletteEx p = FromColors({0x04332211, 0x01FFFFFF});
    ASSERT_EQ(p.GetEntryCount(), 2u);
    // 0x04332211 comes apart from the low byte upwards: red 0x11, green 0x22, blue 0x33, flags
    // 0x04.
    EXPECT_EQ(p.GetEntry(0), (PaletteEntry{0x11, 0x22, 0x33, 0x04}));
    EXPECT_EQ(p.GetEntry(1), (PaletteEntry{0xFF, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(p.GetColor(0), 0x04332211u);
    EXPECT_EQ(p.GetEntry(2), PaletteEntry{});  // outside the palette

    CPaletteEx q = p;
    EXPECT_FALSE(q.CreateFromColors({}));  // no colours: refused, unchanged
    EXPECT_EQ(q, p);
    EXPECT_TRUE(q.CreateFromColors(std::vector<COLORREF>(24, 0x00123456)));  // other count: resized
    EXPECT_EQ(q.GetEntryCount(), 24u);
}

// A used-colours count other than 0 decides at any depth, so 8 bits with count 3 gives 3 entries,
// not 256. With count 0 the depth decides, as 2 to the power of the bits for 1, 4 and 8; depths 24
// and 0 then give no table and are refused.
TEST(CPaletteEx, CreateFromDibTakesCountFromHeaderOrDepth) {
    struct Case {
        const char* name;
        uint16_t bitCount;
        uint32_t clrUsed;
        std::size_t tableEntries;
        bool ok;
        std::size_t count;
    };
    const Case cases[] = {
        {"1 bit, no count", 1, 0, 2, true, 2},
        {"4 bits, no count", 4, 0, 16, true, 16},
        {"8 bits, no count", 8, 0, 256, true, 256},
        {"24 bits, no count", 24, 0, 0, false, 0},
        {"0 bits, no count", 0, 0, 0, false, 0},
        {"24 bits, count 5", 24, 5, 5, true, 5},
        {"8 bits, count 3", 8, 3, 3, true, 3},
        {"table shorter than count", 8, 10, 9, false, 0},
        {"count from a hostile header", 8, 0xFFFFFFFF, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> quads(c.tableEntries, 0x00000000);
        if (!quads.empty()) quads[0] = 0x00C0B0A0;  // blue A0, green B0, red C0
        // The palette starts with one known entry so that a refusal that cleared it would be
        // noticed.
        CPaletteEx p = FromColors({0x00ABCDEF});
        EXPECT_EQ(p.CreateFromDIB(BitmapInfo(c.bitCount, c.clrUsed, quads)), c.ok);
        if (c.ok) {
            EXPECT_EQ(p.GetEntryCount(), c.count);
            EXPECT_EQ(p.GetEntry(0), (PaletteEntry{0xC0, 0xB0, 0xA0, 0}));
        } else {
            EXPECT_EQ(p, FromColors({0x00ABCDEF}));  // a refusal leaves the palette as it was
        }
    }
    CPaletteEx p;
    EXPECT_FALSE(p.CreateFromDIB(std::vector<uint8_t>(39, 0)));  // header cut short
    EXPECT_TRUE(p.IsEmpty());
}

TEST(CPaletteEx, CopyFromKeepsThisPaletteWhenTheOtherIsEmpty) {
    const CPaletteEx three = FromColors({1, 2, 3});
    CPaletteEx target = FromColors({9, 9, 9, 9, 9});

    // Copying an empty palette is a no-op, not a way to clear the target.
    target.CopyFrom(CPaletteEx{});
    EXPECT_EQ(ColorsOf(target), (std::vector<COLORREF>{9, 9, 9, 9, 9}));

    target.CopyFrom(three);  // another entry count: re-created with the other's count
    EXPECT_EQ(ColorsOf(target), (std::vector<COLORREF>{1, 2, 3}));

    // A copy that dropped its own entries before reading the source would lose them here.
    target.CopyFrom(target);  // onto itself: unchanged
    EXPECT_EQ(ColorsOf(target), (std::vector<COLORREF>{1, 2, 3}));

    const CPaletteEx copy(three);
    EXPECT_EQ(copy, three);
}

TEST(CPaletteEx, PalettesEqualComparesCountsColoursAndFlags) {
    struct Case {
        const char* name;
        std::vector<COLORREF> a;
        std::vector<COLORREF> b;
        bool equal;
    };
    const Case cases[] = {
        {"same entries", {0x04000000, 0x04FFFFFF}, {0x04000000, 0x04FFFFFF}, true},
        {"same colours, other flags", {0x04FFFFFF}, {0x01FFFFFF}, false},
        {"red differs", {0x00000001}, {0x00000000}, false},
        {"green differs", {0x00000100}, {0x00000000}, false},
        {"blue differs", {0x00010000}, {0x00000000}, false},
        {"other count", {1, 2}, {1, 2, 3}, false},
        {"empty and empty", {}, {}, false},
        {"empty and one entry", {}, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPaletteEx a;
        CPaletteEx b;
        // CreateFromColors refuses an empty list, so the empty cases simply keep the default
        // palette.
        if (!c.a.empty()) a.CreateFromColors(c.a);
        if (!c.b.empty()) b.CreateFromColors(c.b);
        EXPECT_EQ(PalettesEqual(a, b), c.equal);
        EXPECT_EQ(PalettesEqual(b, a), c.equal);
        // The two functions are exact opposites, so two empty palettes count as different here,
        // although == calls them equal.
        EXPECT_EQ(PalettesDiffer(a, b), !c.equal);
    }
    EXPECT_EQ(CPaletteEx{}, CPaletteEx{});  // value equality of two empty palettes
}

TEST(CPaletteEx, MonoRewritesKeepFlags) {
    using Rewrite = void (CPaletteEx::*)();
    struct Case {
        const char* name;
        Rewrite rewrite;
        std::vector<COLORREF> before;
        std::vector<COLORREF> after;
    };
    // WhiteToBlack looks at the three colour bytes only: 0x04FFFFFF and 0x01FFFFFF both turn black
    // and keep their 04 and 01. The mono rewrites go by position instead: entry 0 gets the first
    // colour and the later entries the other one, whatever they held before.
    const Case cases[] = {
        {"white to black: only pure white",
         &CPaletteEx::WhiteToBlack,
         {0x04FFFFFF, 0x01FFFFFF, 0x00FEFFFF, 0x00FFFEFF, 0x00FFFFFE, 0x00123456},
         {0x04000000, 0x01000000, 0x00FEFFFF, 0x00FFFEFF, 0x00FFFFFE, 0x00123456}},
        {"mono white first",
         &CPaletteEx::MakeMonoWhiteFirst,
         {0x04000000, 0x01FFFFFF, 0x00123456},
         {0x04FFFFFF, 0x01000000, 0x00000000}},
        {"mono black first",
         &CPaletteEx::MakeMonoBlackFirst,
         {0x04FFFFFF, 0x01000000, 0x00123456},
         {0x04000000, 0x01FFFFFF, 0x00FFFFFF}},
        {"mono white first, one entry", &CPaletteEx::MakeMonoWhiteFirst, {0x04123456}, {0x04FFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPaletteEx p = FromColors(c.before);
        (p.*c.rewrite)();
        EXPECT_EQ(ColorsOf(p), c.after);

        // Entry 0 does not exist here, so a rewrite that set it without checking the count would
        // write outside the palette.
        CPaletteEx empty;  // nothing to rewrite
        (empty.*c.rewrite)();
        EXPECT_TRUE(empty.IsEmpty());
    }
}

TEST(CPaletteEx, CreateFromLogTakesEntriesAsGiven) {
    const PaletteEntry entries[] = {{1, 2, 3, 4}, {5, 6, 7, 0}};
    CPaletteEx p;
    ASSERT_TRUE(p.CreateFromLog(entries));
    // Red 1, green 2, blue 3 and flags 4 pack to 0x04030201, the reverse of the split made by
    // CreateFromColors.
    EXPECT_EQ(ColorsOf(p), (std::vector<COLORREF>{0x04030201, 0x00070605}));
    EXPECT_FALSE(p.CreateFromLog({}));
    EXPECT_EQ(p.GetEntryCount(), 2u);
}

}  // namespace
