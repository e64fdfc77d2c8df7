// Tests of the graphics element record codec: header and block layout, delta widths, line, text, symbol,
// marker and header-element bodies, the signature element, record walking, relocation and hostile bytes.
#include "VN_Doc/VN_GrFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "VN_Doc_testing/GrfTestFile.h"

using namespace VN_GrFormat;
using Bytes = std::vector<std::uint8_t>;

namespace {

using tolvan_testing::GrfHeaderOfType;
using tolvan_testing::GrfTestFile;

// Runs EncodeLineBody into a buffer of the largest fence-free size and trims it to the bytes used.
// The lists are given without their terminating 0, which the encoder adds. Of compression only the
// high four bits reach the body, since the encoder sets the low four from the delta widths. A
// refused line leaves length at 0, so the caller gets an empty body along with the failed
// expectation.
Bytes EncodeLine(const std::vector<VN_GrfPoint>& vertices, const Bytes& listA = {}, const Bytes& listB = {},
                 std::uint8_t compression = 0) {
    LineInput line;
    line.header.compression = compression;
    line.vertices = vertices;
    line.listA = listA;
    line.listB = listB;
    Bytes out(kMaxLineBodyWithoutFence);
    std::size_t length = 0;
    EXPECT_EQ(EncodeLineBody(line, out, length), vn_ret::Success);
    out.resize(length);
    return out;
}

// The element is held in a local because begin() and end() must come from one object; two calls of
// SignatureElement() would give iterators into two different temporaries.
Bytes SignatureBytes() {
    const auto signature = SignatureElement();
    return Bytes(signature.begin(), signature.end());
}

}  // namespace

// ---- Header and blocks ---------------------------------------------------------------------------------

TEST(GrfHeader, DecodesEveryFieldLittleEndianAndEncodesBack) {
    // The bytes of each multi-byte number differ, so a swapped byte order would show: FE FF at
    // offset 6 is 0xFFFE, hence level -2, and 0E 00 at offset 10 is the byte count 14. The last
    // two numbers, at 12 and 16, take four bytes each.
    const Bytes golden = {0x22, 0x81, 0x05, 0x02, 0x03, 0x01, 0xFE, 0xFF, 0x34, 0x12,
                          0x0E, 0x00, 0x78, 0x56, 0x34, 0x12, 0x19, 0x00, 0x00, 0x00};
    // The span's length is part of its type, so the count passed to the constructor has to equal
    // kHeaderSize.
    const GrfElementHeader h =
        DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(golden.data(), kHeaderSize));
    EXPECT_EQ(h.flags, 0x22);
    EXPECT_EQ(h.visibility, 0x81);
    EXPECT_EQ(h.colour, 5);
    EXPECT_EQ(h.style, 2);
    EXPECT_EQ(h.weight, 3);
    EXPECT_EQ(h.graphicType, kTypeLine);
    EXPECT_EQ(h.level, -2);
    EXPECT_EQ(h.fcode, 0x1234);
    EXPECT_EQ(h.byteCount, 14);
    EXPECT_EQ(h.grNumber, 0x12345678u);
    EXPECT_EQ(h.ngrNumber, 25u);
    Bytes back(kHeaderSize);
    EncodeHeader(h, std::span<std::uint8_t, kHeaderSize>(back.data(), kHeaderSize));
    EXPECT_EQ(back, golden);
}

// Offsets expected for one flags byte, counted from the start of the record. A block that is
// absent has offset 0, which no present block can have because the header fills the first 20
// bytes.
struct LayoutCase {
    std::uint8_t flags;
    std::uint32_t group, ov, extra, body;
};

TEST(GrfHeader, BlockOffsetsFollowTheFlags) {
    // The blocks follow the header in a fixed order: group (flag 0x20, 16 bytes), extract (0x02,
    // 18 bytes), extra (0x10, 16 bytes). For 0x32 that gives 20, 20 + 16 = 36, 36 + 18 = 54, and
    // the body at 54 + 16 = 70. The 0xFF row gives the same offsets, so the remaining flag bits
    // move nothing.
    const LayoutCase cases[] = {
        {0x00, 0, 0, 0, 20},   {0x20, 20, 0, 0, 36},   {0x02, 0, 20, 0, 38},  {0x10, 0, 0, 20, 36},
        {0x22, 20, 36, 0, 54}, {0x32, 20, 36, 54, 70}, {0x12, 0, 20, 38, 54}, {0xFF, 20, 36, 54, 70},
    };
    for (const auto& c : cases) {
        GrfElementHeader h;
        h.flags = c.flags;
        h.byteCount = 10;
        const RecordLayout layout = LayoutOf(h);
        SCOPED_TRACE(testing::Message() << "flags " << int{c.flags});
        EXPECT_EQ(layout.groupOffset, c.group);
        EXPECT_EQ(layout.ovExtractOffset, c.ov);
        EXPECT_EQ(layout.extraOffset, c.extra);
        EXPECT_EQ(layout.bodyOffset, c.body);
        EXPECT_EQ(layout.length, c.body + 10);
        // A record located in place has the same length and body.
        Bytes bytes(c.body + 10);
        bytes[0] = c.flags;
        bytes[10] = 10;  // the byte count; the Gr# at + 12 is 0, so a record starts at 0
        RecordBytes located;
        ASSERT_EQ(LocateRecord(bytes, 0, located), vn_ret::Success);
        EXPECT_EQ(located.length, c.body + 10);
        // Comparing addresses shows that Body() is a view into the caller's bytes and no copy, so
        // those bytes must outlive the located record.
        EXPECT_EQ(located.Body().data(), bytes.data() + c.body);
        EXPECT_EQ(located.Body().size(), 10u);
    }
}

TEST(GrfHeader, RecordWithFlags22HasItsBlocksAndBodyInPlace) {
    const GroupBlock group{0x100, 0x200, 0x300, 0xFF, {1, 2, 3}};
    OvExtractBlock ov;
    for (std::size_t i = 0; i < ov.bytes.size(); ++i)
        ov.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    // This must follow the filling loop, because it overwrites four of the pattern bytes, those at
    // 2 to 5 of the block. The others keep the pattern and show later whether they survive the
    // trip.
    ov.SetBdbp(0x11223344);
    GrfTestFile withBlocks;
    // A 30-byte marker in front puts the tested record at offset 30, so an offset counted from the
    // file's start cannot pass for one counted from the record's start.
    withBlocks.AppendMarker(0, 0);
    const Bytes body = {0x07, 0x00, 1, 0, 0, 0, 2, 0, 0, 0};
    // Append returns the offset at which the record starts, and that offset is also its Gr#; it is
    // used below both to read the record and to cut the raw bytes.
    const std::uint32_t gr = withBlocks.Append(GrfHeaderOfType(kTypeMarker, 0x22), body, group, ov);

    RecordView record;
    ASSERT_EQ(ReadRecord(withBlocks.Bytes(), gr, record), vn_ret::Success);
    EXPECT_EQ(record.layout.groupOffset, 20u);
    EXPECT_EQ(record.layout.ovExtractOffset, 36u);
    EXPECT_EQ(record.layout.bodyOffset, 54u);
    // Header 20, group block 16, extract block 18 and body 10 make 64 bytes.
    EXPECT_EQ(record.record.size(), 64u);
    EXPECT_EQ(record.GetGroupBlock(), group);
    EXPECT_EQ(record.GetOvExtractBlock().GetBdbp(), 0x11223344u);
    EXPECT_EQ(record.GetOvExtractBlock(), ov);  // the uninterpreted bytes are carried
    // "BDBP" lies at header + 36 + 2, little-endian; the body starts at header + 54.
    const auto raw = withBlocks.Bytes().subspan(gr);
    EXPECT_EQ(Bytes(raw.begin() + 38, raw.begin() + 42), (Bytes{0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(raw[54], 0x07);
    GrfMarkerPart marker;
    ASSERT_EQ(DecodeMarkerBody(record.body, marker), vn_ret::Success);
    EXPECT_EQ(marker, (GrfMarkerPart{7, 1, 2}));
}

// ---- Delta widths and the line body --------------------------------------------------------------------

TEST(GrfLine, DeltaWidthBoundaries) {
    // Each width is used for a symmetric range, up to 2^(8n-1) - 1 in either direction. So -128,
    // which a signed byte could hold, already takes two bytes, and -32768 takes three.
    const struct {
        std::int32_t delta;
        unsigned width;
    } cases[] = {
        {0, 1},
        {127, 1},
        {-127, 1},
        {128, 2},
        {-128, 2},
        {32767, 2},
        {-32767, 2},
        {32768, 3},
        {-32768, 3},
        {8388607, 3},
        {-8388607, 3},
        {8388608, 4},
        {-8388608, 4},
        {std::numeric_limits<std::int32_t>::max(), 4},
        {std::numeric_limits<std::int32_t>::min(), 4},  // |delta| does not fit 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(DeltaWidth(c.delta), c.width);
        // The encoder stores the delta in that width (x axis: compression bits 2-3), and it decodes back.
        const Bytes body = EncodeLine({{0, 0}, {c.delta, 0}});
        // Byte 3 of the body is the compression byte; each axis has two bits in it that hold the
        // width less one, so a width of 3 is stored as 2.
        EXPECT_EQ((body[3] >> 2) & 3u, c.width - 1);
        // The terms are the line header, the first x, the one x delta, the first y, a one-byte y
        // delta of 0, and the two bytes that end lists A and B. For a delta of 32768 the sum is 4
        // + 4 + 3 + 4 + 1 + 2 = 18.
        EXPECT_EQ(body.size(), 4 + 4 + c.width + 4 + 1 + 2);
        LineBuffer line;
        ASSERT_EQ(DecodeLineBody(body, false, line), vn_ret::Success);
        EXPECT_EQ(line.vertices[1].x, c.delta);
    }
}

TEST(GrfLine, WidthsAreChosenPerAxisAndKeepTheHighCompressionBits) {
    // x deltas within +-127, one y delta of 200: x in 1 byte, y in 2 bytes; compression (old 4-7) | 0x01.
    const Bytes body = EncodeLine({{0, 0}, {10, 200}, {20, 150}}, {}, {}, 0xF3);
    const Bytes golden = {0x00, 0x00, 0x03, 0xF1,                          // line header
                          0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A,              // x0, two 1-byte deltas
                          0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0xCE, 0xFF,  // y0, +200, -50
                          0x00, 0x00};                                     // lists A and B
    // The low bits of the given 0xF3 are discarded: x width 1 and y width 2 give 0 in bits 2-3 and
    // 1 in bits 0-1, hence 0xF1. One width serves all deltas of an axis, so -50 is written in two
    // bytes (CE FF) because 200 needs them.
    EXPECT_EQ(body, golden);
}

TEST(GrfLine, ThreeByteDeltasAreSignExtendedFromBit23) {
    // x deltas of width 3 (compression 0x08), y deltas of width 1.
    const struct {
        Bytes delta;
        std::int32_t value;
    } cases[] = {{{0xFF, 0xFF, 0x7F}, 8388607}, {{0x00, 0x00, 0x80}, -8388608}, {{0xFF, 0xFF, 0xFF}, -1}};
    for (const auto& c : cases) {
        // The body is built by hand because the encoder would write -8388608 in four bytes, while
        // the decoder also has to take it in three. It holds two vertices, with a first x of 1.
        Bytes body = {0x00, 0x00, 0x02, 0x08, 0x01, 0x00, 0x00, 0x00};
        body.insert(body.end(), c.delta.begin(), c.delta.end());
        // These seven bytes are the first y, one y delta of a single byte, and the ends of lists A
        // and B.
        body.insert(body.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        LineBuffer line;
        ASSERT_EQ(DecodeLineBody(body, false, line), vn_ret::Success);
        EXPECT_EQ(line.xWidth, 3u);
        // Starting from x = 1 and not 0 shows that the delta is added to the previous vertex: 1 +
        // 8388607 gives 8388608.
        EXPECT_EQ(line.vertices[1].x, 1 + c.value);
    }
}

// With no second vertex there are no deltas, and the encoder then sets all four width bits, so
// 0x30 becomes 0x3F. The size is 4 for the line header, 4 + 4 for the coordinates and 2 for the
// empty lists.
TEST(GrfLine, SingleVertexIs14BytesWithAllWidthBitsSet) {
    const Bytes body = EncodeLine({{5, -1}}, {}, {}, 0x30);
    EXPECT_EQ(body,
              (Bytes{0x00, 0x00, 0x01, 0x3F, 0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    LineBuffer line;
    ASSERT_EQ(DecodeLineBody(body, false, line), vn_ret::Success);
    EXPECT_EQ(line.count, 1u);
    EXPECT_EQ(line.vertices[0], (VN_GrfPoint{5, -1}));
}

// The decoder notes a vertex equal to the one before it (where the replay lifts the pen), at every
// delta width and across the wrap of the coordinates.
TEST(GrfLine, ARepeatedVertexIsNotedAtEveryWidth) {
    const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // A repeat needs a zero delta on both axes in the same step, so the rows with one equal axis
    // must not count. The steps of 300, 70000, 5000000 and 9000000 force widths of 2, 3, 3 and 4
    // bytes, so the zero deltas are also met in wide form.
    const struct {
        const char* what;
        std::vector<VN_GrfPoint> vertices;
        bool repeats;
    } cases[] = {
        {"one vertex", {{5, 5}}, false},
        {"two apart", {{0, 0}, {1, 1}}, false},
        {"two equal", {{7, -7}, {7, -7}}, true},
        {"equal in x only", {{0, 0}, {0, 300}}, false},
        {"equal in y only", {{0, 0}, {70000, 0}}, false},
        {"a repeat between wide steps", {{0, 0}, {9000000, 5}, {9000000, 5}, {1, 2}}, true},
        {"a repeat at the end, 3-byte deltas", {{0, 0}, {-5000000, 100}, {-5000000, 100}}, true},
        {"across the wrap", {{kMax, kMin}, {kMin, kMax}}, false},
        {"the last of many", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes body = EncodeLine(c.vertices);
        LineBuffer line;
        // Starting from the opposite of the expected value proves that the decoder writes the flag
        // in both cases and does not merely set it when it finds a repeat.
        line.repeatsVertex = !c.repeats;
        ASSERT_EQ(DecodeLineBody(body, false, line), vn_ret::Success);
        EXPECT_EQ(line.repeatsVertex, c.repeats);
        bool repeats = !c.repeats;
        // DecodePlainLine returns the number of vertices, or 0 when it does not take the body. It
        // writes over the vertices just decoded, which is harmless here because only the flag is
        // compared afterwards.
        ASSERT_EQ(DecodePlainLine(body, line.vertices.data(), repeats), c.vertices.size());
        EXPECT_EQ(repeats, c.repeats);
    }
}

TEST(GrfLine, FullCircleIsThreeVerticesWithArcTwoAndEqualEnds) {
    const VN_GrfPoint p{100, 0}, c{0, 0};
    // Decoded lists point into the body, so each body outlives its decoding.
    const Bytes circle = EncodeLine({p, c, p}, {2});
    // A quarter arc about the same centre, from (100, 0) to (0, 100). The entry 2 counts vertices
    // from 1 and names the middle one as the centre, with the arc's ends on either side of it.
    const Bytes arc = EncodeLine({p, c, {0, 100}}, {2});
    const Bytes polyline = EncodeLine({p, c, p});
    LineBuffer line;
    ASSERT_EQ(DecodeLineBody(circle, false, line), vn_ret::Success);
    EXPECT_TRUE(line.IsCircle());
    ASSERT_EQ(line.listA.size(), 1u);
    EXPECT_EQ(line.listA[0], 2);
    EXPECT_TRUE(line.listB.empty());
    // With different ends it is an arc, not a circle; without the entry it is a polyline.
    ASSERT_EQ(DecodeLineBody(arc, false, line), vn_ret::Success);
    EXPECT_FALSE(line.IsCircle());
    ASSERT_EQ(DecodeLineBody(polyline, false, line), vn_ret::Success);
    EXPECT_FALSE(line.IsCircle());
}

TEST(GrfLine, CoordinatesWrapModulo2To32) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // In x the steps are +1 and -6 modulo 2^32, so one byte is enough. In y they are -1 and
    // -2147483647, so that axis needs four bytes although its first step is small.
    const std::vector<VN_GrfPoint> vertices = {{kMax, kMin}, {kMin, kMax}, {kMax - 5, 0}};
    const Bytes body = EncodeLine(vertices);
    EXPECT_EQ((body[3] >> 2) & 3u, 0u);  // kMax -> kMin is a delta of +1 modulo 2^32
    LineBuffer line;
    ASSERT_EQ(DecodeLineBody(body, false, line), vn_ret::Success);
    // Only the first count entries of the buffer belong to the decoded line, so the comparison
    // stops after three.
    EXPECT_EQ(std::vector<VN_GrfPoint>(line.vertices.begin(), line.vertices.begin() + 3), vertices);
}

TEST(GrfLine, ExactArcCentreWithFourByteDeltas) {
    // The centre's x lies at 4e9, beyond 32 bits; its stored value wrapped.
    const std::vector<VN_GrfPoint> vertices = {{2000000000, 5}, {-294967296, 7}, {2000000000, 5}};
    // The true centre x is 4000000000; less 2^32 that is the coordinate -294967296. The step from
    // 2000000000 is 2000000000, which still fits a signed four-byte delta, so the start plus the
    // stored delta recovers what the wrapped coordinate lost.
    const Bytes wide = EncodeLine(vertices, {2});
    LineBuffer line;
    ASSERT_EQ(DecodeLineBody(wide, false, line), vn_ret::Success);
    ASSERT_EQ(line.xWidth, 4u);
    double x = 0, y = 0;
    // The index is that of the arc's first vertex, counted from 0, so 0 asks for the centre held
    // by the second vertex, whereas the same centre is entry 2 in list A.
    ASSERT_TRUE(line.ExactCentre(0, x, y));
    EXPECT_EQ(x, 4000000000.0);
    EXPECT_EQ(y, 7.0);
    EXPECT_FALSE(line.ExactCentre(1, x, y));  // no vertex 3
    // With narrow deltas on both axes there is no exact centre to give.
    const Bytes narrow = EncodeLine({{0, 0}, {100, 0}, {0, 0}}, {2});
    ASSERT_EQ(DecodeLineBody(narrow, false, line), vn_ret::Success);
    EXPECT_FALSE(line.ExactCentre(0, x, y));
}

TEST(GrfLine, FenceNameFollowsListB) {
    LineInput input;
    const std::vector<VN_GrfPoint> vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const Bytes listB = {3, 0};
    input.vertices = vertices;
    input.listB = listB;  // the terminating 0 may be passed along
    input.fence = true;
    input.fenceName = "AREA 7";
    Bytes body(kMaxLineBodyWithoutFence + 16);
    std::size_t length = 0;
    ASSERT_EQ(EncodeLineBody(input, body, length), vn_ret::Success);
    // Trimming to the used length makes body.end() the end of the fence name, so the check below
    // can count back seven bytes: six characters and the closing 0.
    body.resize(length);
    EXPECT_EQ(length, LineBodySize(input));
    EXPECT_EQ(std::string(body.end() - 7, body.end() - 1), "AREA 7");
    LineBuffer line;
    // Nothing in the body says that a name follows; the caller has to pass that in, and passing
    // true makes the name mandatory.
    ASSERT_EQ(DecodeLineBody(body, true, line), vn_ret::Success);
    EXPECT_EQ(line.fenceName, "AREA 7");
    ASSERT_EQ(line.listB.size(), 1u);
    EXPECT_EQ(line.listB[0], 3);
    // An empty fence name is a single 0 byte.
    input.fenceName = "";
    // The body was trimmed to 28 bytes, and this encoding needs 22, since the name shrinks from
    // seven bytes to one. It therefore fits, but six old bytes remain behind it, which is why the
    // decoder gets only the first length bytes.
    ASSERT_EQ(EncodeLineBody(input, body, length), vn_ret::Success);
    EXPECT_EQ(length, LineBodySize(input));
    ASSERT_EQ(DecodeLineBody(std::span<const std::uint8_t>(body.data(), length), true, line),
              vn_ret::Success);
    EXPECT_TRUE(line.fenceName.empty());
}

TEST(GrfLine, DecoderRefusesMalformedBodies) {
    // Stands for the first x and the first y, which together are all the coordinates of a
    // one-vertex line.
    const Bytes zeros8(8, 0);
    auto with = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Each body breaks one rule. In the y case three vertices with four-byte deltas need 12 bytes
    // for x and 12 for y, but only 20 follow the header. In the next, 254 x deltas of four bytes
    // are announced and four bytes are there. Arc entries must lie from 2 to the count less one,
    // in list B as well as in list A: the entry equal to the count stands in B.
    const struct {
        const char* what;
        Bytes body;
        bool fence;
    } cases[] = {
        {"shorter than the line header", {0x00, 0x00, 0x01}, false},
        {"vertex count 0", with({0x00, 0x00, 0x00, 0x0F}, with(zeros8, {0, 0})), false},
        {"y deltas past the body", with({0x00, 0x00, 0x03, 0x0F}, with(zeros8, Bytes(8 + 4, 0))), false},
        {"x deltas past the body", {0x00, 0x00, 0xFF, 0x0F, 0, 0, 0, 0, 1, 2, 3, 4}, false},
        {"list A without its 0", with({0x00, 0x00, 0x01, 0x0F}, zeros8), false},
        {"list B without its 0", with({0x00, 0x00, 0x01, 0x0F}, with(zeros8, {0})), false},
        {"arc entry 1", with({0x00, 0x00, 0x03, 0x00}, with(Bytes(4 + 2 + 4 + 2, 0), {1, 0, 0})), false},
        {"arc entry equal to the count", with({0x00, 0x00, 0x03, 0x00}, with(Bytes(12, 0), {0, 3, 0})),
         false},
        {"arc entry above the count", with({0x00, 0x00, 0x03, 0x00}, with(Bytes(12, 0), {200, 0, 0})), false},
        {"fence name without its 0", with({0x00, 0x00, 0x01, 0x0F}, with(zeros8, {0, 0, 'A'})), true},
        {"fence flag but no name", with({0x00, 0x00, 0x01, 0x0F}, with(zeros8, {0, 0})), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineBuffer line;
        line.count = 77;
        EXPECT_EQ(DecodeLineBody(c.body, c.fence, line), vn_ret::InvalidElement);
        EXPECT_EQ(line.count, 77u);  // a refused body leaves the buffer alone
        bool repeats = false;
        // DecodePlainLine has no fence argument, so it cannot be held to the two fence cases. The
        // body of the last one is a complete 14-byte line with one vertex when no name is
        // expected.
        if (!c.fence) {
            EXPECT_EQ(DecodePlainLine(c.body, line.vertices.data(), repeats), 0u);
        }
    }
}

TEST(GrfLine, EncoderRefusesWhatCannotBeStored) {
    const std::vector<VN_GrfPoint> three = {{0, 0}, {1, 1}, {2, 2}};
    // The count is stored in one byte, so 255 vertices are the most a line can have and 256 is the
    // first number to be refused.
    const std::vector<VN_GrfPoint> tooMany(256);
    const Bytes entry1 = {1}, entry3 = {3};
    const struct {
        const char* what;
        // The rows hold only a view of the vertices, so the vectors they point to are named locals
        // that outlive the table.
        std::span<const VN_GrfPoint> vertices;
        Bytes listA;
        bool fence;
        std::string_view fenceName;
        std::size_t room;
    } cases[] = {
        {"no vertex", {}, {}, false, {}, 4096},
        {"256 vertices", tooMany, {}, false, {}, 8192},
        {"arc entry 1", three, entry1, false, {}, 4096},
        {"arc entry equal to the count", three, entry3, false, {}, 4096},
        {"fence name holding a 0", three, {}, true, std::string_view("A\0B", 3), 4096},
        {"output too small", three, {}, false, {}, 17},  // the body takes 18
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineInput input;
        input.vertices = c.vertices;
        input.listA = c.listA;
        input.fence = c.fence;
        input.fenceName = c.fenceName;
        // Apart from the last row the room is ample, so the refusal there comes from the input and
        // not from the size: even 256 vertices at one byte a delta would need only 524 bytes. The
        // last row is one byte short of 4 + 4 + 2 + 4 + 2 + 2 = 18.
        Bytes out(c.room);
        // An unlikely start value shows that a refusal leaves the caller's length as it was.
        std::size_t length = 12345;
        EXPECT_EQ(EncodeLineBody(input, out, length), vn_ret::Refused);
        EXPECT_EQ(length, 12345u);
    }
}

TEST(GrfLine, RandomLinesEncodeAndDecodeBackUnchanged) {
    std::mt19937 random(20240611);  // fixed seed: failures reproduce
    // Both bounds are inclusive, and every use below counts on that.
    auto pick = [&](std::uint32_t low, std::uint32_t high) {
        return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
    };
    // Deltas drawn from each width class, including the boundaries and the 32-bit extremes.
    const std::int64_t limits[] = {127, 128, 32767, 32768, 8388607, 8388608, 2147483647};
    // Picks a width limit, then in one case of four takes exactly that limit and otherwise a
    // magnitude anywhere up to it, with either sign. The work is done in 64 bits and the result
    // lies within +-2147483647, so the narrowing cast loses nothing.
    auto randomDelta = [&]() -> std::int32_t {
        // The upper index 6 belongs to the seven limits above; both have to change together.
        const std::int64_t limit = limits[pick(0, 6)];
        const std::int64_t magnitude =
            pick(0, 3) == 0 ? limit : std::uniform_int_distribution<std::int64_t>(0, limit)(random);
        return static_cast<std::int32_t>(pick(0, 1) ? magnitude : -magnitude);
    };
    LineBuffer decoded;
    // The extra 64 bytes leave room for the longest fence name drawn below, 20 characters and its
    // 0.
    Bytes body(kMaxLineBodyWithoutFence + 64);
    for (int round = 0; round < 3000; ++round) {
        // One line in ten has the largest count the format allows; the others stay short to keep
        // the rounds quick.
        const std::uint32_t n = pick(0, 9) == 0 ? 255 : pick(1, 40);
        std::vector<VN_GrfPoint> vertices(n);
        vertices[0] = {static_cast<std::int32_t>(random()), static_cast<std::int32_t>(random())};
        // Half of the lines keep their y steps within -128 to 127 while x may need up to four
        // bytes, so the two axes often get different widths. The value -128 still asks for two
        // bytes.
        const bool narrowY = pick(0, 1);
        for (std::uint32_t i = 1; i < n; ++i) {
            // The sum is taken in unsigned numbers, which wrap modulo 2^32 as the format does;
            // signed overflow would be undefined behaviour.
            vertices[i].x = static_cast<std::int32_t>(static_cast<std::uint32_t>(vertices[i - 1].x) +
                                                      static_cast<std::uint32_t>(randomDelta()));
            const std::int32_t dy = narrowY ? static_cast<std::int32_t>(pick(0, 255)) - 128 : randomDelta();
            vertices[i].y = static_cast<std::int32_t>(static_cast<std::uint32_t>(vertices[i - 1].y) +
                                                      static_cast<std::uint32_t>(dy));
            if (pick(0, 15) == 0) vertices[i] = vertices[i - 1];  // a pen lift
        }
        Bytes listA, listB;
        // Entries run from 2 to n - 1, because a centre needs a vertex before and after it. Lines
        // with fewer than three vertices therefore get none.
        if (n >= 3)
            for (std::uint32_t k = 2; k < n; ++k) {
                // One roll decides for both lists, so a vertex enters at most one of them, and
                // both come out in ascending order.
                const std::uint32_t roll = pick(0, 9);
                if (roll == 0) listA.push_back(static_cast<std::uint8_t>(k));
                if (roll == 1) listB.push_back(static_cast<std::uint8_t>(k));
            }
        std::string fenceName;
        const bool fence = pick(0, 3) == 0;
        for (std::uint32_t i = 0, len = fence ? pick(0, 20) : 0; i < len; ++i)
            fenceName += static_cast<char>(pick(1, 255));

        LineInput input;
        // The vertex count is not filled in here, since the encoder takes it from the vertices.
        // The last value is a random compression byte, of which only the high half may come back.
        input.header =
            GrfLineHeader{static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255)), 0,
                          static_cast<std::uint8_t>(pick(0, 255))};
        input.vertices = vertices;
        input.listA = listA;
        input.listB = listB;
        input.fence = fence;
        input.fenceName = fenceName;
        std::size_t length = 0;
        ASSERT_EQ(EncodeLineBody(input, body, length), vn_ret::Success) << "round " << round;
        // The buffer is reused without clearing, so bytes of an earlier, longer line may follow
        // this one; the span ends at length to keep them out.
        ASSERT_EQ(DecodeLineBody(std::span<const std::uint8_t>(body.data(), length), fence, decoded),
                  vn_ret::Success)
            << "round " << round;
        ASSERT_EQ(decoded.count, n);
        ASSERT_EQ(std::vector<VN_GrfPoint>(decoded.vertices.begin(), decoded.vertices.begin() + n), vertices)
            << "round " << round;
        EXPECT_EQ(Bytes(decoded.listA.begin(), decoded.listA.end()), listA);
        EXPECT_EQ(Bytes(decoded.listB.begin(), decoded.listB.end()), listB);
        EXPECT_EQ(decoded.fenceName, fenceName);
        EXPECT_EQ(decoded.header.xHatch, input.header.xHatch);
        EXPECT_EQ(decoded.header.xHatchStyle, input.header.xHatchStyle);
        EXPECT_EQ(decoded.header.compression & 0xF0, input.header.compression & 0xF0);
        // Of the lines without fence name, the one-pass decoder takes exactly those without arcs, with
        // the same vertices.
        if (!fence) {
            // An entry in either list makes a line one that the one-pass decoder declines.
            const bool plain = listA.empty() && listB.empty();
            std::array<VN_GrfPoint, kMaxVertices> plainVertices{};
            bool repeats = !decoded.repeatsVertex;
            // A result of 0 can only mean that the line was not taken, because a line has at least
            // one vertex.
            ASSERT_EQ(DecodePlainLine(std::span<const std::uint8_t>(body.data(), length),
                                      plainVertices.data(), repeats),
                      plain ? n : 0u)
                << "round " << round;
            if (plain) {
                EXPECT_EQ(std::vector<VN_GrfPoint>(plainVertices.begin(), plainVertices.begin() + n),
                          vertices);
                EXPECT_EQ(repeats, decoded.repeatsVertex);
            }
        }
        // The widths are the smallest that hold every delta.
        unsigned wx = 1, wy = 1;
        for (std::uint32_t i = 1; i < n; ++i) {
            // The difference is taken unsigned, like the steps above, so a line that crosses the
            // 32-bit limit is measured by its short wrapped step: from 2147483647 to -2147483648
            // is +1 and one byte wide.
            wx = std::max(
                wx, DeltaWidth(static_cast<std::int32_t>(static_cast<std::uint32_t>(vertices[i].x) -
                                                         static_cast<std::uint32_t>(vertices[i - 1].x))));
            wy = std::max(
                wy, DeltaWidth(static_cast<std::int32_t>(static_cast<std::uint32_t>(vertices[i].y) -
                                                         static_cast<std::uint32_t>(vertices[i - 1].y))));
        }
        // A single vertex is left out because its width bits are all set although it has no
        // deltas, so they say nothing about the smallest width.
        if (n > 1) {
            EXPECT_EQ(decoded.xWidth, wx);
            EXPECT_EQ(decoded.yWidth, wy);
        }
    }
}

// ---- Text, symbol, marker, header element --------------------------------------------------------------

TEST(GrfText, AllOptionalFieldsPutTheTextAtOffset22) {
    const Bytes golden = {0x0A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  // sizes 10 and 4
                          0x64, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00,  // origin (100, 200)
                          0x1D,                                            // angle, font, slant, space
                          0x23, 0x06,                                      // 1571 milliradians
                          0x03, 0xFE, 0x01,                                // font, slant, space
                          'A',  'B',  0x00};
    TextView text;
    ASSERT_EQ(DecodeTextBody(golden, text), vn_ret::Success);
    EXPECT_EQ(text.textOffset, 22u);
    EXPECT_EQ(text.text, "AB");
    EXPECT_EQ(text.part, (GrfTextPart{10, 4, 100, 200, 0x1D}));
    EXPECT_EQ(text.angle, 1571);
    EXPECT_DOUBLE_EQ(AngleFromStored(text.angle), 1.571);
    EXPECT_EQ(text.font, 3);
    EXPECT_EQ(text.slant, 0xFE);
    EXPECT_EQ(text.space, 1);

    // The text is a view into golden, so the encoder writes to a separate buffer and never reads
    // from what it is overwriting.
    const TextInput input{text.part, text.angle, text.font, text.slant, text.space, text.text};
    Bytes out(64);
    std::size_t length = 0;
    ASSERT_EQ(EncodeTextBody(input, out, length), vn_ret::Success);
    out.resize(length);
    EXPECT_EQ(out, golden);
}

TEST(GrfText, OptionalFieldsAppearOnlyWhenTheirBitIsSet) {
    // The text starts after 17 fixed bytes plus two for bit 0x01 and one each for 0x04, 0x08 and
    // 0x10, so 0x0C gives 17 + 1 + 1 = 19. In 0xE2 none of these bits is set, and the offset stays
    // 17.
    const struct {
        std::uint8_t flags;
        std::uint32_t textOffset;
    } cases[] = {{0x00, 17}, {0x01, 19}, {0x04, 18}, {0x08, 18}, {0x10, 18}, {0x0C, 19}, {0xE2, 17}};
    for (const auto& c : cases) {
        TextInput input;
        input.part.textFlags = c.flags;
        // The font is given in every row, also where its bit is clear. The encoder then drops it
        // without refusing the text, and the decoder reports 0.
        input.font = 9;
        input.text = "xyz";
        Bytes out(64);
        std::size_t length = 0;
        ASSERT_EQ(EncodeTextBody(input, out, length), vn_ret::Success);
        TextView text;
        ASSERT_EQ(DecodeTextBody(std::span<const std::uint8_t>(out.data(), length), text), vn_ret::Success);
        EXPECT_EQ(text.textOffset, c.textOffset) << int{c.flags};
        EXPECT_EQ(text.text, "xyz");
        EXPECT_EQ(text.font, (c.flags & kTextFont) ? 9 : 0);
    }
}

TEST(GrfText, DecoderRefusesTextsThatRunPastTheBody) {
    Bytes fixed(17, 0);
    auto with = [&](std::uint8_t flags, const Bytes& tail) {
        Bytes body = fixed;
        // The flags are the last of the 17 fixed bytes, so the tail begins with whatever optional
        // fields they announce.
        body[16] = flags;
        body.insert(body.end(), tail.begin(), tail.end());
        return body;
    };
    // With 0x1D the five tail bytes are used up by the angle (2) and three single-byte fields,
    // leaving none for the text. Even an empty text needs its 0, so running out exactly at the end
    // is refused too.
    const struct {
        const char* what;
        Bytes body;
    } cases[] = {
        {"shorter than the fixed part", Bytes(16, 0)},
        {"no text 0", with(0x00, {'A', 'B'})},
        {"angle cut off", with(0x01, {0x01})},
        {"space announced, body ends", with(0x10, {})},
        {"fields present, text 0 missing", with(0x1D, {1, 2, 3, 4, 5})},
    };
    for (const auto& c : cases) {
        TextView text;
        EXPECT_EQ(DecodeTextBody(c.body, text), vn_ret::InvalidElement) << c.what;
    }
}

TEST(GrfSymbol, AngleFollowsOnlyWithFlagBit0) {
    SymbolView symbol;
    symbol.part = GrfSymbolPart{-3, 900, -10, 20, 0x01};
    symbol.angle = -785;
    Bytes out(17);
    std::size_t length = 0;
    ASSERT_EQ(EncodeSymbolBody(symbol, out, length), vn_ret::Success);
    // The part takes 2 + 4 + 4 + 4 + 1 = 15 bytes, which puts the flags at offset 14, and the
    // angle adds two: -785 is 0xFCEF, stored as EF FC.
    EXPECT_EQ(length, 17u);
    EXPECT_EQ(out,
              (Bytes{0xFD, 0xFF, 0x84, 0x03, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF, 0x14, 0, 0, 0, 0x01, 0xEF, 0xFC}));
    SymbolView back;
    ASSERT_EQ(DecodeSymbolBody(out, back), vn_ret::Success);
    EXPECT_EQ(back.part, symbol.part);
    EXPECT_EQ(back.angle, -785);
    // Flag bit 0 with a 15-byte body is refused; without it 15 bytes suffice.
    EXPECT_EQ(DecodeSymbolBody(std::span<const std::uint8_t>(out.data(), 15), back), vn_ret::InvalidElement);
    // Clears bit 0 but sets another, so the result also shows that only bit 0 asks for an angle.
    out[14] = 0x02;
    ASSERT_EQ(DecodeSymbolBody(std::span<const std::uint8_t>(out.data(), 15), back), vn_ret::Success);
    // The view still held -785 from the first decoding, so this proves that the decoder resets an
    // angle the body does not carry.
    EXPECT_EQ(back.angle, 0);
    EXPECT_EQ(DecodeSymbolBody(std::span<const std::uint8_t>(out.data(), 14), back), vn_ret::InvalidElement);
}

TEST(GrfMarker, TenBytes) {
    const Bytes body = {0x02, 0x00, 0x10, 0x00, 0x00, 0x00, 0xF0, 0xFF, 0xFF, 0xFF};
    GrfMarkerPart marker;
    ASSERT_EQ(DecodeMarkerBody(body, marker), vn_ret::Success);
    // Two bytes and two signed four-byte coordinates; F0 FF FF FF is -16. One byte less is refused
    // below.
    EXPECT_EQ(marker, (GrfMarkerPart{2, 16, -16}));
    EXPECT_EQ(DecodeMarkerBody(std::span<const std::uint8_t>(body.data(), 9), marker),
              vn_ret::InvalidElement);
}

TEST(GrfAngle, StoredAnglesTruncateTowardZero) {
    // The stored unit is a thousandth of a radian, and the fraction is dropped, not rounded:
    // 1570.9 becomes 1570 and -1570.9 becomes -1570. For 40 radians, 40000 - 65536 gives -25536. A
    // value that is not a number is stored as 0.
    const struct {
        double radians;
        std::int16_t stored;
    } cases[] = {{1.5709, 1570},   {-1.5709, -1570}, {0.0009, 0},
                 {-0.0009, 0},     {40.0, -25536},  // 40000 keeps its low 16 bits
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AngleToStored(c.radians), c.stored) << c.radians;
}

TEST(GrfHeaderElement, ScaleAndRangeAtTheirOffsets) {
    Bytes body(512, 0);
    StoreF64(body.data() + 16, 100.0);
    // Four doubles from offset 40 end at 40 + 4 * 8 = 72, which is why a body of 72 bytes is
    // accepted below and one of 71 is not.
    const double range[] = {-5.5, 10.0, 250.25, 900.0};
    for (int i = 0; i < 4; ++i)
        StoreF64(body.data() + 40 + 8 * i, range[i]);
    // A mark in the last byte shows first that the whole body is carried, and later that padding
    // replaces what an earlier decoding left there.
    body[511] = 0x5A;
    GrfHeaderElement header;
    ASSERT_EQ(DecodeHeaderElement(body, header), vn_ret::Success);
    EXPECT_EQ(header.GetScale(), 100.0);
    EXPECT_EQ(header.GetRange(), (std::array<double, 4>{-5.5, 10.0, 250.25, 900.0}));
    EXPECT_EQ(header.body[511], 0x5A);
    // A body too short to hold the range is refused; a shorter body than 512 is padded with zeros.
    EXPECT_EQ(DecodeHeaderElement(std::span<const std::uint8_t>(body.data(), 71), header),
              vn_ret::InvalidElement);
    ASSERT_EQ(DecodeHeaderElement(std::span<const std::uint8_t>(body.data(), 72), header), vn_ret::Success);
    EXPECT_EQ(header.body[511], 0);
}

// ---- Signature element ----------------------------------------------------------------------------------

TEST(GrfSignature, Is41BytesAndTheNextRecordStartsAt41) {
    // The byte count 0x15 is 21: the 17 fixed bytes of a text and the four of "ZEB" with its 0.
    // With the 20-byte header that makes 41.
    Bytes golden = {0x40, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0x15, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    golden.insert(golden.end(), 17, 0);
    golden.insert(golden.end(), {'Z', 'E', 'B', 0});
    EXPECT_EQ(SignatureBytes(), golden);

    GrfTestFile file;
    file.Mutable() = golden;
    EXPECT_TRUE(IsOwnOverlay(file.Bytes()));
    // The marker starts right at the odd offset 41, so records follow each other without padding
    // and their numbers cannot be read through aligned pointers.
    EXPECT_EQ(file.AppendMarker(1, 2), 41u);
    std::uint32_t last = 0, offset = 0;
    ASSERT_EQ(FindLastRecord(file.Bytes(), last), vn_ret::Success);
    EXPECT_EQ(last, 41u);
    ASSERT_EQ(NextRecord(file.Bytes(), last, offset), vn_ret::Success);
    EXPECT_EQ(offset, 41u);
}

TEST(GrfSignature, OwnOverlayNeedsHiddenTextZEBFirst) {
    auto variant = [](auto change) {
        Bytes bytes = SignatureBytes();
        change(bytes);
        return bytes;
    };
    // The text occupies bytes 37 to 40, so changing byte 39 alters its last letter and changing
    // byte 40 removes the closing 0. 0xC1 still contains the hidden bit 0x40, which is tested as a
    // bit and not as the whole flags value. The Gr# at byte 12 has to be 0, the offset of the
    // first record.
    const struct {
        const char* what;
        Bytes bytes;
        bool own;
    } cases[] = {
        {"the signature", SignatureBytes(), true},
        {"not hidden", variant([](Bytes& b) { b[0] = 0x00; }), false},
        {"extra flag bits kept", variant([](Bytes& b) { b[0] = 0xC1; }), true},
        {"a marker", variant([](Bytes& b) { b[5] = kTypeMarker; }), false},
        {"other text", variant([](Bytes& b) { b[39] = 'C'; }), false},
        {"longer text", variant([](Bytes& b) { b[40] = 'X'; }), false},
        {"Gr# field not 0", variant([](Bytes& b) { b[12] = 1; }), false},
        {"cut short", variant([](Bytes& b) { b.resize(40); }), false},
        {"empty file", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnOverlay(c.bytes), c.own) << c.what;
}

// ---- Walking records, relocation, hostile offsets
// -----------------------------------------------------------

TEST(GrfWalk, NextAndPreviousStepOverAnAlteredRecord) {
    GrfTestFile file;
    const std::uint32_t first = file.AppendMarker(0, 0);  // 0..29
    const std::uint32_t text = file.Append(
        GrfHeaderOfType(kTypeText), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 0});  // 30
    const std::uint32_t marker = file.AppendMarker(5, 5);                                               // 70
    // The text is rewritten longer: the new version goes to the end, the old record is marked Altered.
    const std::uint32_t newText =
        file.Append(GrfHeaderOfType(kTypeText),
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 0});
    // The checks below rest on this layout: markers of 30 bytes at 0 and 70, the old text of 40
    // bytes at 30, and the new one at 100.
    ASSERT_EQ(newText, 100u);
    const GrfElementHeader old = file.HeaderAt(text);
    // The old record stays in place and only its header changes: the flags become Altered and the
    // Gr# points to 100. The byte count must stay 20, because the forward walk finds the next
    // record from it, 30 + 20 + 20 = 70; otherwise everything after it would be out of reach.
    file.RewriteHeader(text, AlteredHeader(old, newText));
    const GrfElementHeader altered = file.HeaderAt(text);
    EXPECT_EQ(altered.flags, kFlagAltered);
    EXPECT_EQ(altered.grNumber, newText);
    EXPECT_EQ(altered.byteCount, old.byteCount);  // still chains to the next record

    const auto bytes = file.Bytes();
    std::uint32_t last = 0;
    // NextRecord has to be told where the last record lies, so this search comes before a forward
    // walk.
    ASSERT_EQ(FindLastRecord(bytes, last), vn_ret::Success);
    EXPECT_EQ(last, newText);

    // NextRecord moves on before it reports, so the starting record has to be entered by hand.
    std::vector<std::uint32_t> visited = {first};
    std::uint32_t offset = first;
    vn_ret rc;
    while ((rc = NextRecord(bytes, last, offset)) == vn_ret::Success)
        visited.push_back(offset);
    EXPECT_EQ(rc, vn_ret::NoFurtherRecord);
    // At the end of the walk the offset is set to 0, so it must not be used as a position
    // afterwards.
    EXPECT_EQ(offset, 0u);
    // The forward walk also stops at the altered record at 30, so a caller that wants live
    // elements only has to sort it out. The backward walk below leaves it out.
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{first, text, marker, newText}));

    // The old Gr# is no longer a live record, but one hop leads to the new version.
    RecordView record;
    EXPECT_EQ(ReadRecord(bytes, text, record), vn_ret::InvalidElement);
    // A live record carries its own offset as Gr#. The one at 30 now carries 100 and fails that
    // test, but 100 is where the new version lives, so a stale number can be followed.
    EXPECT_TRUE(IsLiveAt(bytes, file.HeaderAt(text).grNumber));

    visited.clear();
    // The backward walk starts at the end of the file and needs no last record.
    offset = file.Size();
    while ((rc = PreviousRecord(bytes, offset)) == vn_ret::Success) {
        visited.push_back(offset);
        if (offset == 0) break;
    }
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{newText, marker, first}));
    offset = 0;
    EXPECT_EQ(PreviousRecord(bytes, offset), vn_ret::NoFurtherRecord);
}

TEST(GrfWalk, PreviousRecordStepsBackOverJunkAndClampsTheOffset) {
    GrfTestFile file;
    file.AppendMarker(0, 0);
    file.AppendRaw({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01});  // damaged bytes
    const std::uint32_t second = file.AppendMarker(1, 1);
    // An offset far past the end is brought back to the end of the file, so the first hit is the
    // record at 30 + 7 = 37.
    std::uint32_t offset = 0xFFFFFFF0u;
    ASSERT_EQ(PreviousRecord(file.Bytes(), offset), vn_ret::Success);
    EXPECT_EQ(offset, second);
    // From 37 the walk has to pass seven bytes that form no record before it reaches the marker at
    // 0. It has no length to go by in this direction and finds a record only by recognising one.
    ASSERT_EQ(PreviousRecord(file.Bytes(), offset), vn_ret::Success);
    EXPECT_EQ(offset, 0u);
    // From inside the first 30 bytes the walk starts one byte back.
    offset = 10;
    ASSERT_EQ(PreviousRecord(file.Bytes(), offset), vn_ret::Success);
    EXPECT_EQ(offset, 0u);
    // NextRecord refuses the damaged bytes.
    offset = 30;
    // The forward walk does not search: at 30 it needs a valid header to know the length, so
    // damage ends it, although a sound record follows at 37.
    EXPECT_EQ(NextRecord(file.Bytes(), second, offset), vn_ret::InvalidElement);
}

TEST(GrfWalk, HostileOffsetsAndCountsAreRefused) {
    GrfTestFile file;
    file.AppendMarker(0, 0);
    GrfElementHeader longBody = GrfHeaderOfType(kTypeLine);
    const std::uint32_t cut = file.Append(longBody, {0x00, 0x00, 0x01, 0x0F});
    GrfElementHeader h = file.HeaderAt(cut);
    // The record would now be 20 + 65535 bytes long. Its header is still whole and carries the
    // right Gr#, so only the length is wrong.
    h.byteCount = 0xFFFF;  // runs far past the end of the file
    file.RewriteHeader(cut, h);
    const auto bytes = file.Bytes();
    RecordView record;
    // MapFailed means that a record starts here but the file ends before it does; InvalidElement,
    // in the next two checks, means that no record starts at the offset.
    EXPECT_EQ(ReadRecord(bytes, cut, record), vn_ret::MapFailed);
    EXPECT_EQ(ReadRecord(bytes, 0xFFFFFFFFu, record), vn_ret::InvalidElement);
    EXPECT_EQ(ReadRecord(bytes, 1, record), vn_ret::InvalidElement);
    std::uint32_t offset = 0xFFFFFFFFu;
    EXPECT_EQ(NextRecord(bytes, cut, offset), vn_ret::InvalidElement);
    offset = cut;  // the last record's next lies beyond it
    // A next position past the last record is the normal end of the walk, even when the byte count
    // that led there is too large.
    EXPECT_EQ(NextRecord(bytes, cut, offset), vn_ret::NoFurtherRecord);

    // A header cut off by the end of the file.
    const Bytes tail(bytes.begin(), bytes.begin() + cut + 18);
    // Only 18 of the 20 header bytes are left.
    EXPECT_EQ(ReadRecord(tail, cut, record), vn_ret::MapFailed);
    offset = cut;
    // The offset is that of the last record, as in the check that gave NoFurtherRecord, but the
    // header is read first, and its being cut off takes precedence over the end of the walk.
    EXPECT_EQ(NextRecord(tail, cut, offset), vn_ret::MapFailed);
    const Bytes tiny(bytes.begin(), bytes.begin() + 10);
    // Ten bytes cannot hold even one header. Reading at offset 0 then gives InvalidElement and not
    // MapFailed, and the search for a last record treats such a file like an empty one.
    EXPECT_EQ(ReadRecord(tiny, 0, record), vn_ret::InvalidElement);
    std::uint32_t last = 99;
    EXPECT_EQ(FindLastRecord(tiny, last), vn_ret::NoFurtherRecord);
    EXPECT_EQ(FindLastRecord({}, last), vn_ret::NoFurtherRecord);
}
