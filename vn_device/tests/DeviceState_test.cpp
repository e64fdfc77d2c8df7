// Element state, highlights, libraries and device copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::MakeDefinition;
using tolvan_testing::RecordingDevice;
using tolvan_testing::ShowWorld;

// Google Test cases that drive a drawing device through its public setters and check what its
// getters, library look-ups and recorded output report afterwards. Each test builds its own
// device, so no state passes from one case to the next, but order within a test matters: scale,
// switches and highlights are set first and later expectations build on them. Where pixel sizes
// count, a world box is shown in a 500 by 500 view to fix the scale. The later tests cover the
// keyed libraries, look-ups made from a second thread, and which state a copied device takes over.
TEST(DeviceState, DefaultsOfANewDevice) {
    const CDrawDevice d;
    EXPECT_EQ(d.GetMode(), DeviceMode::Draw);
    EXPECT_EQ(d.GetScale(), CDoublePoint(1.0, 1.0));
    EXPECT_EQ(d.GetOffset(), CDoublePoint(0.0, 0.0));
    EXPECT_EQ(d.GetArcTolerance(), 1.0);
    EXPECT_EQ(d.GetResolutionScale(), 1.0);
    EXPECT_EQ(d.GetDrawColor(), 1);
    EXPECT_EQ(d.GetLineStyle(), 0u);
    EXPECT_EQ(d.GetLineWidth(), 0);
}

// The setters return TRUE in two situations, when the size is too small at the current scale and
// when the value is unchanged, so the result alone does not tell them apart. IsTextTooSmall gives
// the actual state.
TEST(DeviceState, SizeAndScaleSettersReportTooSmall) {
    CDrawDevice d;
    ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));  // sx = 0.5
    EXPECT_TRUE(d.SetTextSize({3.0, 3.0}));          // 1.5 px: too small
    EXPECT_TRUE(d.IsTextTooSmall());
    // Only x grows, to 3.2 * 0.5 = 1.6 px. The y size stays at 1.5 px, so a small y alone does not
    // raise the flag.
    EXPECT_FALSE(d.SetTextSize({3.2, 3.0}));
    EXPECT_FALSE(d.IsTextTooSmall());
    EXPECT_TRUE(d.SetTextSize({3.2, 3.0}));  // unchanged: TRUE and nothing changes
    EXPECT_FALSE(d.IsTextTooSmall());

    EXPECT_TRUE(d.SetSymbolScale({2.0, 2.0}));  // 1.0 px: too small
    EXPECT_FALSE(d.SetSymbolScale({2.5, 2.5}));
    // This TRUE comes from the repeated value: at 2.5 * 0.5 = 1.25 px the call before it already
    // reported the scale as large enough.
    EXPECT_TRUE(d.SetSymbolScale({2.5, 2.5}));
    // A zoom recomputes both flags.
    ASSERT_TRUE(d.ZoomToRect(CBox(0, 0, 200, 200)));
    EXPECT_FALSE(d.IsTextTooSmall());
    // The scale drops to 500 / 100000 = 0.005, so text of 3.2 becomes 0.016 px and symbols of 2.5
    // become 0.0125 px. No setter is called again; the zoom alone turns both flags on.
    ASSERT_TRUE(d.ZoomToRect(CBox(0, 0, 100000, 100000)));
    EXPECT_TRUE(d.IsTextTooSmall());
    EXPECT_TRUE(d.IsSymbolTooSmall());
}

TEST(DeviceState, LineStylesAndWidthsFollowTheirSwitches) {
    CDrawDevice d;
    d.SetLineStyle(5);
    d.SetLineWidth(3);
    // With the switches off, both getters stay at 0 whatever was set.
    EXPECT_EQ(d.GetLineStyle(), 0u);
    EXPECT_EQ(d.GetLineWidth(), 0);
    d.EnableLineStyles(true);
    d.EnableLineWidths(true);
    d.SetResolutionScale(2.5);
    // The values are set again after enabling, because enabling a switch resets its value.
    d.SetLineStyle(5);
    d.SetLineWidth(3);
    EXPECT_EQ(d.GetLineStyle(), 5u);
    EXPECT_EQ(d.GetLineWidth(), 7);  // trunc(3 * 2.5)
    d.EnableLineStyles(true);
    EXPECT_EQ(d.GetLineStyle(), 0u);  // enabling resets the value
    d.SetColor(0x1234);
    // Only the low byte of a colour is kept: 0x1234 becomes 0x34.
    EXPECT_EQ(d.GetDrawColor(), 0x34);
}

TEST(DeviceState, HighlightsOverrideTheColour) {
    CDrawDevice d;
    d.SetColor(7);
    d.SetElementNumber(100);
    d.SetHighlight(100, 0x116);  // low byte
    d.SetHighlight(200, 3);
    // The element number was set before its highlight existed, yet the highlight applies at once,
    // without another SetElementNumber call.
    EXPECT_EQ(d.GetDrawColor(), 0x16);
    d.SetElementNumber(150);
    EXPECT_EQ(d.GetDrawColor(), 7);
    d.SetHighlight(100, 20);  // replaces
    // The map key is the pair of owner and element; a highlight set without an owner is stored
    // under owner 0.
    EXPECT_EQ(d.GetHighlights().at({0, 100}).paletteIndex, 20);
    EXPECT_EQ(d.GetHighlightCount(), 2u);
    d.ClearHighlight(999);  // not in the map
    EXPECT_EQ(d.GetHighlightCount(), 2u);
    d.ClearHighlight(200);
    EXPECT_EQ(d.GetHighlightCount(), 1u);
    // 0xFFFFFFFF is not looked up as an element number but clears every highlight of the given
    // owner, here the default one.
    d.ClearHighlight(0xFFFFFFFF);
    EXPECT_EQ(d.GetHighlightCount(), 0u);
}

// Two documents on one device number their elements alike: a highlight names the document's key too.
TEST(DeviceState, AHighlightColoursOnlyTheElementOfItsOwnDocument) {
    CDrawDevice d;
    d.SetColor(7);
    d.SetHighlight(100, 16, 1);
    d.SetHighlight(200, 17, 2);
    d.SetHighlight(300, 18, 2);
    struct Case {
        uint32_t element, owner;
        int expected;
    };
    // Each row gives element, owner and expected colour. Element 100 is highlighted for owner 1
    // only, so owners 2 and 0 fall back to the set colour 7.
    const Case cases[] = {
        {100, 1, 16}, {100, 2, 7}, {100, 0, 7}, {200, 2, 17}, {200, 1, 7}, {300, 2, 18},
    };
    for (const Case& c : cases) {
        d.SetElementNumber(c.element, c.owner);
        EXPECT_EQ(d.GetElementOwner(), c.owner);
        EXPECT_EQ(d.GetDrawColor(), c.expected) << c.element << " of " << c.owner;
    }
    // The number alone keeps no earlier document's key.
    d.SetElementNumber(100);
    EXPECT_EQ(d.GetElementOwner(), 0u);
    // Clearing one document's highlights, one or all of them, leaves the other's.
    d.ClearHighlight(100, 2);
    // Element 100 is highlighted under owner 1, so clearing it for owner 2 finds nothing and all
    // three entries remain.
    EXPECT_EQ(d.GetHighlightCount(), 3u);
    d.ClearHighlight(0xFFFFFFFF, 2);
    ASSERT_EQ(d.GetHighlightCount(), 1u);
    EXPECT_EQ(d.GetHighlights().begin()->second.owner, 1u);
    EXPECT_EQ(d.GetHighlights().begin()->second.element, 100u);
}

TEST(DeviceLibraries, FontsAndGlyphs) {
    CDrawDevice d;
    EXPECT_TRUE(d.AddFont(3, "A font name that is rather longer than thirty-nine characters"));
    const CFontDef* font = d.FindFont(3);
    ASSERT_NE(font, nullptr);
    // The name is cut to 39 characters, and the space at the cut is kept.
    EXPECT_EQ(std::string(font->name), "A font name that is rather longer than ");
    // A new font already holds 256 placeholder glyphs, so SetGlyph replaces an entry and the count
    // never grows.
    ASSERT_EQ(font->glyphs.size(), 256u);
    EXPECT_STREQ(font->glyphs[65].GetName(), "Undefined");
    EXPECT_EQ(font->glyphs[65].Size(), 52.0);
    EXPECT_EQ(font->glyphs[65].AdvanceVector(), CPoint(1, 0));

    struct Case {
        uint32_t font;
        int32_t code;
        bool stored;
    };
    // A glyph is stored only for codes 0 to 255 of a font that was added; font 4 was not.
    const Case cases[] = {{3, 65, true},  {3, 0, true},        {3, 255, true}, {3, 256, false},
                          {3, -1, false}, {3, 1000000, false}, {4, 65, false}};
    for (const Case& c : cases) {
        const CSymbolDef glyph(c.code, "G", CPoint(0, 0), CPoint(9, 0), CDoubleRect(0, 0, 20, 20));
        EXPECT_EQ(d.SetGlyph(c.font, glyph), c.stored) << c.code;
    }
    EXPECT_STREQ(d.FindFont(3)->glyphs[65].GetName(), "G");
    EXPECT_EQ(d.FindFont(3)->glyphs.size(), 256u);
}

// The range check compares the key with the number of entries, not with the keys present. With
// symbols 2 and 3 stored the count is 2, so key 3 gives -1 although it exists, while the absent
// keys 1 and -4 give 1 and a default item.
TEST(DeviceLibraries, GetLibraryItemReportsDefaultsWithoutInserting) {
    CDrawDevice d;
    d.AddSymbol(CSymbolDef(2, "VALVE", {}, {}, CDoubleRect(0, 0, 10, 10)));
    d.AddSymbol(CSymbolDef(3, "POLE", {}, {}, CDoubleRect(0, 0, 10, 10)));
    d.AddFont(1, "ROMAN");
    d.AddColor(0x105, "Red", 0x0000FF);

    struct Case {
        DeviceLibrary library;
        int32_t key;
        int result;
        uint32_t id;
        uint32_t value;
        const char* name;
    };
    const Case cases[] = {
        {DeviceLibrary::Symbols, 2, 1, 2, 0, "VALVE"},
        {DeviceLibrary::Symbols, 1, 1, 0, 0, "Undefined"},  // missing key within the count
        {DeviceLibrary::Symbols, 3, -1, 0, 0, ""},          // greater than the entry count
        {DeviceLibrary::Symbols, -4, 1, 0, 0, "Undefined"},
        {DeviceLibrary::Markers, 0, 1, 0, 0, "Undefined"},
        {DeviceLibrary::LineStyles, 1, -1, 0, 0, ""},
        {DeviceLibrary::Fonts, 1, 1, 1, 0, "ROMAN"},
        {DeviceLibrary::Fonts, 0, 1, 0, 0, ""},
        {DeviceLibrary::Colors, 1, 1, 0, 0, ""},
        {DeviceLibrary::Colors, 5, -1, 0, 0, ""},
        {static_cast<DeviceLibrary>(5), 0, -1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        LibraryItem item;
        // A value no row expects, so a look-up that returns 1 without writing the id would be
        // noticed.
        item.id = 77;
        const int result = d.GetLibraryItem(c.library, &item, c.key);
        EXPECT_EQ(result, c.result) << static_cast<int>(c.library) << " " << c.key;
        if (result == 1) {
            EXPECT_EQ(item.id, c.id);
            EXPECT_EQ(item.value, c.value);
            EXPECT_STREQ(item.name, c.name);
        }
    }
    // Nothing was added by the look-ups.
    std::vector<LibraryItem> list;
    // Inserting on a miss would have left entries for symbols 1 and -4, making four instead of
    // two.
    EXPECT_EQ(d.ListLibrary(DeviceLibrary::Symbols, list, false), 1);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(d.ListLibrary(DeviceLibrary::Markers, list, false), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(d.ListLibrary(DeviceLibrary::Fonts, list, false), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(d.ListLibrary(DeviceLibrary::Colors, list, false), 1);
    ASSERT_EQ(list.size(), 1u);
    // The colour was added as 0x105 and is stored under its low byte, 5.
    EXPECT_EQ(list[0].id, 5u);
    EXPECT_EQ(list[0].value, 0x0000FFu);
    LibraryItem red;
    EXPECT_EQ(d.GetLibraryItem(DeviceLibrary::Colors, &red, 1), 1);
}

TEST(DeviceLibraries, LookUpsRunBesideARender) {
    // The attribute list asks for names on the interface thread while a render replays symbols; the
    // look-up only reads, so it cannot race with the render (checked under TSan), and it answers what it
    // answers with no render running.
    RecordingDevice d;
    ShowWorld(d, 500, 500, CBox(0, 0, 1000, 1000));
    d.AddSymbol(MakeDefinition(4, 10, {{{-10, 0}, {10, 0}}}));
    d.SetSymbolNumber(4);
    d.SetSymbolScale({100.0, 100.0});
    LibraryItem alone[2];
    int aloneResult[2];
    // The only symbol is number 4, so keys 0 and 1 are both absent but within the count of 1. They
    // take the default-item path, where an inserting look-up would change the map during the
    // render.
    for (int key = 0; key < 2; ++key)
        aloneResult[key] = d.GetLibraryItem(DeviceLibrary::Symbols, &alone[key], key);
    int differing = 0;
    // The thread captures locals by reference, so it must be joined before the test returns. An
    // ASSERT between here and the join could return early and destroy a joinable thread, which
    // ends the program.
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            LibraryItem item;
            const int key = i % 2;
            const int result = d.GetLibraryItem(DeviceLibrary::Symbols, &item, key);
            if (result != aloneResult[key] || item.id != alone[key].id ||
                std::strcmp(item.name, alone[key].name) != 0)
                ++differing;
        }
    });
    for (int i = 0; i < 2000; ++i)
        d.Symbol(CPoint(500, 500));
    reader.join();
    // The counter needs no atomic: only the reader writes it, and it is read after the join.
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(d.Polylines().size(), 2000u);
    std::vector<LibraryItem> list;
    d.ListLibrary(DeviceLibrary::Symbols, list, false);
    EXPECT_EQ(list.size(), 1u);
}

TEST(DeviceLibraries, ListLibrarySortsByNameBytewise) {
    CDrawDevice d;
    d.AddMarker(CSymbolDef(1, "b", {}, {}, {}));
    d.AddMarker(CSymbolDef(2, "B", {}, {}, {}));
    d.AddMarker(CSymbolDef(3, "\xE9t\xE9", {}, {}, {}));
    d.AddMarker(CSymbolDef(4, "A", {}, {}, {}));
    // The list starts with three items so that the size of 4 below proves old contents are dropped
    // rather than appended to.
    std::vector<LibraryItem> list(3);
    ASSERT_EQ(d.ListLibrary(DeviceLibrary::Markers, list, false), 1);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, 1u);  // key order
    ASSERT_EQ(d.ListLibrary(DeviceLibrary::Markers, list, true), 1);
    // Bytes compare as unsigned: 0x41, 0x42, 0x62, 0xE9. Signed char comparison would make 0xE9
    // negative and put id 3 first.
    const uint32_t order[] = {4, 2, 1, 3};  // "A" < "B" < "b" < 0xE9...
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].id, order[i]);
    EXPECT_EQ(d.ListLibrary(static_cast<DeviceLibrary>(9), list, true), -1);
    // An unknown library also empties the list, so no result of the earlier call survives.
    EXPECT_TRUE(list.empty());
}

TEST(DeviceLibraries, AddingReplacesTheSameNumber) {
    CDrawDevice d;
    d.AddLineStyle(CSymbolDef(7, "DASH", {}, {}, CDoubleRect(0, 0, 10, 1)));
    d.AddLineStyle(CSymbolDef(7, "DOT", {}, {}, CDoubleRect(0, 0, 4, 1)));
    ASSERT_NE(d.FindLineStyle(7), nullptr);
    EXPECT_STREQ(d.FindLineStyle(7)->GetName(), "DOT");
    EXPECT_EQ(d.FindLineStyle(8), nullptr);
}

TEST(DeviceCopy, CopiesLibrariesDeeplyAndResetsTheRest) {
    auto original = std::make_unique<CDrawDevice>();
    ShowWorld(*original, 500, 500, CBox(0, 0, 2000, 2000));  // arc tolerance 2.0
    original->SetAspectRatio(100, 100);
    original->AddSymbol(MakeDefinition(1, 10, {{{0, 0}, {10, 10}}}));
    original->SetHighlight(5, 9);
    original->EnableLineStyles(true);
    original->SetColor(4);
    original->SetClipRect(CBox(0, 0, 10, 10));

    const CDrawDevice copy(*original);
    original.reset();  // the copy must own its own shapes
    ASSERT_NE(copy.FindSymbol(1), nullptr);
    EXPECT_EQ(copy.FindSymbol(1)->Shapes().size(), 1u);
    EXPECT_EQ(copy.GetHighlightCount(), 1u);
    EXPECT_EQ(copy.GetArcTolerance(), 2.0);
    CBox clip;
    copy.GetClipRect(&clip);
    EXPECT_EQ(clip, CBox(0, 0, 10, 10));
    // The original's scale was 500 / 2000 = 0.25 and its colour 4; the copy shows the values of a
    // new device instead.
    EXPECT_EQ(copy.GetScale(), CDoublePoint(1.0, 1.0));  // not copied
    EXPECT_EQ(copy.GetDrawColor(), 1);
}

}  // namespace
