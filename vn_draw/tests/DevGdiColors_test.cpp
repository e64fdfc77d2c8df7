// The GDI device's colours: the colour table with its two greys, palettes made from it, the batches a
// palette makes, and blinking by swapping table entries.
#include <gtest/gtest.h>

#include <vector>

#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

using tolvan_testing::Fixture;

// Makes entries that can be told apart: entry 1 has red 3, green 2 and blue 1. From entry 86 on
// the red part passes 255 and carries into green, so tests should compare with the palette's own
// entries and not with a formula.
CPaletteEx Palette(size_t n) {
    std::vector<COLORREF> colors;
    for (size_t i = 0; i < n; ++i)
        colors.push_back(static_cast<COLORREF>(i * 0x010203u));
    CPaletteEx p;
    p.CreateFromColors(colors);
    return p;
}

TEST(DevGdiColors, ANewDeviceHasTheDefaultPaletteAndAllColours) {
    CDevGDI device(5000);
    EXPECT_EQ(device.GetTargetMode(), TargetMode::None);
    EXPECT_EQ(device.GetColorCount(), 256u);
    // Batches come with a palette that is set, so a new device has none although its table is
    // full.
    EXPECT_EQ(device.GetBatchCount(), 0u);
    EXPECT_EQ(device.GetImage().Width(), 10);
    const gdi::ColorTable& t = device.GetImage().Colors();
    EXPECT_EQ(t[13], (gdi::Rgbq{0, 0, 255, 0}));      // red, from the default palette
    EXPECT_EQ(t[20], (gdi::Rgbq{128, 128, 128, 0}));  // then the two greys
    EXPECT_EQ(t[21], (gdi::Rgbq{192, 192, 192, 0}));
    EXPECT_EQ(device.GetDevicePalette().GetEntryCount(), 256u);
    EXPECT_TRUE(device.GetUpdateRegion().IsEmpty());
}

TEST(DevGdiColors, SetColorTable) {
    struct Case {
        size_t entries;
        uint32_t result;
    };
    // The two greys are always added, and the table holds 256 colours, so at most 254 come from
    // the palette: 8 gives 10, while 254, 255 and 300 all give 256. An empty palette gives 0 and
    // changes nothing.
    const Case cases[] = {{0, 0}, {1, 3}, {8, 10}, {254, 256}, {255, 256}, {300, 256}, {0xFFFF, 256}};
    for (const Case& c : cases) {
        CDevGDI device(5000);
        // This is a copy and not a reference, as it must keep the colours from before the call.
        const gdi::ColorTable before = device.GetImage().Colors();
        const CPaletteEx palette = Palette(c.entries);
        EXPECT_EQ(device.SetColorTable(&palette), c.result) << c.entries;
        const gdi::ColorTable& t = device.GetImage().Colors();
        if (c.result == 0) {
            EXPECT_EQ(t, before);
            continue;
        }
        // The number of palette colours that were kept: for 300 entries it is 254, so the last one
        // is entry 253 and the greys are at 254 and 255.
        const size_t n = c.result - 2;
        EXPECT_EQ(t[n - 1].red, palette.GetEntry(n - 1).red);
        EXPECT_EQ(t[n], (gdi::Rgbq{128, 128, 128, 0})) << c.entries;
        EXPECT_EQ(t[n + 1], (gdi::Rgbq{192, 192, 192, 0})) << c.entries;
    }
    CDevGDI device(5000);
    EXPECT_EQ(device.SetColorTable(nullptr), 0u);
}

TEST(DevGdiColors, PalettesFromTheTable) {
    Fixture f(8, 8);
    // The eight test colours and the two greys.
    EXPECT_EQ(f.device->GetColorCount(), 10u);
    EXPECT_EQ(f.device->GetBatchCount(), 10u);
    const CPaletteEx screen = f.device->CreatePaletteFromTable(false);
    const CPaletteEx print = f.device->CreatePaletteFromTable(true);
    ASSERT_EQ(screen.GetEntryCount(), 10u);
    EXPECT_EQ(screen.GetEntry(0), (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(print.GetEntry(0), (PaletteEntry{0, 0, 0, 0}));  // white prints black
    EXPECT_EQ(print.GetEntry(2), (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(print.GetEntry(9), (PaletteEntry{192, 192, 192, 0}));
    EXPECT_EQ(f.device->GetDevicePalette(), screen);
    // A palette with flags: the device palette keeps none.
    CPaletteEx flagged;
    // The highest byte holds the flags. Below it come blue 0x11, green 0x22 and red 0x33, so the
    // expected entry lists them the other way round.
    const COLORREF withFlags[] = {0x04112233u};
    flagged.CreateFromColors(withFlags);
    f.device->SetPalette(&flagged);
    EXPECT_EQ(f.device->GetDevicePalette().GetEntry(0), (PaletteEntry{0x33, 0x22, 0x11, 0}));
    // One colour and two greys make three batches.
    EXPECT_EQ(f.device->GetBatchCount(), 3u);
}

TEST(DevGdiColors, TwoBlinkStepsRestoreTheTable) {
    Fixture f(8, 8);
    // An index is swapped with the one after it, so 2 goes with 3 and 4 with 5. Index 9 is the
    // last of the ten and has no partner.
    f.device->SetBlinkIndices({2, 4, 9, -1, 1000});  // 9, -1 and 1000 have no pair in the 10 colours
    const gdi::ColorTable start = f.device->GetImage().Colors();
    EXPECT_FALSE(f.device->BlinkStep());  // nothing highlighted: nothing changes
    EXPECT_EQ(f.device->GetImage().Colors(), start);

    f.device->SetHighlight(77, 2);
    EXPECT_TRUE(f.device->BlinkStep());
    // A reference to the live table, while start is a copy from before the swap.
    const gdi::ColorTable& t = f.device->GetImage().Colors();
    EXPECT_EQ(t[2], start[3]);
    EXPECT_EQ(t[3], start[2]);
    EXPECT_EQ(t[4], start[5]);
    EXPECT_EQ(t[5], start[4]);
    EXPECT_EQ(t[9], start[9]);
    EXPECT_EQ(t[0], start[0]);
    EXPECT_TRUE(f.device->BlinkStep());
    EXPECT_EQ(f.device->GetImage().Colors(), start);
}

TEST(DevGdiColors, ABlinkStepRecoloursTheWindowCopyWithoutRedrawing) {
    Fixture f(8, 8);
    f.device->SetBlinkIndices({2});
    f.Draw(2, {{0, 0}, {8, 0}});
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(1, 0), 0xFFFF0000u);  // red
    f.device->SetHighlight(1, 2);
    const bool changed = f.device->BlinkStep();
    // The result of the blink step is passed on, so the flush knows that the colours changed
    // although nothing was drawn.
    f.device->Flush(&f.window.surface, false, changed);
    EXPECT_EQ(f.window.surface.Pixel(1, 0), 0xFF00FF00u);  // the pixel still holds index 2, now green
    // The image stores indices, which a swap in the table leaves alone. That is why a second step
    // can restore the picture.
    EXPECT_EQ(f.device->GetImage().Pixel(1, 0), 2);
}

}  // namespace
