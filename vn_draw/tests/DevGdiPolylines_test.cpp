// The GDI device's polylines: clipped pieces, dropped repeated pixels, what draws nothing, pieces on one
// pixel left out, batch limits and early draws, wide and styled lines (and changes of the style),
// flushing, changes of the view between polylines, and target modes that drop or refuse.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "gdi/WidePen.h"
#include "gdi_testing/RasterText.h"
#include "vn_device/CShape.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw_testing/DevGdiFakes.h"

namespace {

using tolvan_testing::FakePrinter;
using tolvan_testing::Fixture;
using tolvan_testing::Joined;
using tolvan_testing::PictureOf;

std::vector<CPoint> Points(const std::vector<CPoint>& p) {
    return p;
}

TEST(DevGdiPolylines, LeavingAndReenteringTheClipBoxGivesTwoPieces) {
    Fixture f(20, 12);
    // Pixels (2,2) -> (8,2) -> down out of the view -> (14,30) -> back up to (14,4).
    f.Draw(2, {{2, 2}, {8, 2}, {8, 30}, {14, 30}, {14, 4}});
    EXPECT_EQ(f.device->GetPointBatch(2), Points({{2, 2}, {8, 2}, {8, 12}, {14, 12}, {14, 4}}));
    EXPECT_EQ(f.device->GetCountBatch(2), (std::vector<int32_t>{3, 2}));
    // Wholly outside: nothing.
    f.Draw(3, {{-5, -5}, {-1, -9}, {30, -2}});
    EXPECT_TRUE(f.device->GetPointBatch(3).empty());
    EXPECT_TRUE(f.device->GetCountBatch(3).empty());
}

TEST(DevGdiPolylines, ConsecutivePointsOnOnePixelAreDropped) {
    Fixture f(40, 24);
    ASSERT_TRUE(f.device->ZoomToRect(CBox(0, 0, 200, 120)));  // 0.2 pixels per world unit
    f.device->ResetClipRect();
    const CPoint world[] = {{10, 100}, {12, 100}, {14, 98}, {50, 100}, {50, 100}, {50, 60}};
    f.device->SetColor(4);
    f.device->Polyline(6, world);
    // (10,100), (12,100) and (14,98) all land on pixel (2, 4); (50,100) twice on (10, 4).
    EXPECT_EQ(f.device->GetPointBatch(4), Points({{2, 4}, {10, 4}, {10, 12}}));
    EXPECT_EQ(f.device->GetCountBatch(4), (std::vector<int32_t>{3}));
}

TEST(DevGdiPolylines, WhatDrawsNothing) {
    {
        Fixture f(20, 12);
        const CPoint one[] = {f.World(3, 3)};
        f.device->SetColor(1);
        f.device->Polyline(1, one);    // one point
        f.Draw(10, {{1, 1}, {9, 9}});  // colour 10: the device has 10 colours (8 + 2 greys)
        f.Draw(255, {{1, 1}, {9, 9}});
        for (size_t c = 0; c < f.device->GetBatchCount(); ++c)
            EXPECT_TRUE(f.device->GetPointBatch(c).empty());
        f.Draw(9, {{1, 1}, {9, 1}});  // the last colour still draws
        EXPECT_EQ(f.device->GetCountBatch(9).size(), 1u);
    }
    {
        // Before any palette there are no batches.
        CDevGDI device(5000);
        device.SetTargetMode(TargetMode::Image);
        device.SetViewRect(CBox(0, 0, 10, 10));
        const CPoint line[] = {{1, 1}, {8, 8}};
        device.SetColor(0);
        device.Polyline(2, line);
        EXPECT_EQ(device.GetBatchCount(), 0u);
        EXPECT_TRUE(device.Flush(nullptr, false, true));
        for (const std::string& row : PictureOf(device.GetImage()))
            EXPECT_EQ(row.find_first_not_of('.'), std::string::npos);
    }
    {
        // A palette of no entries leaves no batches either.
        Fixture f(20, 12);
        const CPaletteEx empty;
        f.device->SetPalette(&empty);
        EXPECT_EQ(f.device->GetBatchCount(), 0u);
        f.Draw(1, {{1, 1}, {9, 9}});
        EXPECT_EQ(f.device->GetBatchCount(), 0u);
    }
}

TEST(DevGdiPolylines, BatchLimits) {
    struct Case {
        int32_t requested, stored;
    };
    const Case limits[] = {{0, 0}, {-1, 16000}, {20000, 16000}, {16000, 16000}, {16001, 16000}, {5, 5}};
    for (const Case& c : limits) {
        CDevGDI device(5000);
        EXPECT_EQ(device.SetBatchLimit(c.requested), c.stored) << c.requested;
        EXPECT_EQ(device.GetBatchLimit(), static_cast<uint32_t>(c.stored));
    }

    // Limit 0: every polyline is drawn at once and the window is asked to repaint.
    Fixture f(20, 12);
    f.device->SetBatchLimit(0);
    f.Draw(2, {{1, 1}, {5, 1}});
    EXPECT_TRUE(f.device->GetPointBatch(2).empty());
    EXPECT_EQ(f.Picture()[1], ".2222...............");
    EXPECT_EQ(f.window.invalidations, 1);
    f.Draw(3, {{1, 3}, {5, 3}});
    EXPECT_EQ(f.window.invalidations, 2);

    // Limit 5: the third two-point polyline brings the batch to 6 points.
    Fixture g(20, 12);
    g.device->SetBatchLimit(5);
    g.Draw(1, {{0, 0}, {3, 0}});
    g.Draw(1, {{0, 1}, {3, 1}});
    EXPECT_EQ(g.device->GetPointBatch(1).size(), 4u);
    EXPECT_EQ(g.window.invalidations, 0);
    EXPECT_EQ(g.Picture()[0], "....................");
    g.Draw(1, {{0, 2}, {3, 2}});
    EXPECT_TRUE(g.device->GetPointBatch(1).empty());
    EXPECT_EQ(g.window.invalidations, 1);
    EXPECT_EQ(g.Picture()[2], "111.................");
}

TEST(DevGdiPolylines, PiecesOnOnePixelAreLeftOutYetCountTowardTheBatchLimit) {
    // A solid 1-pixel piece on one pixel lights nothing, so the batch does not keep it; its two points
    // still count, so the batch is drawn at the polyline that would have filled it with them kept.
    Fixture f(20, 12);
    f.device->SetBatchLimit(5);
    f.Draw(1, {{3, 3}, {3, 3}});
    f.Draw(1, {{4, 4}, {4, 4}, {4, 4}});
    EXPECT_TRUE(f.device->GetPointBatch(1).empty());
    EXPECT_TRUE(f.device->GetCountBatch(1).empty());
    EXPECT_TRUE(f.device->HasWaitingBatches());
    EXPECT_EQ(f.window.invalidations, 0);
    f.Draw(1, {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(f.window.invalidations, 1);  // 2 + 2 + 2 points reached the limit at the third
    EXPECT_FALSE(f.device->HasWaitingBatches());
    f.Draw(1, {{6, 6}, {6, 6}});
    f.Draw(1, {{0, 2}, {3, 2}});  // 2 + 2: waits
    EXPECT_EQ(f.device->GetPointBatch(1), Points({{0, 2}, {3, 2}}));
    EXPECT_EQ(f.Picture()[2], "....................");
    f.Draw(1, {{0, 8}, {3, 8}});  // 6: drawn now
    EXPECT_TRUE(f.device->GetPointBatch(1).empty());
    EXPECT_EQ(f.window.invalidations, 2);
    EXPECT_EQ(f.Picture()[2], "111.................");
    EXPECT_EQ(f.Picture()[8], "111.................");

    // Where lines of two colours cross, the colour drawn last wins: the left-out pieces keep that
    // order. Colour 3 reaches its limit first and is drawn at once; colour 2 only by the flush, over it.
    Fixture g(20, 12);
    g.device->SetBatchLimit(6);
    g.Draw(2, {{0, 5}, {9, 5}});
    g.Draw(3, {{1, 1}, {1, 1}});
    g.Draw(3, {{2, 2}, {2, 2}});
    g.Draw(3, {{4, 0}, {4, 9}});
    g.device->Flush(nullptr, false, false);
    EXPECT_EQ(g.Picture()[5], "222222222...........") << Joined(g.Picture());
    EXPECT_FALSE(g.device->HasWaitingBatches());

    // Several world points on one pixel, seen from afar, are one such piece too.
    Fixture h(40, 24);
    ASSERT_TRUE(h.device->ZoomToRect(CBox(0, 0, 200, 120)));  // 0.2 pixels per world unit
    h.device->ResetClipRect();
    const CPoint world[] = {{10, 100}, {12, 100}, {14, 98}, {11, 99}};
    h.device->SetColor(4);
    h.device->Polyline(4, world);
    EXPECT_TRUE(h.device->GetPointBatch(4).empty());
}

TEST(DevGdiPolylines, PiecesOnOnePixelAreKeptWhereTheyMayShow) {
    // A wide pen draws its round cap there, a printer is handed every piece, and a piece that leaves
    // the clip box is clipped as before.
    Fixture f(20, 12);
    f.device->EnableLineWidths(true);
    f.device->SetLineWidth(3);
    f.Draw(2, {{5, 5}, {5, 5}});
    EXPECT_EQ(f.Picture()[5], "....222.............") << Joined(f.Picture());

    Fixture g(20, 12);
    FakePrinter printer;
    g.Draw(2, {{1, 1}, {1, 1}});  // into the image first: the mode is what changes
    g.device->SetTargetMode(TargetMode::Printer);
    g.device->SelectPrintPalette(&printer);
    g.Draw(2, {{5, 5}, {5, 5}});
    g.device->Flush(nullptr, false, false);
    ASSERT_EQ(printer.calls.size(), 1u);
    EXPECT_EQ(printer.calls[0].points, Points({{5, 5}, {5, 5}}));
}

TEST(DevGdiPolylines, EveryChangeOfTheViewReachesTheNextPolyline) {
    // The device keeps what it derives from the transform and the clip box between polylines: each
    // change must show in the next one, pixel for pixel as WorldToDevice converts and ClipSegment
    // clips. (A larger clip box or clipping turned off cannot go unseen: a point outside the box kept
    // sends the polyline the long way, which reads both afresh.)
    struct Case {
        const char* name;
        bool (*change)(CDevGDI&);
    };
    const Case cases[] = {
        {"ZoomAt", [](CDevGDI& d) { return d.ZoomAt(-2, CPoint(100, 60)); }},
        {"ZoomToRect", [](CDevGDI& d) { return d.ZoomToRect(CBox(0, 0, 300, 180)); }},
        {"Pan",
         [](CDevGDI& d) {
             CPoint shift;
             return d.Pan(1, &shift);
         }},
        {"SetViewRect",
         [](CDevGDI& d) {
             d.SetViewRect(CBox(0, 0, 20, 30));
             return true;
         }},
        {"SetClipRect", [](CDevGDI& d) { return d.SetClipRect(CBox(0, 0, 50, 120)); }},
    };
    // At 0.1 pixels per world unit, inside the first clip box; the smaller one cuts the last segment.
    const CPoint world[] = {{20, 90}, {70, 90}, {140, 40}};
    for (const Case& c : cases) {
        Fixture f(20, 12);
        ASSERT_TRUE(f.device->ZoomToRect(CBox(0, 0, 200, 120)));
        f.device->SetClipRect(CBox(0, 0, 150, 120));
        f.device->SetColor(1);
        f.device->Polyline(3, world);
        f.device->Flush(nullptr, true, false);
        ASSERT_TRUE(c.change(*f.device)) << c.name;
        // The same polyline through the device's own conversion and clipping, one segment at a time.
        std::vector<CPoint> expected;
        for (size_t i = 0; i + 1 < 3; ++i) {
            CPoint a = world[i], b = world[i + 1];
            if (f.device->ClipSegment(a, b) == 0) continue;
            f.device->WorldToDevicePoint(&a);
            f.device->WorldToDevicePoint(&b);
            if (expected.empty() || !(expected.back() == a)) expected.push_back(a);
            expected.push_back(b);
        }
        f.device->Polyline(3, world);
        EXPECT_EQ(f.device->GetPointBatch(1), expected) << c.name;
    }
}

TEST(DevGdiPolylines, WideLinesAreDrawnAtOnceWithRoundCaps) {
    Fixture f(20, 12);
    f.device->EnableLineWidths(true);
    f.device->SetLineWidth(5);
    f.Draw(3, {{5, 5}, {12, 5}});
    EXPECT_TRUE(f.device->GetPointBatch(3).empty());
    EXPECT_TRUE(f.device->GetImageChanged());
    gdi::Dib8 expected;
    expected.Create(20, 12);
    gdi::WidePen(expected, 3, 5).Line({5, 5}, {12, 5});
    EXPECT_EQ(f.Picture(), PictureOf(expected)) << Joined(f.Picture());
    EXPECT_EQ(f.Picture()[3], "....3333333333......");  // the caps round off the outer rows
    EXPECT_EQ(f.Picture()[5], "...333333333333.....");
    // Without widths enabled the width is ignored: a one-pixel line, batched.
    Fixture g(20, 12);
    g.device->SetLineWidth(5);
    g.Draw(3, {{5, 5}, {12, 5}});
    EXPECT_EQ(g.device->GetCountBatch(3).size(), 1u);
}

TEST(DevGdiPolylines, StyledLinesAreReplayedAsDashes) {
    Fixture f(24, 8);
    // Style 5: a 3-pixel dash every 6 pixels.
    CSymbolDef dash(5, "DASH", CPoint(0, 0), CPoint(6, 0), CDoubleRect(0, 0, 6, 6));
    const CPoint stroke[] = {{0, 0}, {3, 0}};
    dash.AddShape(std::make_unique<CShape_Polyline>(2, stroke));
    f.device->AddLineStyle(dash);
    f.device->EnableLineStyles(true);
    f.device->SetLineStyle(5);
    f.Draw(2, {{0, 3}, {20, 3}});
    f.device->SetLineStyle(7);  // no such style: solid
    f.Draw(2, {{0, 5}, {20, 5}});
    f.device->SetLineStyle(1);  // styles 0 and 1 are solid
    f.Draw(2, {{0, 6}, {4, 6}});
    f.device->Flush(nullptr, false, false);
    EXPECT_EQ(f.Picture()[3], "222...222...222...22....") << Joined(f.Picture());
    EXPECT_EQ(f.Picture()[5], "22222222222222222222....");
    EXPECT_EQ(f.Picture()[6], "2222....................");
}

// Line style `number`: a dash of half the period, every `period` pixels.
void AddDashStyle(CDevGDI& device, int32_t number, int32_t period) {
    CSymbolDef dash(number, "DASH", CPoint(0, 0), CPoint(period, 0), CDoubleRect(0, 0, period, period));
    const CPoint stroke[] = {{0, 0}, {period / 2, 0}};
    dash.AddShape(std::make_unique<CShape_Polyline>(2, stroke));
    device.AddLineStyle(dash);
}

// What the device stores of a styled polyline through these pixels, made the documented way: its
// solid piece (repeated pixels between its ends dropped) re-drawn by ReplayDashes.
void ExpectDashReplay(Fixture& f, uint8_t color, const std::vector<CPoint>& pixels, const char* name) {
    std::vector<CPoint> points{pixels.front()};
    for (size_t i = 1; i + 1 < pixels.size(); ++i) {
        if (!(pixels[i] == pixels[i - 1])) points.push_back(pixels[i]);
    }
    points.push_back(pixels.back());
    std::vector<int32_t> counts{static_cast<int32_t>(points.size())};
    f.device->ReplayDashes(points, 0, counts, 0);
    f.device->Flush(nullptr, true, false);
    f.Draw(color, pixels);
    EXPECT_EQ(f.device->GetPointBatch(color), points) << name;
    EXPECT_EQ(f.device->GetCountBatch(color), counts) << name;
}

TEST(DevGdiPolylines, StyledPiecesAreTheDashReplayOfTheSolidPiece) {
    // Segments shorter than the 6-pixel pattern each become a piece of their own (the short path),
    // longer ones are dashed; both must give what the replay gives.
    struct Case {
        const char* name;
        std::vector<CPoint> pixels;
    };
    const Case cases[] = {
        {"short segments", {{1, 1}, {4, 1}, {4, 3}}},
        {"a repeated pixel", {{1, 1}, {1, 1}, {3, 2}}},
        {"ends on its last pixel", {{1, 1}, {3, 2}, {3, 2}}},
        {"one pixel", {{2, 2}, {2, 2}}},
        {"a long segment", {{0, 3}, {20, 3}}},
        {"short then long", {{0, 5}, {2, 5}, {20, 5}}},
        {"nine points", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
    };
    for (const Case& c : cases) {
        Fixture f(24, 8);
        AddDashStyle(*f.device, 5, 6);
        f.device->EnableLineStyles(true);
        f.device->SetLineStyle(5);
        ExpectDashReplay(f, 2, c.pixels, c.name);
    }
}

TEST(DevGdiPolylines, AChangedLineStyleOrResolutionReachesTheNextStyledLine) {
    // A 7-pixel segment is shorter than a 10-pixel pattern and left solid; each change that makes the
    // pattern shorter than the segment must bring its dashes.
    Fixture f(24, 8);
    AddDashStyle(*f.device, 5, 10);
    f.device->EnableLineStyles(true);
    f.device->SetLineStyle(5);
    const std::vector<CPoint> line = {{1, 2}, {8, 2}};
    ExpectDashReplay(f, 2, line, "a 10-pixel pattern");
    f.device->SetResolutionScale(0.25);
    ExpectDashReplay(f, 2, line, "that pattern at a quarter of the resolution");
    f.device->SetResolutionScale(1.0);
    ExpectDashReplay(f, 2, line, "back at the screen's resolution");
    AddDashStyle(*f.device, 5, 2);
    ExpectDashReplay(f, 2, line, "the style made a 2-pixel pattern");
}

TEST(DevGdiPolylines, FlushDrawsOrDiscardsAndCopiesWhenAsked) {
    Fixture f(20, 12);
    f.device->Flush(&f.window.surface, false, true);  // the background reaches the window
    const uint32_t paper = f.window.surface.Pixel(0, 0);
    EXPECT_EQ(paper, 0xFFFFFFFFu);

    f.Draw(1, {{0, 0}, {4, 0}});
    f.device->Flush(&f.window.surface, true, false);  // discarded: nothing drawn, nothing copied
    EXPECT_TRUE(f.device->GetPointBatch(1).empty());
    EXPECT_EQ(f.Picture()[0], "....................");

    f.Draw(1, {{0, 0}, {4, 0}});
    f.device->Flush(&f.window.surface, false, false);  // drawn and, being new, copied
    EXPECT_EQ(f.Picture()[0], "1111................");
    EXPECT_EQ(f.window.surface.Pixel(3, 0), 0xFF000000u);
    EXPECT_FALSE(f.device->GetImageChanged());

    // Nothing new and no force: the window keeps what it has.
    f.window.surface.Row(0)[0] = 0xFF00FF00u;
    f.device->Flush(&f.window.surface, false, false);
    EXPECT_EQ(f.window.surface.Pixel(0, 0), 0xFF00FF00u);
    f.device->Flush(&f.window.surface, false, true);
    EXPECT_EQ(f.window.surface.Pixel(0, 0), 0xFF000000u);
}

TEST(DevGdiPolylines, TargetModesThatDropOrRefuse) {
    Fixture f(20, 12);
    const CPoint pts[] = {{1, 1}, {6, 1}};
    const int32_t counts[] = {2};
    const int32_t bad[] = {1};
    struct Case {
        TargetMode mode;
        uint32_t color;
        const int32_t* counts;
        bool result;
    };
    const Case cases[] = {
        {TargetMode::None, 1, counts, true},             // dropped
        {static_cast<TargetMode>(16), 1, counts, true},  // unknown: nothing
        {TargetMode::Image, 1, bad, false},              // a count below 2
        {TargetMode::Image, 256, counts, false},         // beyond the table
        {TargetMode::Image, 0x10000 | 1, counts, true},  // only the low 16 bits count
        {TargetMode::Printer, 1, counts, false},         // no print target
    };
    for (const Case& c : cases) {
        f.device->SetTargetMode(c.mode);
        EXPECT_EQ(f.device->PolyPolyline(pts, c.counts, 1, c.color, 1), c.result)
            << static_cast<uint32_t>(c.mode);
    }
    EXPECT_EQ(f.Picture()[1], ".11111..............");
    f.device->SetTargetMode(TargetMode::RubberBand);
    f.window.refuse = true;
    EXPECT_FALSE(f.device->PolyPolyline(pts, counts, 1, 1, 1));  // no window surface
    f.device->SetWindow(nullptr);
    EXPECT_FALSE(f.device->PolyPolyline(pts, counts, 1, 1, 1));
}

}  // namespace

TEST(DevGdiPolylines, ADashOfOnePointLeavesTheRestOfItsBatchDrawn) {
    // A line style whose pattern holds a one-point stroke: its copies draw nothing, and must not take
    // the other polylines waiting in the same colour's batch down with them.
    Fixture f(24, 8);
    CSymbolDef dot(6, "DOT", CPoint(0, 0), CPoint(4, 0), CDoubleRect(0, 0, 4, 4));
    const CPoint stroke[] = {{0, 0}};
    dot.AddShape(std::make_unique<CShape_Polyline>(1, stroke));
    f.device->AddLineStyle(dot);
    f.device->EnableLineStyles(true);
    f.Draw(2, {{0, 1}, {20, 1}});
    f.device->SetLineStyle(6);
    f.Draw(2, {{0, 3}, {20, 3}});
    f.device->Flush(nullptr, false, false);
    EXPECT_EQ(f.Picture()[1], "22222222222222222222....") << Joined(f.Picture());
}

TEST(DevGdiPolylines, EveryBatchHoldsPiecesOfAtLeastTwoPointsThatTakeUpAllItsPoints) {
    // A colour's batch is drawn without GDI's count check, which would refuse it whole for one count
    // below 2. Random lines, arcs and circles in and across the clip box, solid, dashed (a long
    // pattern, a pattern with a stroke of one point, a style that does not exist) and wide, at 1:1 and
    // zoomed out so that pieces land on one pixel, into the image and to a printer, with a batch limit
    // that draws the batches on the way: after every element each batch must keep the rule.
    const auto expectBatchesValid = [](const CDevGDI& device, size_t element) {
        for (size_t c = 0; c < device.GetBatchCount(); ++c) {
            const std::vector<int32_t> counts = device.GetCountBatch(c);
            size_t needed = 0;
            for (const int32_t n : counts) {
                ASSERT_GE(n, 2) << "element " << element << ", colour " << c;
                needed += static_cast<size_t>(n);
            }
            ASSERT_EQ(needed, device.GetPointBatch(c).size()) << "element " << element << ", colour " << c;
        }
    };
    for (const bool printing : {false, true}) {
        for (const bool zoomedOut : {false, true}) {
            Fixture f(40, 30);
            FakePrinter printer;
            if (printing) {
                f.device->SetTargetMode(TargetMode::Printer);
                f.device->SelectPrintPalette(&printer);
            }
            if (zoomedOut) {
                ASSERT_TRUE(f.device->ZoomToRect(CBox(0, 0, 200, 150)));
            }
            f.device->ResetClipRect();
            f.device->SetBatchLimit(37);
            AddDashStyle(*f.device, 5, 6);
            CSymbolDef dot(6, "DOT", CPoint(0, 0), CPoint(4, 0), CDoubleRect(0, 0, 4, 4));
            const CPoint stroke[] = {{0, 0}};
            dot.AddShape(std::make_unique<CShape_Polyline>(1, stroke));
            f.device->AddLineStyle(dot);
            f.device->EnableLineStyles(true);
            f.device->EnableLineWidths(true);
            std::mt19937 random(static_cast<uint32_t>(printing) * 2 + static_cast<uint32_t>(zoomedOut));
            const int32_t reach = zoomedOut ? 260 : 60;
            std::uniform_int_distribution<int32_t> coordinate(-reach / 3, reach);
            const uint32_t styles[] = {0, 1, 5, 6, 9};
            for (size_t element = 0; element < 3000; ++element) {
                f.device->SetColor(static_cast<uint8_t>(random() % 6));
                f.device->SetLineStyle(styles[random() % 5]);
                f.device->SetLineWidth(random() % 8 == 0 ? 3 : 1);
                CPoint points[10];
                // Mostly short steps, as a drawing's lines seen from afar; now and then a long one.
                const int32_t step = random() % 4 == 0 ? reach : 3;
                points[0] = CPoint(coordinate(random), coordinate(random));
                for (size_t i = 1; i < 10; ++i) {
                    points[i] =
                        CPoint(points[i - 1].x + static_cast<int32_t>(random() % (2 * step + 1)) - step,
                               points[i - 1].y + static_cast<int32_t>(random() % (2 * step + 1)) - step);
                }
                const auto kind = random() % 10;
                if (kind == 0)
                    f.device->Circle(points);
                else if (kind == 1)
                    f.device->Arc(points);
                else
                    f.device->Polyline(static_cast<int>(1 + random() % 10), points);
                expectBatchesValid(*f.device, element);
                if (HasFatalFailure()) return;
            }
            f.device->Flush(nullptr, false, false);
        }
    }
}
