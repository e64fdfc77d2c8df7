// Replay of symbols, markers, strings and line styles; hit testing; recording into definitions; the
// built-in markers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "vn_device/CMarkerTable.h"
#include "vn_device/NumericRules.h"
#include "vn_device_testing/DeviceFixtures.h"
#include "vn_device_testing/TestDevices.h"

namespace {

using tolvan_testing::MakeDefinition;
using tolvan_testing::RecordingDevice;
using tolvan_testing::ShowWorld;

// Replays symbols, markers, text and line styles through a recording device and checks the
// polylines drawn, the hit records collected or the shapes stored in a definition. The device
// works by state: number or font, size, angle and element number are set first and apply to the
// calls that follow. Begin calls redirect those same drawing calls into a hit test or a
// definition, and the matching End call returns the device to Draw mode. Small or distant items
// are skipped when drawing but not when recording. Most tests use one pixel per world unit, so
// sizes read as pixels.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using Points = std::vector<CPoint>;

// A 1000-pixel view of (0, 0, 1000, 1000): one pixel per world unit.
void UnitView(CDrawDevice& d) {
    // Pixel size and world box must agree to give scale 1; the box is also the clip box that the
    // culling cases measure from.
    ShowWorld(d, 1000, 1000, CBox(0, 0, 1000, 1000));
}

// A cross of size 20 (range ±10) as symbol `number`.
void AddCross(CDrawDevice& d, int32_t number) {
    // The second argument is half the extent: 10 gives a range from -10 to 10 and so the size 20
    // that the symbol scale is divided by.
    d.AddSymbol(MakeDefinition(number, 10, {{{-10, 0}, {10, 0}}, {{0, -10}, {0, 10}}}));
}

TEST(DrawSymbol, ScalesTheDefinitionToTheSymbolSize) {
    RecordingDevice d;
    UnitView(d);
    AddCross(d, 5);
    d.SetSymbolNumber(5);
    // The scale is the wanted overall size: 100 over the definition's 20 is a factor of 5, so the
    // strokes reach 50 units either side of (500, 500).
    d.SetSymbolScale({100.0, 100.0});
    d.SetSymbolAngle(0.0);
    d.Symbol(CPoint(500, 500));
    ASSERT_EQ(d.Polylines().size(), 2u);
    EXPECT_EQ(d.Polylines()[0].points, (Points{{450, 500}, {550, 500}}));
    EXPECT_EQ(d.Polylines()[1].points, (Points{{500, 450}, {500, 550}}));

    d.Clear();
    d.SetSymbolScale({40.0, 40.0});  // the matrix is rebuilt for the new scale
    d.SetSymbolAngle(kAnglePi);
    d.Symbol(CPoint(100, 100));
    ASSERT_EQ(d.Polylines().size(), 2u);
    // At size 40 the factor is 2, and half a turn takes the stroke's first point from -10 to +20,
    // hence 120. The tolerance of 1 allows for the rounding of turned coordinates.
    EXPECT_NEAR(d.Polylines()[0].points[0].x, 120, 1);
    EXPECT_NEAR(d.Polylines()[0].points[1].x, 80, 1);
}

TEST(DrawSymbol, CulledTooSmallMissingOrSizelessDrawsNothing) {
    struct Case {
        const char* what;
        int32_t number;
        CDoublePoint scale;
        CPoint at;
    };
    const Case cases[] = {
        {"outside the clip box", 5, {10.0, 10.0}, {1200, 500}},
        {"too small", 5, {0.5, 0.5}, {500, 500}},
        {"missing", 99, {10.0, 10.0}, {500, 500}},
        {"definition of size 0", 6, {10.0, 10.0}, {500, 500}},
        {"definition of negative size", 7, {10.0, 10.0}, {500, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice d;
        UnitView(d);
        AddCross(d, 5);
        // An extent of 0.5 counts as size 0, which cannot serve as the divisor for the scale.
        d.AddSymbol(MakeDefinition(6, 0.25, {{{0, 0}, {1, 1}}}));
        // The range has its corners swapped, so its extent is negative.
        d.AddSymbol(CSymbolDef(7, "NEG", {}, {}, CDoubleRect(10, 10, 0, 0)));
        d.SetSymbolNumber(c.number);
        d.SetSymbolScale(c.scale);
        d.Symbol(c.at);
        EXPECT_TRUE(d.Polylines().empty());
    }
    // Touching the clip box with its radius is enough.
    RecordingDevice d;
    UnitView(d);
    AddCross(d, 5);
    d.SetSymbolNumber(5);
    // The factor is 15, so the strokes start at x = 1050, still 50 units outside the box, yet both
    // are replayed: the cull allows for a reach greater than half the size.
    d.SetSymbolScale({300.0, 300.0});
    d.Symbol(CPoint(1200, 500));
    EXPECT_EQ(d.Polylines().size(), 2u);
}

// The angle of a symbol or text set while it is too small to draw (as the replay sets each one's) turns
// it once it is drawn; a device given the size and angle in the other order draws the same.
TEST(DrawSymbol, AnAngleSetWhileTooSmallTurnsTheSymbolLater) {
    const auto draw = [](bool angleFirst) {
        RecordingDevice d;
        UnitView(d);
        d.AddSymbol(MakeDefinition(5, 10, {{{-10, 0}, {10, 0}}}));
        d.SetSymbolNumber(5);
        d.SetSymbolAngle(0.25);
        d.SetSymbolScale({0.5, 0.5});
        // This call sits between the two angles on purpose. If it marked the rotation for 0.25 as
        // up to date, or dropped a pending change, the quarter turn set afterwards could be lost.
        d.Symbol(CPoint(500, 500));  // too small: nothing
        if (angleFirst) d.SetSymbolAngle(kAngleHalfPi);
        d.SetSymbolScale({100.0, 100.0});
        if (!angleFirst) d.SetSymbolAngle(kAngleHalfPi);
        d.Symbol(CPoint(500, 500));
        // Any count other than one polyline becomes an empty list, so the size check in the caller
        // fails instead of an index running past the end.
        return d.Polylines().size() == 1 ? d.Polylines()[0].points : Points{};
    };
    const Points turned = draw(true);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].x, 500);
    EXPECT_EQ(turned[1].x, 500);
    // The stroke of 20 units is drawn 100 long. Only the length is checked, not which end is up.
    EXPECT_EQ(std::abs(turned[1].y - turned[0].y), 100);
    EXPECT_EQ(turned, draw(false));
}

TEST(DrawMarker, TenPixelsAcrossAtEveryZoomAndCulledByItsPoint) {
    // The three views have 1, 0.5 and 0.1 pixels per world unit, so the same marker must be 10, 20
    // and 100 world units across.
    for (const double worldSize : {1000.0, 2000.0, 10000.0}) {
        RecordingDevice d;
        ShowWorld(d, 1000, 1000,
                  CBox(0, 0, static_cast<int32_t>(worldSize), static_cast<int32_t>(worldSize)));
        CMarkerTable().Define(d);
        d.SetMarkerNumber(3);  // STAR
        const CPoint at(static_cast<int32_t>(worldSize / 2), static_cast<int32_t>(worldSize / 2));
        d.Marker(&at);
        ASSERT_EQ(d.Polylines().size(), 4u);
        // 10 pixels across: 10 / sx world units; the diagonals reach 4 pixels from the centre.
        CPoint a = d.Polylines()[0].points[0], b = d.Polylines()[0].points[1];
        // Measuring after conversion to device pixels lets one expected width serve all three
        // views.
        d.WorldToDevice(a);
        d.WorldToDevice(b);
        EXPECT_NEAR(b.x - a.x, 10, 1);
        CPoint c = d.Polylines()[2].points[1];
        d.WorldToDevice(c);
        CPoint centre = at;
        d.WorldToDevice(centre);
        EXPECT_NEAR(c.x - centre.x, 4, 1);
    }
    RecordingDevice d;
    UnitView(d);
    CMarkerTable().Define(d);
    d.SetMarkerNumber(2);
    const CPoint outside(1001, 500);  // one unit outside: its 10-pixel span would reach in
    d.Marker(&outside);
    EXPECT_TRUE(d.Polylines().empty());
    // No marker has this number; a lookup that finds nothing draws nothing, even inside the box.
    d.SetMarkerNumber(42);
    const CPoint inside(500, 500);
    d.Marker(&inside);
    EXPECT_TRUE(d.Polylines().empty());
    d.Marker(nullptr);
}

TEST(CMarkerTable, SevenBuiltInMarkers) {
    CDrawDevice d;
    EXPECT_EQ(CMarkerTable().Define(d), 0u);
    const char* names[] = {"DOT", "DOT", "CROSS", "STAR", "SQUARE", "XMARK", "DIAMOND"};
    const size_t shapes[] = {1, 1, 2, 4, 1, 2, 1};
    for (int32_t i = 0; i < 7; ++i) {
        const CSymbolDef* m = d.FindMarker(i);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->GetName(), names[i]);
        EXPECT_EQ(m->Size(), 20000.0);
        EXPECT_EQ(m->Shapes().size(), shapes[i]);
    }
    const auto* dot = dynamic_cast<const CShape_Polyline*>(d.FindMarker(0)->Shapes()[0].get());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Count(), 2u);
    // The dot is a stroke of no length, made of two equal points: a polyline of one point would
    // have no segment to draw or to hit.
    EXPECT_EQ(dot->Recorded()[0], dot->Recorded()[1]);
    const auto* square = dynamic_cast<const CShape_Polyline*>(d.FindMarker(4)->Shapes()[0].get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Count(), 5u);
    // The square is closed by repeating its first corner, so four sides take five points.
    EXPECT_EQ(square->Recorded()[0], square->Recorded()[4]);
    // Had Define left the device recording, later drawing would go into a marker instead of to the
    // output.
    EXPECT_EQ(d.GetMode(), DeviceMode::Draw);
}

// A font 0 whose glyph 'A' is the stroke (0, 0)-(20, 20) with size 20 and advance (20, 0), and whose
// glyph 'Z' has size 0.
void AddTestFont(CDrawDevice& d) {
    d.AddFont(0, "TEST");
    // SetGlyph gives the name, advance and range without any strokes; the calls between BeginGlyph
    // and EndGlyph then add the stroke to that glyph.
    d.SetGlyph(0, CSymbolDef('A', "A", CPoint(0, 0), CPoint(20, 0), CDoubleRect(0, 0, 20, 20)));
    d.BeginGlyph(0, 'A');
    const Points stroke{{0, 0}, {20, 20}};
    d.Polyline(2, stroke.data());
    d.EndGlyph();
    d.SetGlyph(0, CSymbolDef('Z', "Z", CPoint(0, 0), CPoint(20, 0), CDoubleRect(0, 0, 0.5, 0.5)));
    d.SetFont(0);
}

TEST(DrawString, ReplaysGlyphsAlongTheText) {
    RecordingDevice d;
    UnitView(d);
    AddTestFont(d);
    // Size 10 against a glyph of size 20 halves everything: the stroke ends at (10, 10) and the
    // advance of 20 becomes 10, so the second letter starts at x = 110.
    d.SetTextSize({10.0, 10.0});
    d.SetTextAngle(0.0);
    d.String("AA", CPoint(100, 100));
    ASSERT_EQ(d.Polylines().size(), 2u);
    EXPECT_EQ(d.Polylines()[0].points, (Points{{100, 100}, {110, 110}}));
    EXPECT_EQ(d.Polylines()[1].points, (Points{{110, 100}, {120, 110}}));
    EXPECT_EQ(d.MeasureString("AAA"), 30);
    d.SetTextAngle(kAngleHalfPi);
    // The measure is the length along the text, so a quarter turn leaves it at three advances of
    // 10, apart from rounding.
    EXPECT_NEAR(d.MeasureString("AAA"), 30, 1);
    d.SetFont(7);
    // Font 7 was not added, and without a font the text has no length.
    EXPECT_EQ(d.MeasureString("AAA"), 0);
}

TEST(DrawString, AnAngleSetWhileTooSmallTurnsTheTextLater) {
    const auto draw = [](bool angleFirst) {
        RecordingDevice d;
        UnitView(d);
        AddTestFont(d);
        d.SetTextAngle(0.25);
        d.SetTextSize({1.0, 1.0});
        d.String("A", CPoint(100, 100));  // too small: nothing
        if (angleFirst) d.SetTextAngle(kAngleHalfPi);
        d.SetTextSize({10.0, 10.0});
        // The two runs differ only in which setter comes last; each must take effect without
        // undoing the other.
        if (!angleFirst) d.SetTextAngle(kAngleHalfPi);
        d.String("A", CPoint(100, 100));
        return d.Polylines().size() == 1 ? d.Polylines()[0].points : Points{};
    };
    const Points turned = draw(true);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0], CPoint(100, 100));
    EXPECT_NEAR(turned[1].x, 90, 1);  // (10, 10) turned a quarter counter-clockwise
    EXPECT_NEAR(turned[1].y, 110, 1);
    EXPECT_EQ(turned, draw(false));
}

TEST(DrawString, TooSmallCulledOrSizelessDrawsNothing) {
    struct Case {
        const char* what;
        CDoublePoint size;
        const char* text;
        CPoint at;
        size_t drawn, hits;
    };
    // The text at x = 1040 is 40 units from the box and only 20 long, so it is not drawn. In "ZA"
    // the first glyph has no size to scale by, and the whole text is given up, including the good
    // glyph after it.
    const Case cases[] = {
        {"size 1.5 px is too small, still hit-tested", {1.5, 1.5}, "A", {500, 500}, 0, 1},
        {"beyond its reach from the clip box", {10.0, 10.0}, "AA", {1040, 500}, 0, 1},
        {"first glyph of size 0", {10.0, 10.0}, "ZA", {500, 500}, 0, 0},
        {"empty text", {10.0, 10.0}, "", {500, 500}, 0, 0},
        {"drawn", {10.0, 10.0}, "A", {500, 500}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice d;
        UnitView(d);
        AddTestFont(d);
        d.SetTextSize(c.size);
        d.String(c.text, c.at);
        EXPECT_EQ(d.Polylines().size(), c.drawn);
        // A negative radius accepts a shape at any distance, so the hit count shows only whether
        // the text was tested, not how close it was.
        d.BeginHitTest(HitProbe{c.at, -1.0});
        d.SetElementNumber(9);
        d.String(c.text, c.at);
        std::vector<HitRecord> hits;
        d.EndHitTest(hits);
        EXPECT_EQ(hits.size(), c.hits);
    }
}

// A line style 9 whose pattern is the dash (0, 0)-(5, 0) repeated every 10 pixels (size 10).
void AddDashStyle(CDrawDevice& d, const CDoubleRect& range = CDoubleRect(0, 0, 10, 1)) {
    d.AddLineStyle(CSymbolDef(9, "DASH", CPoint(0, 0), CPoint(10, 0), range));
    // As with glyphs, the definition must be added before its dash is recorded. The dash covers 5
    // of the pattern's 10 units, which leaves the gap.
    d.BeginLineStyle(9);
    const Points dash{{0, 0}, {5, 0}};
    d.Polyline(2, dash.data());
    d.EndLineStyle();
    d.EnableLineStyles(true);
    d.SetLineStyle(9);
}

TEST(ReplayDashes, WholePatternsThenTheSolidRest) {
    struct Case {
        const char* what;
        double resolution;
        Points in;
        Points out;
        std::vector<int32_t> counts;
    };
    // A length of 35 holds three patterns of 10, giving dashes at 0, 10 and 20, and the rest from
    // 30 to 35 is solid. A length of exactly 10 leaves a rest of no length, which is still added
    // as two equal points. At resolution 2 the pattern is 20 long with a dash of 10, so only one
    // fits in 35 and the rest runs from 20.
    const Case cases[] = {
        {"three patterns and a rest",
         1.0,
         {{0, 0}, {35, 0}},
         {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}, {35, 0}},
         {2, 2, 2, 2}},
        {"dash longer than its segment", 1.0, {{0, 0}, {7, 0}}, {{0, 0}, {7, 0}}, {2}},
        {"exactly one pattern", 1.0, {{0, 0}, {10, 0}}, {{0, 0}, {5, 0}, {10, 0}, {10, 0}}, {2, 2}},
        {"downward, pattern along the segment",
         1.0,
         {{0, 0}, {0, 12}},
         {{0, 0}, {0, 5}, {0, 10}, {0, 12}},
         {2, 2}},
        {"printer resolution doubles the pattern",
         2.0,
         {{0, 0}, {35, 0}},
         {{0, 0}, {10, 0}, {20, 0}, {35, 0}},
         {2, 2}},
        {"zero-length segment adds nothing", 1.0, {{3, 3}, {3, 3}}, {}, {}},
        // Around one pattern's length on a slant: a squared length of 85 is below it, one of 100 is it.
        {"just shorter than a pattern, slanted", 1.0, {{0, 0}, {6, 7}}, {{0, 0}, {6, 7}}, {2}},
        {"one pattern, slanted", 1.0, {{0, 0}, {6, 8}}, {{0, 0}, {3, 4}, {6, 8}, {6, 8}}, {2, 2}},
        {"one pattern, slanted back", 1.0, {{6, 8}, {0, 0}}, {{6, 8}, {3, 4}, {0, 0}, {0, 0}}, {2, 2}},
        {"a pattern of 10.5 pixels is longer than 10", 1.05, {{0, 0}, {0, 10}}, {{0, 0}, {0, 10}}, {2}},
        {"two segments",
         1.0,
         {{0, 0}, {12, 0}, {12, 3}},
         {{0, 0}, {5, 0}, {10, 0}, {12, 0}, {12, 0}, {12, 3}},
         {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice d;
        d.SetResolutionScale(c.resolution);
        AddDashStyle(d);
        Points v{{-1, -1}};  // earlier points of the batch stay
        std::vector<int32_t> n{1};
        v.insert(v.end(), c.in.begin(), c.in.end());
        n.push_back(static_cast<int32_t>(c.in.size()));
        // The two indices say where the work starts in the points and in the counts. Both are 1,
        // so the leading point and its count must survive the rewriting.
        d.ReplayDashes(v, 1, n, 1);
        Points expected{{-1, -1}};
        expected.insert(expected.end(), c.out.begin(), c.out.end());
        std::vector<int32_t> counts{1};
        counts.insert(counts.end(), c.counts.begin(), c.counts.end());
        EXPECT_EQ(v, expected);
        EXPECT_EQ(n, counts);
    }
}

TEST(ReplayDashes, MissingSizelessAndHostileInput) {
    {
        RecordingDevice d;  // no such style: untouched
        d.EnableLineStyles(true);
        d.SetLineStyle(9);
        Points v{{0, 0}, {35, 0}};
        std::vector<int32_t> n{2};
        d.ReplayDashes(v, 0, n, 0);
        EXPECT_EQ(v.size(), 2u);
    }
    for (const double resolution : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        RecordingDevice d;  // a unit of 0, below or NaN: solid
        d.SetResolutionScale(resolution);
        AddDashStyle(d);
        Points v{{0, 0}, {35, 0}, {35, 35}};
        std::vector<int32_t> n{3};
        d.ReplayDashes(v, 0, n, 0);
        // Solid output is still split by segment: the shared corner (35, 0) appears twice, and one
        // polyline of three points becomes two of two points.
        EXPECT_EQ(v, (Points{{0, 0}, {35, 0}, {35, 0}, {35, 35}}));
        EXPECT_EQ(n, (std::vector<int32_t>{2, 2}));
    }
    {
        RecordingDevice d;  // a definition of size 0: solid
        AddDashStyle(d, CDoubleRect(0, 0, 0.5, 0.5));
        Points v{{0, 0}, {35, 0}};
        std::vector<int32_t> n{2};
        d.ReplayDashes(v, 0, n, 0);
        EXPECT_EQ(v, (Points{{0, 0}, {35, 0}}));
    }
    {
        RecordingDevice d;  // counts that claim more points than there are are dropped with them
        AddDashStyle(d);
        Points v{{0, 0}, {35, 0}};
        // The count claims five points where two exist. Following it would read past the end, so
        // the points and the count are both removed.
        std::vector<int32_t> n{5};
        d.ReplayDashes(v, 0, n, 0);
        EXPECT_TRUE(v.empty());
        EXPECT_TRUE(n.empty());
        Points w{{0, 0}, {35, 0}};
        std::vector<int32_t> m{-2};
        d.ReplayDashes(w, 0, m, 0);
        EXPECT_TRUE(w.empty());
        Points x{{0, 0}};
        std::vector<int32_t> k{1};
        d.ReplayDashes(x, 5, k, 0);  // a first index past the end changes nothing
        EXPECT_EQ(x.size(), 1u);
    }
    for (const double resolution : {1.0, 1e-300}) {
        RecordingDevice d;  // a segment across the whole 32-bit range stays within the point budget
        d.SetResolutionScale(resolution);
        AddDashStyle(d);
        // The diagonal is about 6.07e9 units long, some 600 million patterns of 10, and at 1e-300
        // the pattern length all but vanishes. The number of dashes has to be limited before
        // points are added.
        Points v{{kMin, kMin}, {kMax, kMax}};
        std::vector<int32_t> n{2};
        d.ReplayDashes(v, 0, n, 0);
        EXPECT_LE(v.size(), CDrawDevice::kMaxDashPoints + 2);
        // Even when the dashes are cut off by the limit, the solid rest still reaches the end of
        // the segment.
        EXPECT_EQ(v.back(), CPoint(kMax, kMax));
        size_t total = 0;
        for (const int32_t c : n)
            total += static_cast<size_t>(c);
        // The counts divide the point list into polylines, so their sum must match it or a reader
        // would run past the end.
        EXPECT_EQ(total, v.size());
    }
}

TEST(HitTest, OneRecordPerElementNearestFirst) {
    RecordingDevice d;
    UnitView(d);
    d.BeginHitTest(HitProbe{CPoint(100, 100), 5.0});
    EXPECT_EQ(d.GetMode(), DeviceMode::HitTest);
    struct Shape {
        uint32_t element;
        Points points;
    };
    // Element 2 is met at distances 3, 1 and 2 and must keep the smallest, whichever shape comes
    // first. The sorted result is then element 1 at 0, element 2 at 1 and element 5 at 4.
    const Shape shapes[] = {
        {2, {{0, 103}, {200, 103}}},  // 3 away
        {1, {{0, 100}, {200, 100}}},  // through the probe
        {2, {{0, 101}, {200, 101}}},  // a nearer shape of the same element
        {3, {{0, 200}, {200, 200}}},  // outside the probe
        {4, {{100, 104}}},            // one point: no segment meets the probe
        {5, {{96, 90}, {96, 110}}},   // 4 away
        {2, {{0, 102}, {200, 102}}},
    };
    for (const Shape& s : shapes) {
        d.SetElementNumber(s.element);
        d.Polyline(static_cast<int>(s.points.size()), s.points.data());
    }
    // The list starts with an unrelated record to show that EndHitTest replaces the content and
    // does not append to it.
    std::vector<HitRecord> hits{{77, 77.0}};
    d.EndHitTest(hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].element, 1u);
    EXPECT_EQ(hits[0].distance, 0.0);
    EXPECT_EQ(hits[1].element, 2u);
    EXPECT_EQ(hits[1].distance, 1.0);
    EXPECT_EQ(hits[2].element, 5u);
    EXPECT_EQ(d.GetMode(), DeviceMode::Draw);
    EXPECT_TRUE(d.Polylines().empty());  // nothing was drawn meanwhile

    // A second test without shapes must come back empty, so no hits are carried over from the
    // first.
    d.BeginHitTest(HitProbe{CPoint(100, 100), 5.0});
    d.EndHitTest(hits);
    EXPECT_TRUE(hits.empty());
}

TEST(HitTest, NegativeRadiusHitsEveryShapeWithItsDistance) {
    RecordingDevice d;
    UnitView(d);
    d.BeginHitTest(HitProbe{CPoint(0, 0), -1.0});
    d.SetElementNumber(1);
    // The nearest point is (300, 0) in the middle of the segment, at 300; its two ends are both
    // 500 away.
    const Points far{{300, -400}, {300, 400}};
    d.Polyline(2, far.data());
    d.SetElementNumber(2);
    // With a negative radius a single point does count, at its own distance of 50 from (30, 40),
    // unlike in a test with a positive radius.
    const Points single{{30, 40}};
    d.Polyline(1, single.data());
    d.SetElementNumber(3);
    const Points beyondEnd{{10, 10}, {20, 20}};  // nearest at its first point
    d.Polyline(2, beyondEnd.data());
    std::vector<HitRecord> hits;
    d.EndHitTest(hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].element, 3u);
    EXPECT_DOUBLE_EQ(hits[0].distance, std::sqrt(200.0));
    EXPECT_EQ(hits[1].element, 2u);
    EXPECT_EQ(hits[1].distance, 50.0);
    EXPECT_EQ(hits[2].element, 1u);
    EXPECT_EQ(hits[2].distance, 300.0);
}

TEST(HitTest, CirclesArcsAndTheProbeAtTheLimits) {
    struct Case {
        const char* what;
        CPoint probe;
        double radius;
        int kind;  // 0 circle, 1 arc (clockwise from (0, 50) to (50, 0) about the origin), 2 reverse arc
        bool hit;
        double distance;
    };
    // The points (35, 36) and (-35, -35) are about 50.2 and 49.5 from the centre, yet both are
    // expected at distance 0, so a gap that small counts as none. Outside an arc's span the nearer
    // end point is measured instead: from (52, -3) to (50, 0) is the root of 4 + 9.
    const Case cases[] = {
        {"on the circle", {50, 0}, 5.0, 0, true, 0.0},
        {"inside the ring's hole", {0, 0}, 5.0, 0, false, 0.0},
        {"near the circle", {0, 53}, 5.0, 0, true, 3.0},
        {"on the arc's span", {35, 36}, 5.0, 1, true, 0.0},
        {"opposite the arc", {-35, -35}, 5.0, 1, false, 0.0},
        {"beside an end point", {52, -3}, 5.0, 1, true, std::sqrt(13.0)},
        {"reverse arc spans the other three quarters", {-35, -35}, 5.0, 2, true, 0.0},
        {"reverse arc misses the quarter", {35, 36}, 5.0, 2, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDevice d;
        d.BeginHitTest(HitProbe{c.probe, c.radius});
        d.SetElementNumber(8);
        const CPoint circle[2] = {{0, 0}, {50, 0}};
        const CPoint arc[3] = {{0, 50}, {0, 0}, {50, 0}};
        if (c.kind == 0) d.Circle(circle);
        if (c.kind == 1) d.Arc(arc);
        // The same three points are passed as for Arc; only the direction differs, so this covers
        // the three quarters that Arc leaves out.
        if (c.kind == 2) d.ArcReverse(arc);
        std::vector<HitRecord> hits;
        d.EndHitTest(hits);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_NEAR(hits[0].distance, c.distance, 1e-9);
        }
    }
    RecordingDevice d;
    // Adding 1e12 to kMax does not fit into 32 bits, so the box around the probe has to be
    // limited, or it would wrap round and miss the line.
    d.BeginHitTest(HitProbe{CPoint(kMax, kMax), 1e12});  // the probe box holds at the 32-bit limits
    d.SetElementNumber(1);
    const Points line{{0, 0}, {10, 10}};
    d.Polyline(2, line.data());
    std::vector<HitRecord> hits;
    d.EndHitTest(hits);
    EXPECT_EQ(hits.size(), 1u);
}

TEST(HitTest, SymbolsAndMarkersAreTestedShapeByShape) {
    RecordingDevice d;
    UnitView(d);
    AddCross(d, 5);
    CMarkerTable().Define(d);
    d.SetSymbolNumber(5);
    d.SetSymbolScale({100.0, 100.0});
    // Both elements pass through the probe: the symbol's vertical stroke runs from y = 450 to 550,
    // and the marker's lower side lies at 545 - 5 = 540. With equal distances, element 1 comes
    // before element 2.
    d.BeginHitTest(HitProbe{CPoint(500, 540), 2.0});
    d.SetElementNumber(1);
    d.Symbol(CPoint(500, 500));  // its vertical stroke reaches (500, 550)
    d.SetElementNumber(2);
    d.SetMarkerNumber(4);
    const CPoint at(500, 545);  // square of ±5 about it
    d.Marker(&at);
    std::vector<HitRecord> hits;
    d.EndHitTest(hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].element, 1u);
    EXPECT_EQ(hits[1].element, 2u);
    EXPECT_TRUE(d.Polylines().empty());
}

size_t ShapeCount(const CDrawDevice& d, int32_t symbol) {
    // The symbol must exist, since the result of the lookup is used without a check.
    return d.FindSymbol(symbol)->Shapes().size();
}

TEST(Recording, KeepsItsOwnTargetAndNeverReplaysADefinitionIntoItself) {
    RecordingDevice d;
    UnitView(d);
    AddCross(d, 11);
    d.AddSymbol(CSymbolDef(10, "HOST", {}, {}, CDoubleRect(-10, -10, 10, 10)));
    d.BeginSymbol(10);
    const Points line{{0, 0}, {5, 5}};
    d.Polyline(2, line.data());
    // The number set here picks what to replay next; the definition being recorded was fixed by
    // BeginSymbol and must not follow it.
    d.SetSymbolNumber(11);  // a symbol element inside the group
    d.SetSymbolScale({20.0, 20.0});
    d.Symbol(CPoint(0, 0));
    // One line plus the two strokes of the cross make three shapes.
    EXPECT_EQ(ShapeCount(d, 10), 3u);  // its shapes went to 10, not to 11
    EXPECT_EQ(ShapeCount(d, 11), 2u);
    d.SetSymbolNumber(10);  // the symbol being recorded
    // Replaying a definition into itself would add to the very list being read, so the call must
    // add nothing.
    d.Symbol(CPoint(0, 0));
    EXPECT_EQ(ShapeCount(d, 10), 3u);
    d.EndSymbol();
    EXPECT_EQ(d.GetMode(), DeviceMode::Draw);
    EXPECT_TRUE(d.Polylines().empty());

    // A glyph keeps its font and code whatever the text state does meanwhile.
    AddTestFont(d);
    d.AddFont(1, "OTHER");
    d.BeginGlyph(0, 'B');
    d.SetFont(1);
    // The current font is now 1, but the stroke belongs to glyph 'B' of font 0, where the
    // recording began.
    d.Polyline(2, line.data());
    d.SetFont(0);
    d.SetTextSize({10.0, 10.0});
    d.String("B", CPoint(0, 0));  // the glyph being recorded: not replayed into itself
    d.EndGlyph();
    EXPECT_EQ(d.FindFont(0)->glyphs['B'].Shapes().size(), 1u);
    EXPECT_TRUE(d.FindFont(1)->glyphs['B'].Shapes().empty());

    d.BeginMarker(3);  // no such marker: shapes are discarded
    d.Polyline(2, line.data());
    d.EndMarker();
    EXPECT_EQ(d.FindMarker(3), nullptr);
}

TEST(Recording, DoesNotDependOnTheView) {
    RecordingDevice d;
    UnitView(d);
    AddCross(d, 11);
    CMarkerTable().Define(d);
    AddTestFont(d);
    d.AddSymbol(CSymbolDef(10, "HOST", {}, {}, CDoubleRect(-10, -10, 10, 10)));
    d.BeginSymbol(10);
    d.SetSymbolNumber(11);
    // Size and position would each stop this symbol from being drawn. A definition may be replayed
    // later at another scale and place, so the present view must not decide what it contains.
    d.SetSymbolScale({0.1, 0.1});      // too small to draw
    d.Symbol(CPoint(900000, 900000));  // far outside the clip box
    d.SetMarkerNumber(2);
    const CPoint far(-50000, 0);
    d.Marker(&far);
    d.SetTextSize({0.5, 0.5});  // too small to draw
    d.String("A", CPoint(-70000, 0));
    const CPoint circle[2] = {{-90000, 0}, {-90000, 5}};
    d.Circle(circle);
    const CPoint arc[3] = {{0, 50}, {0, 0}, {50, 0}};
    // This centre does not fit into 32-bit coordinates, yet the arc must still be recorded as an
    // arc.
    const double exact[2] = {3.0e9, 0.0};
    d.Arc(arc, exact);
    d.ArcReverse(arc);
    d.EndSymbol();
    const auto& shapes = d.FindSymbol(10)->Shapes();
    // Two strokes from the cross symbol, two from the cross marker, one from the glyph, then the
    // circle and the two arcs, in the order of the calls. The checks on shapes 5 to 7 rely on that
    // order.
    ASSERT_EQ(shapes.size(), 2u + 2u + 1u + 3u);
    // Circles and arcs are stored as what they are, not as chords, because the number of chords
    // depends on the scale at which they are drawn.
    EXPECT_NE(dynamic_cast<const CShape_Circle*>(shapes[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CShape_Arc*>(shapes[6].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CShape_ArcReverse*>(shapes[7].get()), nullptr);
    EXPECT_TRUE(d.Polylines().empty());
}

}  // namespace
