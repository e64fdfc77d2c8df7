// Tests of the graphic element in memory: typed setters, extents, the fence test and attribute fields.
#include "VN_Doc/VN_GrRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "VN_Doc_testing/GrTestFiles.h"
#include "vn_device/CDrawDevice.h"

namespace {

using tolvan_testing::GrFence;
using tolvan_testing::GrLine;
using tolvan_testing::GrMarker;
using tolvan_testing::GrSymbol;
using tolvan_testing::GrText;

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

// Angles are set in radians: this value set on a text comes back as 90.00 in its angle field.
constexpr double kQuarterTurn = 1.5707963267948966;

// Each case starts from a text record that already has a string and a colour, so SetType is shown
// to clear the old content as well as to select the new part. Bit 0x01 is common to the accepted
// types and one more bit marks the part, as in 0x21 for type 1 and 0x11 for type 2.
TEST(VN_GrRecord, SetTypeGivesEachTypeItsPart) {
    struct Case {
        std::uint8_t type;
        bool accepted;
        std::uint32_t presence;
    };
    const Case cases[] = {
        {1, true, 0x21}, {2, true, 0x11}, {3, true, 0x09}, {4, true, 0x41}, {0, false, 0}, {5, false, 0},
    };
    for (const Case& c : cases) {
        VN_GrRecord record(kTypeText);
        record.SetText("old");
        record.SetColor(9);
        // A refused type still wipes the record: type 0 and type 5 leave presence 0, type 0,
        // colour 0 and no text, not the previous text element.
        EXPECT_EQ(record.SetType(c.type), c.accepted) << int(c.type);
        EXPECT_EQ(record.GetElement().presence, c.presence) << int(c.type);
        EXPECT_EQ(record.GetType(), c.accepted ? c.type : 0) << int(c.type);
        EXPECT_EQ(record.GetElement().header.colour, 0) << int(c.type);
        EXPECT_TRUE(record.GetElement().text.IsEmpty()) << int(c.type);
    }
}

TEST(VN_GrRecord, TypedSettersRefuseOtherTypes) {
    VN_GrRecord symbol(kTypeSymbol);
    EXPECT_FALSE(symbol.SetText("x"));
    EXPECT_FALSE(symbol.SetTextSize(1, 2));
    EXPECT_FALSE(symbol.SetMarkerNumber(3));
    EXPECT_FALSE(symbol.SetVertices(std::vector<VN_GrfPoint>{{1, 1}}));
    // Presence is still that of a bare symbol, so the refused calls have not added a string, a
    // text part or vertices on the way to returning false.
    EXPECT_EQ(symbol.GetElement().presence, 0x09u);

    VN_GrRecord marker(kTypeMarker);
    EXPECT_FALSE(marker.SetAngle(1.0));
    EXPECT_FALSE(marker.SetSymbolNumber(2));
    // A getter for a part that the element does not have answers 0.
    EXPECT_EQ(marker.GetSymbolNumber(), 0);

    VN_GrRecord line(kTypeLine);
    EXPECT_FALSE(line.SetOrigin({1, 2}));  // no vertex yet
    // The list is refused as a whole at 256 vertices; it is not cut down to a length that would
    // fit.
    EXPECT_FALSE(line.SetVertices(std::vector<VN_GrfPoint>(256)));
}

// The same line is tested before and after SetText: the text alone turns it into a fence, by
// setting the fence flag in the header and the string bit in the presence mask. Code that names a
// line therefore also changes how FenceContains treats it.
TEST(VN_GrRecord, TextOnALineMakesAFence) {
    VN_GrRecord line = GrLine({{0, 0}, {5, 5}});
    EXPECT_FALSE(line.IsFence());
    ASSERT_TRUE(line.SetText("Parcel 7"));
    EXPECT_TRUE(line.IsFence());
    EXPECT_EQ(line.GetElement().header.flags & kFlagFence, kFlagFence);
    EXPECT_TRUE(line.GetElement().presence & P::kString);
    CZEB_String name;
    EXPECT_EQ(line.GetText(name), 8);
    EXPECT_EQ(name, "Parcel 7");
}

// The output string starts with old content in both halves. A text of 300 characters must replace
// it uncut, and an element without text must empty it and return 0, so callers never read a
// previous element's text.
TEST(VN_GrRecord, GetTextHandsBackTheWholeText) {
    const std::string longText(300, 'q');
    VN_GrRecord text = GrText(0, 0, longText.c_str());
    CZEB_String out = "stale";
    EXPECT_EQ(text.GetText(out), 300);
    EXPECT_EQ(std::string(out.GetString()), longText);

    VN_GrRecord marker = GrMarker(1, 1);
    EXPECT_EQ(marker.GetText(out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

// The arc lists hold vertex numbers and end with a 0, so 0 cannot be an entry. Input {2, 0, 9} is
// stored as {2, 0}, and an empty list B is stored as {0}, so a reader that runs to the terminator
// finds one in both lists.
TEST(VN_GrRecord, SetVerticesStoresTerminatedLists) {
    VN_GrRecord line(kTypeLine);
    const std::vector<VN_GrfPoint> points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::uint8_t listA[] = {2, 0, 9};  // taken up to its first 0
    ASSERT_TRUE(line.SetVertices(points, listA, {}));
    EXPECT_EQ(line.GetElement().line.vertexCount, 4);
    EXPECT_EQ(line.GetElement().listA, (std::vector<std::uint8_t>{2, 0}));
    EXPECT_EQ(line.GetElement().listB, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(line.GetElement().presence & (P::kVertices | P::kArcLists), P::kVertices | P::kArcLists);
}

// The three vertices are start, centre and end, and entry 2 in list A is the centre counted from
// 1. The refusals each break one condition: an end away from the start, a second entry in list A,
// and the entry in list B instead of list A.
TEST(VN_GrRecord, IsCircleNeedsThreeVerticesListTwoAndAClosedRim) {
    EXPECT_TRUE(GrLine({{10, 0}, {0, 0}, {10, 0}}, {2}).IsCircle());
    EXPECT_FALSE(GrLine({{10, 0}, {0, 0}, {0, 10}}, {2}).IsCircle());
    EXPECT_FALSE(GrLine({{10, 0}, {0, 0}, {10, 0}}, {2, 3}).IsCircle());
    EXPECT_FALSE(GrLine({{10, 0}, {0, 0}, {10, 0}}, {}, {2}).IsCircle());
}

TEST(VN_GrRecord, ExtentsOfEachType) {
    VN_GrRecord rotatedSymbol = GrSymbol(0, 0, 1, 10);
    rotatedSymbol.SetAngle(kQuarterTurn);
    VN_GrRecord rotatedText = GrText(0, 0, "ab", 4, 10);
    rotatedText.SetAngle(kQuarterTurn);
    VN_GrRecord emptyText = GrText(7, 8, "", 4, 10);
    emptyText.SetAngle(kQuarterTurn);
    // The largest coordinate, used to show that a box reaching past the 32-bit range is held at
    // the edge and does not wrap to negative values.
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();

    struct Case {
        const char* name;
        VN_GrRecord record;
        CBox expected;
    };
    // Text runs 3 * 4 = 12 along its baseline and 10 across; "ab", 8 by 10, turned a quarter about
    // its origin covers x -10 to 0 and y 0 to 8. An empty text keeps its unturned height of 10. A
    // symbol reaches half its size each way, rounded down (9 gives 4), whatever its angle. A
    // marker reaches 1. The circle's rim point lies (3, 4) from the centre, so its radius is 5 and
    // the box spans 5 to 15 and -5 to 5.
    const Case cases[] = {
        {"text", GrText(100, 200, "abc", 4, 10), CBox(100, 200, 112, 210)},
        {"symbol", GrSymbol(0, 0, 1, 9), CBox(-4, -4, 4, 4)},
        {"symbol turned a quarter", rotatedSymbol, CBox(-5, -5, 5, 5)},
        {"text turned a quarter", rotatedText, CBox(-10, 0, 0, 8)},
        {"empty text turned", emptyText, CBox(7, 8, 7, 18)},
        {"marker", GrMarker(5, 6), CBox(4, 5, 6, 7)},
        {"line", GrLine({{5, 1}, {-3, 4}, {2, -6}}), CBox(-3, -6, 5, 4)},
        {"circle", GrLine({{13, 4}, {10, 0}, {13, 4}}, {2}), CBox(5, -5, 15, 5)},
        {"line without vertices", VN_GrRecord(kTypeLine), CBox(0, 0, 0, 0)},
        {"no part", VN_GrRecord(), CBox(0, 0, 0, 0)},
        {"symbol at the 32-bit edge", GrSymbol(top, top, 1, 100), CBox(top - 50, top - 50, top, top)},
    };
    for (const Case& c : cases) {
        // The starting values match no expected box, so a call that returned Success without
        // writing the box would fail, also for a record with no part or no vertices.
        CBox box(11, 22, 33, 44);  // never left as it was
        EXPECT_EQ(c.record.GetExtents(box), vn_ret::Success) << c.name;
        EXPECT_EQ(box, c.expected) << c.name << ": " << box.x1 << "," << box.y1 << "," << box.x2 << ","
                                   << box.y2;
    }
}

// A point is inside when a ray straight up from it crosses the outline an odd number of times. An
// edge counts one of its two x ends, so a vertex shared by two edges is not counted twice. From
// (5, 2) in the diamond the ray meets the top vertex once: inside. From (5, -3) it meets the
// bottom vertex as well, which makes two: outside.
TEST(VN_GrRecord, FenceContainsByCrossingsWithHalfOpenEdges) {
    const VN_GrRecord square = GrFence({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, "square");
    // Starts at its top edge: the ray must reach above the whole fence, not only above vertex 0.
    const VN_GrRecord squareFromTop = GrFence({{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}, "top");
    // A diamond: a ray straight up from the centre passes through the top vertex, shared by two edges.
    const VN_GrRecord diamond = GrFence({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}, "diamond");
    // It has the same outline as the square but no text, so it is no fence and contains nothing,
    // even a marker in its middle.
    const VN_GrRecord unnamed = GrLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

    struct Case {
        const char* name;
        // A reference to one of the records above, which must outlive the table; the other element
        // is held by value because it is built in place.
        const VN_GrRecord& fence;
        VN_GrRecord other;
        bool inside;
    };
    // Just the origin of the other element is tested, not its extents: the symbol of size 50 and
    // the line that runs on to (50, 50) both count as inside although they reach past the square.
    const Case cases[] = {
        {"inside", square, GrMarker(5, 5), true},
        {"right of it", square, GrMarker(15, 5), false},
        {"above it", squareFromTop, GrMarker(5, 15), false},
        {"inside, fence from the top", squareFromTop, GrMarker(5, 5), true},
        {"below the top vertex", diamond, GrMarker(5, 2), true},
        {"below the bottom vertex", diamond, GrMarker(5, -3), false},
        {"beside a side vertex", diamond, GrMarker(11, 5), false},
        {"symbol origin", square, GrSymbol(2, 3, 1, 50), true},
        {"text origin", square, GrText(9, 9, "x"), true},
        {"line origin is vertex 0", square, GrLine({{1, 1}, {50, 50}}), true},
        {"not a fence", unnamed, GrMarker(5, 5), false},
        {"other without origin", square, VN_GrRecord(kTypeLine), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fence.FenceContains(c.other), c.inside) << c.name;
}

// Coordinate differences here reach 4294967295, too large for 32 bits, and a product of two of
// them is too large for a signed 64-bit value. The crossing test has to stay exact under both.
TEST(VN_GrRecord, FenceTestIsExactAtFullCoordinateRange) {
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const VN_GrRecord huge = GrFence({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {lo, lo}}, "world");
    EXPECT_TRUE(huge.FenceContains(GrMarker(0, 0)));
    EXPECT_TRUE(huge.FenceContains(GrMarker(hi - 1, hi - 1)));
    // A thin sliver: the edge from (lo, lo) to (hi, lo + 1) passes just above (0, lo).
    const VN_GrRecord sliver = GrFence({{lo, lo}, {hi, lo + 1}, {hi, hi}, {lo, lo}}, "sliver");
    // At x = 0 the lower edge lies about half a unit above lo, so the upward ray crosses it and
    // then the long edge at y = 0: two crossings, outside. Losing that half unit would leave one
    // crossing and turn the answer round.
    EXPECT_FALSE(sliver.FenceContains(GrMarker(0, lo)));
}

TEST(VN_GrRecord, FieldPrecisionIsHeldToZeroToFifteen) {
    // The precision is the power of ten contained in the scale, rounded down: 999 gives 2 and 1000
    // gives 3. A scale below 1, zero, negative or not a number gives 0, and huge or infinite
    // scales stop at 15.
    const struct {
        double scale;
        std::uint32_t precision;
    } cases[] = {{100.0, 2},
                 {1.0, 0},
                 {999.0, 2},
                 {1000.0, 3},
                 {0.01, 0},
                 {0.0, 0},
                 {-100.0, 0},
                 {std::nan(""), 0},
                 {1e15, 15},
                 {1e300, 15},
                 {std::numeric_limits<double>::infinity(), 15}};
    for (const auto& c : cases) {
        VN_GrRecord record(kTypeMarker);
        record.SetScale(c.scale);
        EXPECT_EQ(record.FieldPrecision(), c.precision) << c.scale;
    }
}

std::vector<std::uint32_t> Codes(const std::vector<VN_Field>& fields) {
    std::vector<std::uint32_t> codes;
    for (const VN_Field& f : fields)
        codes.push_back(f.GetCode());
    return codes;
}

// Returns a pointer into the caller's vector, or null when the code is absent; it is valid until
// the vector is cleared or grows.
const VN_Field* FieldOf(std::vector<VN_Field>& fields, std::uint32_t code) {
    for (VN_Field& f : fields)
        if (f.GetCode() == code) return &f;
    return nullptr;
}

// A missing field gives a marker text, so a comparison fails with a readable message where a null
// pointer would crash the test.
std::string TextOf(std::vector<VN_Field>& fields, std::uint32_t code) {
    for (VN_Field& f : fields)
        if (f.GetCode() == code) return f.GetText().GetString();
    return "<missing>";
}

TEST(VN_GrRecord, FieldsOfAFenceLineInOrderWithRunningNumbers) {
    VN_GrRecord fence = GrFence({{0, 0}, {300, 0}, {300, 400}}, "Lot 3");
    fence.SetColor(4);
    // Or-ed in, so the flags that the fence already carries stay set.
    fence.MutableElement().header.flags |= kFlagDelete | kFlagHidden;
    // Bits 0 and 2 are set; the visibility field lists set bits counted from 1, hence "1,3" below.
    fence.MutableElement().header.visibility = 0x05;
    // 0x1E is 0x10 for the ellipse, 3 * 4 for x and 2 for y; field 63 shows the two codes as
    // "3,2".
    fence.MutableElement().line.compression = 0x1E;  // ellipse bit, x code 3, y code 2

    std::vector<VN_Field> fields;
    ASSERT_EQ(fence.GetFields(fields, nullptr), vn_ret::Success);
    // The nine fields of the line come first, then sixteen common ones from 32 to 26. Their index
    // runs on across both groups, so inserting a field shifts the index of all that follow.
    EXPECT_EQ(Codes(fields), (std::vector<std::uint32_t>{67, 62, 60, 61, 64, 65, 63, 66, 68, 32, 29, 30, 31,
                                                         33, 34, 35, 36, 37, 28, 20, 21, 22, 23, 25, 26}));
    for (std::uint32_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].GetIndex(), i);
        EXPECT_EQ(fields[i].GetPrecision(), 2u);
        // Without a device only the graphic type carries a display template.
        EXPECT_EQ(fields[i].GetDisplayTemplate().IsEmpty(), fields[i].GetCode() != 32) << fields[i].GetCode();
    }
    EXPECT_EQ(TextOf(fields, 67), "Lot 3");
    EXPECT_EQ(TextOf(fields, 63), "3,2");
    EXPECT_EQ(TextOf(fields, 64), "Y");
    EXPECT_EQ(TextOf(fields, 65), "N");
    // Vertices are numbered from 0 and shown in scaled units: 300 becomes 3.00. The length in
    // field 68 adds up the segments, 300 + 400 = 700, shown as 7.00.
    EXPECT_EQ(TextOf(fields, 66), "0(0.00, 0.00),1(3.00, 0.00),2(3.00, 4.00)");
    EXPECT_EQ(TextOf(fields, 68), "7.00");
    EXPECT_EQ(TextOf(fields, 32), "[1] Line");
    EXPECT_EQ(TextOf(fields, 28), "1,3");
    EXPECT_EQ(TextOf(fields, 20), "Y");
    EXPECT_EQ(TextOf(fields, 23), "Y");
    EXPECT_EQ(TextOf(fields, 22), "N");
    EXPECT_EQ(TextOf(fields, 26), "Y");
}

TEST(VN_GrRecord, OneVertexShowsWithoutNumber) {
    VN_GrRecord line = GrLine({{12345, 0}});
    std::vector<VN_Field> fields;
    EXPECT_EQ(line.GetFields(fields, nullptr), vn_ret::Success);
    EXPECT_EQ(TextOf(fields, 66), "(123.45, 0.00)");
}

// With scale 1 and radius 100 the length is 2 * pi * 100. Adding up the stored segments, out to
// the centre and back, would give 200.
TEST(VN_GrRecord, CircleLengthIsItsCircumference) {
    VN_GrRecord circle = GrLine({{100, 0}, {0, 0}, {100, 0}}, {2});
    circle.SetScale(1.0);
    std::vector<VN_Field> fields;
    EXPECT_EQ(circle.GetFields(fields, nullptr), vn_ret::Success);
    double length = 0.0;
    // The number is read as a double because the field's text is rounded to its precision.
    ASSERT_EQ(FieldOf(fields, 68)->GetDouble(length), vn_ret::Success);
    EXPECT_NEAR(length, 628.3185308, 1e-6);
}

TEST(VN_GrRecord, FieldsOfTextSymbolAndMarker) {
    VN_GrRecord text = GrText(250, -100, "Main St", 40, 120);
    text.SetAngle(kQuarterTurn);
    text.SetTextFont(200);
    // 0xF6 is 246 unsigned and 246 - 256 = -10 signed, while the font number 200 set above stays
    // unsigned.
    text.SetTextSlant(0xF6);  // a signed byte: -10
    std::vector<VN_Field> fields;
    EXPECT_EQ(text.GetFields(fields, nullptr), vn_ret::Success);
    // Seven fields of the text itself, then the same sixteen common fields that the line has.
    EXPECT_EQ(Codes(fields).size(), 7u + 16u);
    EXPECT_EQ(TextOf(fields, 52), "200");
    EXPECT_EQ(TextOf(fields, 51), "width=1.20, height=0.40");
    EXPECT_EQ(TextOf(fields, 56), "(2.50, -1.00)");
    EXPECT_EQ(TextOf(fields, 53), "90.00");
    EXPECT_EQ(TextOf(fields, 54), "-10.00");
    EXPECT_EQ(TextOf(fields, 57), "Main St");
    EXPECT_EQ(TextOf(fields, 32), "[2] Text");

    VN_GrRecord symbol = GrSymbol(100, 200, 5, 150);
    // Emptied before reuse, so a look-up by code cannot find a field of the previous element.
    fields.clear();
    EXPECT_EQ(symbol.GetFields(fields, nullptr), vn_ret::Success);
    const std::vector<std::uint32_t> symbolCodes = Codes(fields);
    EXPECT_EQ(std::vector<std::uint32_t>(symbolCodes.begin(), symbolCodes.begin() + 4),
              (std::vector<std::uint32_t>{48, 47, 50, 49}));
    EXPECT_EQ(TextOf(fields, 47), "1.50");

    VN_GrRecord marker = GrMarker(-50, 75, 3);
    fields.clear();
    EXPECT_EQ(marker.GetFields(fields, nullptr), vn_ret::Success);
    EXPECT_EQ(TextOf(fields, 58), "3");
    EXPECT_EQ(TextOf(fields, 59), "(-0.50, 0.75)");
}

TEST(VN_GrRecord, FieldsOfBlocks) {
    VN_GrRecord marker = GrMarker(0, 0);
    VN_GrElement& e = marker.MutableElement();
    // Writing through MutableElement does not mark a block as present, so the bits are set by hand
    // along with the values.
    e.presence |= P::kGroup | P::kOvExtract;
    e.group.prevGr = 41;
    e.group.nextGr = 99;
    e.group.topGr = 41;
    e.group.groupFlags = kGroupVT | kGroupAppend;
    e.ovExtract.SetBdbp(123456);
    std::vector<VN_Field> fields;
    EXPECT_EQ(marker.GetFields(fields, nullptr), vn_ret::Success);
    const std::vector<std::uint32_t> codes = Codes(fields);
    // The block fields follow the common ones, so they are compared from the end: nine codes, 38
    // to 46.
    EXPECT_EQ(std::vector<std::uint32_t>(codes.end() - 9, codes.end()),
              (std::vector<std::uint32_t>{38, 39, 40, 41, 42, 43, 44, 45, 46}));
    EXPECT_EQ(TextOf(fields, 38), "123456");
    EXPECT_EQ(TextOf(fields, 40), "99");
    EXPECT_EQ(TextOf(fields, 43), "Y");
    EXPECT_EQ(TextOf(fields, 44), "N");
    EXPECT_EQ(TextOf(fields, 46), "Y");
}

TEST(VN_GrRecord, DeviceLibrariesNameTheNumbers) {
    CDrawDevice device;
    // The look-up answers keys up to the library's entry count.
    for (int number = 1; number <= 5; ++number)
        device.AddSymbol(CSymbolDef(number, number == 5 ? "Pole" : "Other", CPoint(0, 0), CPoint(1, 0),
                                    CDoubleRect(0, 0, 10, 10)));
    // Number 5 is the one entry called "Pole", so finding a neighbouring entry would show "Other"
    // and fail.
    VN_GrRecord symbol = GrSymbol(0, 0, 5, 100);
    std::vector<VN_Field> fields;
    EXPECT_EQ(symbol.GetFields(fields, &device), vn_ret::Success);
    EXPECT_EQ(TextOf(fields, 48), "[5] Pole");
}

}  // namespace
