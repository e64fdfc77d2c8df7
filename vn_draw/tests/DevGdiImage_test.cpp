// The GDI device's image and window: the background, copies to the window and what stops them, the
// mark shading, the rubber band and its update region, scrolling, resizing, printing, the clipboard.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gdi_testing/RasterText.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

using tolvan_testing::FakeClipboard;
using tolvan_testing::FakePrinter;
using tolvan_testing::Fixture;
using tolvan_testing::Joined;
using tolvan_testing::Picture;
using tolvan_testing::PictureOf;

using Picture = std::vector<std::string>;

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

TEST(DevGdiImage, Background) {
    struct Case {
        const char* what;
        CBox extent;
        Picture picture;  // 9 is the desk grey, 8 the border and shadow grey, '.' the paper
    };
    const Case cases[] = {
        {"no extent: all desk", CBox(), Picture(12, "99999999999999999999")},
        {"the view inside the extent: all paper", CBox(-5, -5, 30, 30), Picture(12, "....................")},
        {"the whole extent in view: border on four sides, shadow right and below",
         CBox(4, 4, 12, 10),
         {"99999999999999999999", "99988888888888999999", "9998.........8999999", "9998.........8999999",
          "9998.........8999999", "9998.........8999999", "9998.........8888899", "9998.........8888899",
          "9998.........8888899", "99988888888888888899", "99999999888888888899", "99999999888888888899"}},
        {"the extent runs off to the right: no border or shadow there",
         CBox(10, 2, 50, 10),
         {"99999999999999999999", "99999999988888888888", "9999999998..........", "9999999998..........",
          "9999999998..........", "9999999998..........", "9999999998..........", "9999999998..........",
          "9999999998..........", "9999999998..........", "9999999998..........", "99999999988888888888"}},
    };
    for (const Case& c : cases) {
        Fixture f(20, 12);
        f.device->SetDrawingExtent(c.extent);
        f.device->PaintBackground(nullptr, nullptr);
        EXPECT_EQ(f.Picture(), c.picture) << c.what << Joined(f.Picture());
    }
}

TEST(DevGdiImage, BackgroundOfPartOfTheView) {
    Fixture f(10, 4);
    f.device->SetDrawingExtent(CBox());
    const CRect part(2, 1, 5, 3);
    f.device->PaintBackground(nullptr, &part);
    EXPECT_EQ(f.Picture(), (Picture{"..........", "..999.....", "..999.....", ".........."}));
    const CRect empty(5, 1, 5, 3);
    f.device->SetDrawingExtent(CBox(-5, -5, 30, 30));
    EXPECT_TRUE(f.device->PaintBackground(nullptr, &empty));
    EXPECT_EQ(f.Picture()[1], "..999.....");
    CRect extent;
    f.device->GetDrawingExtent(&extent);
    EXPECT_EQ(extent, CRect(-5, 30, 30, -5));  // as given: (x1, y2, x2, y1)
    f.device->PaintBackground(nullptr, &part);
    EXPECT_EQ(f.Picture()[1], "..........");
    f.device->GetDrawingExtent(&extent);
    EXPECT_EQ(extent, CRect(-5, -5, 30, 30));  // normalised in place by the painting
}

TEST(DevGdiImage, BlitCopiesOnlyInModesWithoutNoneRubberBandOrPrinterBits) {
    struct Case {
        TargetMode mode;
        bool copies;
    };
    const Case cases[] = {{TargetMode::Image, true},         {TargetMode::None, false},
                          {TargetMode::RubberBand, false},   {TargetMode::EraseRubberBand, false},
                          {TargetMode::Printer, false},      {static_cast<TargetMode>(3), false},
                          {static_cast<TargetMode>(0), true}};
    for (const Case& c : cases) {
        Fixture f(6, 4);
        f.device->SetTargetMode(c.mode);
        EXPECT_TRUE(f.device->Blit(&f.window.surface, nullptr));
        EXPECT_EQ(f.window.surface.Pixel(2, 2), c.copies ? kWhite : 0xFF123456u)
            << static_cast<uint32_t>(c.mode);
        f.device->SetTargetMode(TargetMode::Image);
    }
}

TEST(DevGdiImage, BlitOfARectangleCopiesThatPartOnly) {
    Fixture f(6, 4);
    const CRect part(1, 1, 3, 2);
    f.device->Blit(&f.window.surface, &part);
    EXPECT_EQ(f.window.surface.Pixel(1, 1), kWhite);
    EXPECT_EQ(f.window.surface.Pixel(2, 1), kWhite);
    EXPECT_EQ(f.window.surface.Pixel(3, 1), 0xFF123456u);
    EXPECT_EQ(f.window.surface.Pixel(1, 2), 0xFF123456u);
}

TEST(DevGdiImage, MarkShading) {
    Fixture f(12, 10);
    // Paper index 0 shows as dark blue here, so that the OR of the even pixels is visible.
    CPaletteEx palette;
    const COLORREF colors[] = {0x00400000u, 0x00000010u};
    palette.CreateFromColors(colors);
    f.device->SetPalette(&palette);
    f.device->Resize(&f.window.surface, CRect(0, 0, 12, 10));
    f.device->SetHighlightColor(0x000000FFu);  // red
    const CRect mark(2, 4, 10, 10);            // world: pixels x 2..9, y 0..5
    f.device->SetMarkRect(&mark, true);
    f.Draw(1, {{0, 4}, {12, 4}});
    f.device->Flush(&f.window.surface, false, true);
    const uint32_t paper = 0xFF000040u, line = 0xFF100000u, odd = 0xFFFF0000u;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            const uint32_t plain = y == 4 ? line : paper;
            // The top edge of the shading moves to the first odd row.
            const bool shaded = x >= 2 && x < 10 && y >= 1 && y < 6;
            const uint32_t expected = !shaded ? plain : ((x + y) & 1) ? odd : (plain | 0x000040u);
            EXPECT_EQ(f.window.surface.Pixel(x, y), expected) << x << "," << y;
        }
    }
    // A hidden mark, and a cleared one (which reports itself shown), shade nothing.
    f.device->SetMarkRect(&mark, false);
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(3, 2), paper);
    f.device->ClearMarkRect();
    CRect out(1, 1, 1, 1);
    EXPECT_TRUE(f.device->GetMarkRect(&out));
    EXPECT_TRUE(out.IsRectNull());
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(3, 2), paper);
    // No rectangle: the whole clip box.
    f.device->SetMarkRect(nullptr, true);
    f.device->GetMarkRect(&out);
    EXPECT_EQ(out, CRect(0, 0, 12, 10));
}

TEST(DevGdiImage, AHugeMarkIsClippedToTheImage) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    const CRect marks[] = {CRect(kMin, kMin, kMax, kMax), CRect(-100000, -100000, 100000, 100000),
                           CRect(kMax - 1, kMin, kMin, kMax - 1)};
    for (const CRect& mark : marks) {
        Fixture f(12, 10);
        FakeClipboard clipboard;
        f.device->SetClipboard(&clipboard);
        f.device->SetMarkRect(&mark, true);
        f.device->Flush(&f.window.surface, false, true);  // shades within the window only
        if (f.device->CopyMarkToClipboard()) {
            EXPECT_LE(clipboard.last.Width(), 12);
            EXPECT_LE(clipboard.last.Height(), 10);
        }
    }
    Fixture f(12, 10);
    FakeClipboard clipboard;
    f.device->SetClipboard(&clipboard);
    const CRect around(-100000, -100000, 100000, 100000);
    f.device->SetMarkRect(&around, true);
    ASSERT_TRUE(f.device->CopyMarkToClipboard());
    EXPECT_EQ(clipboard.last.Width(), 12);
    EXPECT_EQ(clipboard.last.Height(), 10);
}

TEST(DevGdiImage, ClipboardCopies) {
    Fixture f(12, 10);
    f.Draw(2, {{3, 2}, {8, 2}});
    f.device->Flush(nullptr, false, false);
    const CRect part(9, 3, 2, 1);                    // not normalised
    EXPECT_FALSE(f.device->CopyToClipboard(&part));  // no clipboard yet
    FakeClipboard clipboard;
    f.device->SetClipboard(&clipboard);
    ASSERT_TRUE(f.device->CopyToClipboard(&part));
    EXPECT_EQ(PictureOf(clipboard.last), (Picture{".......", ".22222."}));
    EXPECT_EQ(clipboard.last.Colors()[2], (gdi::Rgbq{0, 0, 255, 0}));
    const CRect outside(20, 0, 30, 5);
    EXPECT_FALSE(f.device->CopyToClipboard(&outside));
    EXPECT_FALSE(f.device->CopyToClipboard(nullptr));
    clipboard.refuse = true;
    EXPECT_FALSE(f.device->CopyToClipboard(&part));
    f.device->ClearMarkRect();
    clipboard.refuse = false;
    EXPECT_FALSE(f.device->CopyMarkToClipboard());  // empty mark
    EXPECT_EQ(clipboard.placed, 1);
}

TEST(DevGdiImage, AClipboardCopyResetsABlinkedTable) {
    Fixture f(4, 4);
    f.device->SetBlinkIndices({2});
    f.device->SetHighlight(1, 2);
    f.device->BlinkStep();
    FakeClipboard clipboard;
    f.device->SetClipboard(&clipboard);
    const CRect all(0, 0, 4, 4);
    ASSERT_TRUE(f.device->CopyToClipboard(&all));
    EXPECT_EQ(clipboard.last.Colors()[2], (gdi::Rgbq{0, 0, 255, 0}));
    EXPECT_EQ(f.device->GetImage().Colors()[2], (gdi::Rgbq{0, 0, 255, 0}));
}

TEST(DevGdiImage, AfterResetTheUpdateRegionPaintsNothing) {
    Fixture f(6, 4);
    f.device->SetTargetMode(TargetMode::RubberBand);
    f.Draw(2, {{0, 0}, {5, 0}});
    f.device->Flush(&f.window.surface, false, false);
    EXPECT_EQ(f.device->GetUpdateRegion().PixelCount(), 5);
    f.device->SetTargetMode(TargetMode::Image);
    f.device->ResetUpdateRegion();
    EXPECT_TRUE(f.device->GetUpdateRegion().IsEmpty());
    f.device->Blit(&f.window.surface, nullptr);
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(f.window.surface.Pixel(x, 0), kWhite) << x;
}

TEST(DevGdiImage, RubberBandDrawsOnTheWindowAndErasesFromTheImage) {
    Fixture f(10, 8);
    f.Draw(1, {{0, 6}, {10, 6}});  // something in the image under the bands
    f.device->Flush(&f.window.surface, false, true);

    // Band A: a row, drawn straight onto the window; the image is untouched.
    f.device->SetTargetMode(TargetMode::RubberBand);
    f.Draw(2, {{1, 3}, {9, 3}});
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(4, 3), kRed);
    EXPECT_EQ(f.device->GetImage().Pixel(4, 3), 0);
    EXPECT_EQ(f.window.released, f.window.acquired);
    EXPECT_EQ(f.window.lastChanged, (gdi::Rect{1, 3, 9, 4}));
    // Band B: a column across A and across the image's line; it becomes the update region.
    f.Draw(3, {{4, 0}, {4, 8}});
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.device->GetUpdateRegion().PixelCount(), 8);
    // Erase A: restored from the image, except where B lies.
    f.device->SetTargetMode(TargetMode::EraseRubberBand);
    f.Draw(2, {{1, 3}, {9, 3}});
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(2, 3), kWhite);
    EXPECT_EQ(f.window.surface.Pixel(4, 3), kGreen);
    EXPECT_EQ(f.window.surface.Pixel(4, 6), kGreen);
    EXPECT_EQ(f.window.surface.Pixel(5, 6), kBlack);
    // Back to the image: each copy paints the current outline again in its colour.
    f.device->SetTargetMode(TargetMode::Image);
    f.device->Blit(&f.window.surface, nullptr);
    EXPECT_EQ(f.window.surface.Pixel(4, 6), kGreen);
    EXPECT_EQ(f.window.surface.Pixel(5, 6), kBlack);
    EXPECT_EQ(f.window.surface.Pixel(2, 3), kWhite);
}

// The window's pixels of the whole surface.
std::vector<uint32_t> WindowPixels(const Fixture& f) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < f.window.surface.height; ++y)
        for (int32_t x = 0; x < f.window.surface.width; ++x)
            out.push_back(f.window.surface.Pixel(x, y));
    return out;
}

// Two bands at once (a zoom window over a measured line): each copy paints both over the image, an
// erase names its band by its points and leaves the other, and the last erase leaves exactly the
// image's pixels.
TEST(DevGdiImage, BandsStayTogetherOverTheImageAndAnEraseRestoresItExactly) {
    Fixture f(12, 10);
    f.Draw(1, {{0, 5}, {12, 5}});
    f.device->Flush(&f.window.surface, false, true);
    const std::vector<uint32_t> image = WindowPixels(f);

    auto band = [&](TargetMode mode, uint8_t color, std::vector<CPoint> points) {
        f.device->SetTargetMode(mode);
        f.Draw(color, points);
        f.device->Flush(&f.window.surface, false, true);
        f.device->SetTargetMode(TargetMode::Image);
    };
    band(TargetMode::RubberBand, 2, {{2, 1}, {10, 1}, {10, 8}});
    band(TargetMode::RubberBand, 3, {{4, 0}, {4, 9}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 2u);
    // A repaint of the whole window (a render's) paints the image and then both bands.
    f.device->Blit(&f.window.surface, nullptr);
    EXPECT_EQ(f.window.surface.Pixel(7, 1), kRed);
    EXPECT_EQ(f.window.surface.Pixel(10, 6), kRed);
    EXPECT_EQ(f.window.surface.Pixel(4, 1), kGreen);  // the newer band over the older
    EXPECT_EQ(f.window.surface.Pixel(4, 7), kGreen);
    EXPECT_EQ(f.window.surface.Pixel(6, 5), kBlack);
    // An erase with other points removes nothing from the list.
    band(TargetMode::EraseRubberBand, 2, {{2, 2}, {10, 2}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 2u);
    // The older band goes; the newer one stays where they cross, also after a repaint.
    band(TargetMode::EraseRubberBand, 2, {{2, 1}, {10, 1}, {10, 8}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 1u);
    EXPECT_EQ(f.window.surface.Pixel(7, 1), kWhite);
    EXPECT_EQ(f.window.surface.Pixel(10, 5), kBlack);
    EXPECT_EQ(f.window.surface.Pixel(4, 1), kGreen);
    EXPECT_EQ(f.window.lastChanged, (gdi::Rect{2, 1, 11, 8}));  // only the old band's rectangle
    f.device->Blit(&f.window.surface, nullptr);
    EXPECT_EQ(f.window.surface.Pixel(4, 1), kGreen);
    band(TargetMode::EraseRubberBand, 3, {{4, 0}, {4, 9}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 0u);
    EXPECT_EQ(WindowPixels(f), image);
    // The image was never drawn into.
    EXPECT_EQ(f.device->GetImage().Pixel(7, 1), 0);
}

// A line reported whole at every move, then the changed part of its previous shape erased: the previous
// band goes with that erase, a band whose points run on in a new one goes when the new one comes, and
// an erase of a whole line drawn piece by piece takes every piece. The window keeps one band per shape,
// and a shape drawn whole again paints only what it adds.
TEST(DevGdiImage, ABandReportedWholeAgainSupersedesItsPreviousShape) {
    Fixture f(12, 10);
    f.device->Flush(&f.window.surface, false, true);
    const std::vector<uint32_t> image = WindowPixels(f);
    auto band = [&](TargetMode mode, std::vector<CPoint> points) {
        f.device->SetTargetMode(mode);
        f.Draw(2, points);
        f.device->Flush(&f.window.surface, false, true);
        f.device->SetTargetMode(TargetMode::Image);
    };
    band(TargetMode::RubberBand, {{1, 1}, {5, 1}, {5, 4}});
    // The move: the new whole shape, then its previous last segment erased.
    band(TargetMode::RubberBand, {{1, 1}, {5, 1}, {8, 6}});
    EXPECT_GE(f.window.lastChanged.left, 5) << "only the new segment's pixels are painted";
    band(TargetMode::EraseRubberBand, {{5, 1}, {5, 4}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 1u);
    EXPECT_EQ(f.window.surface.Pixel(5, 3), kWhite);
    EXPECT_EQ(f.window.surface.Pixel(3, 1), kRed);
    // A vertex fixed at the pointer, then the next move: the old band runs on in the new one.
    band(TargetMode::RubberBand, {{1, 1}, {5, 1}, {8, 6}, {10, 8}});
    band(TargetMode::EraseRubberBand, {{8, 6}, {8, 6}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 1u);
    // A freehand line drawn piece by piece and erased whole.
    band(TargetMode::EraseRubberBand, {{1, 1}, {5, 1}, {8, 6}, {10, 8}});
    band(TargetMode::RubberBand, {{1, 8}, {4, 8}});
    band(TargetMode::RubberBand, {{4, 8}, {6, 9}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 2u);
    band(TargetMode::EraseRubberBand, {{1, 8}, {4, 8}, {6, 9}});
    EXPECT_EQ(f.device->GetRubberBandCount(), 0u);
    EXPECT_EQ(WindowPixels(f), image);
}

TEST(DevGdiImage, ScrollMovesImageAndWindowAndPaintsWhatItUncovers) {
    Fixture f(20, 12);
    f.Draw(2, {{10, 0}, {10, 12}});
    f.device->Flush(&f.window.surface, false, true);
    CPoint shift;
    CRect exposed;
    f.device->Scroll(&f.window.surface, 3, &shift, &exposed);  // an eighth of the width to the right
    EXPECT_EQ(shift, CPoint(3, 0));                            // RoundToInt(2.5)
    EXPECT_EQ(exposed, CRect(17, 0, 20, 12));
    EXPECT_EQ(f.device->GetImage().Pixel(7, 5), 2);
    EXPECT_EQ(f.device->GetImage().Pixel(10, 5), 0);
    EXPECT_EQ(f.window.surface.Pixel(7, 5), kRed);
    EXPECT_EQ(f.window.surface.Pixel(10, 5), kWhite);
    CBox view;
    f.device->GetViewBox(&view);
    EXPECT_EQ(view, CBox(3, 0, 23, 12));

    // Code 8 makes the given world point the top-left corner; codes beyond 8 move nothing.
    CPoint corner(3, 14);
    f.device->Scroll(&f.window.surface, 8, &corner, &exposed);
    EXPECT_EQ(corner, CPoint(0, 2));
    EXPECT_EQ(exposed, CRect(0, 0, 20, 2));
    CPoint none;
    f.device->Scroll(&f.window.surface, 9, &none, &exposed);
    EXPECT_EQ(none, CPoint(0, 0));
    EXPECT_TRUE(exposed.IsRectEmpty());
}

TEST(DevGdiImage, ResizeMakesANewImageUnlessItHasNoSize) {
    Fixture f(20, 12);
    f.Draw(2, {{0, 0}, {5, 0}});
    f.device->Flush(nullptr, false, false);
    f.device->Resize(&f.window.surface, CRect(0, 0, 0, 30));  // width 0: the image stays
    EXPECT_EQ(f.device->GetImage().Width(), 20);
    CBox device;
    f.device->GetDeviceRect(&device);
    EXPECT_EQ(device, CBox(0, 0, 0, 30));
    f.device->Resize(nullptr, CRect(0, 0, 7, 5));  // no window: only the device rectangle
    EXPECT_EQ(f.device->GetImage().Width(), 20);
    f.device->Resize(&f.window.surface, CRect(0, 0, 7, 5));
    EXPECT_EQ(PictureOf(f.device->GetImage()), Picture(5, "......."));  // the old picture is gone
    CRect view;
    f.device->GetViewRect(&view, false);
    EXPECT_EQ(view, CRect(0, 0, 7, 5));
}

TEST(DevGdiImage, PrintingGoesThroughThePrintTargetWithThePrintPalette) {
    Fixture f(10, 8);
    FakePrinter printer;
    const CPaletteEx before;
    printer.selected = &before;
    EXPECT_EQ(f.device->SetTargetMode(TargetMode::Printer), TargetMode::Image);
    ASSERT_NE(f.device->GetPrintPalette(), nullptr);
    EXPECT_EQ(f.device->GetPrintPalette()->GetEntry(0), (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(f.device->SelectPrintPalette(&printer), &before);
    EXPECT_EQ(printer.selected, f.device->GetPrintPalette());

    f.Draw(4, {{1, 1}, {6, 1}});
    f.device->EnableLineWidths(true);
    f.device->SetLineWidth(3);
    f.Draw(2, {{1, 5}, {6, 5}});
    f.device->Flush(&f.window.surface, false, true);
    ASSERT_EQ(printer.calls.size(), 2u);
    EXPECT_EQ(printer.calls[0].index, 2u);  // the wide line went at once
    EXPECT_EQ(printer.calls[0].width, 3);
    EXPECT_EQ(printer.calls[1].index, 4u);
    EXPECT_EQ(printer.calls[1].points, (std::vector<CPoint>{{1, 1}, {6, 1}}));
    EXPECT_EQ(printer.calls[1].width, 1);
    EXPECT_EQ(f.window.surface.Pixel(2, 1), 0xFF123456u);  // nothing copied to the window
    EXPECT_EQ(f.device->GetImage().Pixel(2, 1), 0);

    EXPECT_EQ(f.device->SetTargetMode(TargetMode::Image), TargetMode::Printer);
    EXPECT_EQ(printer.selected, &before);
    EXPECT_EQ(f.device->GetPrintPalette(), nullptr);
}

TEST(DevGdiImage, GeometryQueries) {
    Fixture f(20, 12);
    CRect r;
    f.device->GetClipBox(&r, false);
    EXPECT_EQ(r, CRect(0, 12, 20, 0));  // world: top holds the greater y
    f.device->GetClipBox(&r, true);
    EXPECT_EQ(r, CRect(0, 0, 20, 12));
    f.device->GetViewRect(&r, true);
    EXPECT_EQ(r, CRect(0, 0, 20, 12));
    CPoint p(3, 4);
    f.device->WorldToDevicePoint(&p);
    EXPECT_EQ(p, CPoint(3, 8));
    f.device->DeviceToWorldPoint(&p);
    EXPECT_EQ(p, CPoint(3, 4));
    f.device->SetDrawingExtent(CBox(1, 2, 3, 4));
    EXPECT_EQ(*f.device->GetExtentRect(), CBox(1, 2, 3, 4));
    f.device->GetDrawingExtent(&r);
    EXPECT_EQ(r, CRect(1, 4, 3, 2));
}

}  // namespace
