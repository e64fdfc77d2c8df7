// Byte layout of graphics element file records and the codec that reads them in place from a mapped span
// and writes them into caller buffers. The element record is: 20-byte header, optional blocks, typed body.
// docs/grf-format.md describes the bytes.
//
// Every function here is pure: it reads only the span it is given and writes only the caller's output, so
// any number of threads may decode the same mapped file at once, each with its own output buffers. Decoding
// never allocates; decoded views (std::span, std::string_view) point into the input bytes and stay valid
// as long as those bytes do (for a mapping: until it is released).
//
// Bad bytes are never trusted: every count is checked against its record and the span in 64-bit
// arithmetic. Results: vn_ret::InvalidElement (2) for a malformed record or body (also a position that
// holds no record), vn_ret::MapFailed (16) when a record runs past the end of the span, vn_ret::Refused (1)
// for encoder input that cannot be stored.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "VN_Doc/VN_Result.h"
#include "kernel/LittleEndian.h"
#include "vn_device/CPoint.h"

// A stored vertex: signed 32-bit world coordinates, y up. The device's own point type, so decoded
// vertices go to the drawing device without conversion.
using VN_GrfPoint = CPoint;

// The 20-byte element header, decoded.
struct GrfElementHeader {
    std::uint8_t flags = 0;
    std::uint8_t visibility = 0;  // bit i: visibility range i
    std::uint8_t colour = 0;
    std::uint8_t style = 0;
    std::uint8_t weight = 0;
    std::uint8_t graphicType = 0;  // 1 line, 2 text, 3 symbol, 4 marker, 5 header element
    std::int16_t level = 0;
    std::int16_t fcode = 0;
    std::uint16_t byteCount = 0;  // body length only
    std::uint32_t grNumber = 0;   // the record's own offset; in an Altered record the newer version's
    std::uint32_t ngrNumber = 0;  // linked non-graphic record, 0 for none
    friend bool operator==(const GrfElementHeader&, const GrfElementHeader&) = default;
};

// Block behind the header with flag 0x20.
struct GroupBlock {
    std::uint32_t prevGr = 0;
    std::uint32_t nextGr = 0;
    std::uint32_t topGr = 0;
    std::uint8_t groupFlags = 0;                // bits 0-4 named below, 5-7 carried
    std::array<std::uint8_t, 3> reserved = {};  // carried unchanged
    friend bool operator==(const GroupBlock&, const GroupBlock&) = default;
};

// Block with flag 0x02: only "BDBP" (u32 at offset 2) has a meaning; every byte is carried.
struct OvExtractBlock {
    std::array<std::uint8_t, 18> bytes = {};
    std::uint32_t GetBdbp() const;
    void SetBdbp(std::uint32_t bdbp);
    friend bool operator==(const OvExtractBlock&, const OvExtractBlock&) = default;
};

// The first 4 bytes of a line body.
struct GrfLineHeader {
    std::uint8_t xHatch = 0;
    std::uint8_t xHatchStyle = 0;
    std::uint8_t vertexCount = 0;
    std::uint8_t compression = 0;  // bits 0-1 y width - 1, 2-3 x width - 1, 4 ellipse, 5 spline, 6-7 carried
    friend bool operator==(const GrfLineHeader&, const GrfLineHeader&) = default;
};

// The 17 fixed bytes of a text body.
struct GrfTextPart {
    std::uint32_t firstSize = 0;   // character height as drawn
    std::uint32_t secondSize = 0;  // character width as drawn
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t textFlags = 0;  // bit 0 angle, 2 font, 3 slant, 4 space follow; 1, 5-7 carried
    friend bool operator==(const GrfTextPart&, const GrfTextPart&) = default;
};

// The 15 fixed bytes of a symbol body.
struct GrfSymbolPart {
    std::int16_t number = 0;
    std::int32_t size = 0;  // side of the symbol's square in world units
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t symbolFlags = 0;  // bit 0: an angle follows; 1-7 carried
    friend bool operator==(const GrfSymbolPart&, const GrfSymbolPart&) = default;
};

// A marker body (10 bytes).
struct GrfMarkerPart {
    std::int16_t number = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const GrfMarkerPart&, const GrfMarkerPart&) = default;
};

// Body of a header element (graphic type 5 at offset 0): a standalone drawing's scale and range.
struct GrfHeaderElement {
    static constexpr std::size_t kBodySize = 512;
    std::array<std::uint8_t, kBodySize> body = {};  // as stored; bytes past a short body are 0
    double GetScale() const;                        // units per drawing unit
    // The range in drawing units: minimum x, minimum y, maximum x, maximum y.
    std::array<double, 4> GetRange() const;
};

namespace VN_GrFormat {

// ---- Layout constants ----------------------------------------------------------------------------
inline constexpr std::uint32_t kHeaderSize = 20;
inline constexpr std::uint32_t kGroupBlockSize = 16;
inline constexpr std::uint32_t kOvExtractBlockSize = 18;
inline constexpr std::uint32_t kExtraBlockSize = 16;
inline constexpr std::uint32_t kSmallestRecord = 30;  // a marker: header + 10-byte body
inline constexpr std::uint32_t kGrNumberOffset = 12;  // u32 at header + 12

// Header flags.
inline constexpr std::uint8_t kFlagDelete = 0x01;
inline constexpr std::uint8_t kFlagOvExtract = 0x02;
inline constexpr std::uint8_t kFlagAltered = 0x04;
inline constexpr std::uint8_t kFlagFence = 0x08;
inline constexpr std::uint8_t kFlagExtra = 0x10;
inline constexpr std::uint8_t kFlagGroup = 0x20;
inline constexpr std::uint8_t kFlagHidden = 0x40;

// Graphic types.
inline constexpr std::uint8_t kTypeLine = 1;
inline constexpr std::uint8_t kTypeText = 2;
inline constexpr std::uint8_t kTypeSymbol = 3;
inline constexpr std::uint8_t kTypeMarker = 4;
inline constexpr std::uint8_t kTypeHeader = 5;

// Group flags.
inline constexpr std::uint8_t kGroupDelete = 0x01;
inline constexpr std::uint8_t kGroupVT = 0x02;
inline constexpr std::uint8_t kGroupHT = 0x04;
inline constexpr std::uint8_t kGroupMask = 0x08;
inline constexpr std::uint8_t kGroupAppend = 0x10;

// Line body.
inline constexpr std::uint32_t kLineHeaderSize = 4;
inline constexpr std::uint32_t kMaxVertices = 255;
inline constexpr std::uint8_t kCompressionEllipse = 0x10;
inline constexpr std::uint8_t kCompressionSpline = 0x20;
// The largest line body without fence name: line header, both first coordinates, 254 deltas of 4 bytes
// per axis, and two arc lists of at most 255 entries each with their 0 bytes.
inline constexpr std::size_t kMaxLineBodyWithoutFence = 12 + 2 * 254 * 4 + 2 * 256;
inline constexpr std::size_t kMaxBodySize = 0xFFFF;  // the u16 byte count

// Text body.
inline constexpr std::uint32_t kTextFixedSize = 17;
inline constexpr std::uint8_t kTextAngle = 0x01;
inline constexpr std::uint8_t kTextFont = 0x04;
inline constexpr std::uint8_t kTextSlant = 0x08;
inline constexpr std::uint8_t kTextSpace = 0x10;

// Symbol and marker bodies.
inline constexpr std::uint32_t kSymbolFixedSize = 15;
inline constexpr std::uint32_t kSymbolWithAngleSize = 17;
inline constexpr std::uint8_t kSymbolAngle = 0x01;
inline constexpr std::uint32_t kMarkerSize = 10;

// Header element body: f64 scale at 16, the range as four f64 at 40.
inline constexpr std::uint32_t kHeaderScaleOffset = 16;
inline constexpr std::uint32_t kHeaderRangeOffset = 40;
inline constexpr std::uint32_t kHeaderMinimumBody = kHeaderRangeOffset + 4 * 8;

// The signature element that opens an overlay written by this system: a hidden text "ZEB" at offset 0.
inline constexpr std::uint32_t kSignatureSize = 41;
inline constexpr std::string_view kSignatureText = "ZEB";

// ---- Little-endian primitives (p must hold the bytes) -------------------------------------------
using kernel::LoadF64;
using kernel::LoadI16;
using kernel::LoadI32;
using kernel::LoadU16;
using kernel::LoadU32;
using kernel::LoadU64;
using kernel::StoreF64;
using kernel::StoreU16;
using kernel::StoreU32;

// Position of the first 0 byte at or after from, or kNoZero. Texts, names and arc lists are mostly a few
// bytes long and end their body: eight bytes are tested at once, with no branch per byte and no call,
// taken from the end of the span when fewer than eight remain; memchr takes over for a longer run.
inline constexpr std::size_t kNoZero = static_cast<std::size_t>(-1);
// Bit 8k + 7 set for byte k == 0; the lowest bit set is exact (borrows only run towards higher bytes).
inline std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
}
inline std::size_t FindZero(std::span<const std::uint8_t> bytes, std::size_t from) {
    const std::size_t size = bytes.size();
    if (from >= size) return kNoZero;
    const std::uint8_t* p = bytes.data();
    if (p[from] == 0) return from;  // an empty list or text
    if (size < 8) {
        for (std::size_t i = from; i < size; ++i)
            if (p[i] == 0) return i;
        return kNoZero;
    }
    if (size - from < 8) {
        // The last eight bytes of the span, shifted so that byte 0 is the one at from; the bytes
        // shifted in above the end read as 0xFF.
        const unsigned skip = static_cast<unsigned>(from - (size - 8));
        std::uint64_t word = LoadU64(p + size - 8) >> (8 * skip);
        if (skip != 0) word |= ~std::uint64_t{0} << (64 - 8 * skip);
        const std::uint64_t zeros = ZeroBytes(word);
        return zeros != 0 ? from + static_cast<std::size_t>(std::countr_zero(zeros) / 8) : kNoZero;
    }
    const std::uint64_t zeros = ZeroBytes(LoadU64(p + from));
    if (zeros != 0) return from + static_cast<std::size_t>(std::countr_zero(zeros) / 8);
    from += 8;
    if (from == size) return kNoZero;
    const void* hit = std::memchr(p + from, 0, size - from);
    return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - p) : kNoZero;
}

// ---- Element header and record layout ------------------------------------------------------------
// The header fields in stored order (the record walk decodes one per record: inline).
inline void DecodeHeaderInto(const std::uint8_t* b, GrfElementHeader& h) {
    h.flags = b[0];
    h.visibility = b[1];
    h.colour = b[2];
    h.style = b[3];
    h.weight = b[4];
    h.graphicType = b[5];
    h.level = LoadI16(b + 6);
    h.fcode = LoadI16(b + 8);
    h.byteCount = LoadU16(b + 10);
    h.grNumber = LoadU32(b + 12);
    h.ngrNumber = LoadU32(b + 16);
}
inline GrfElementHeader DecodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
    GrfElementHeader h;
    DecodeHeaderInto(bytes.data(), h);
    return h;
}
void EncodeHeader(const GrfElementHeader& header, std::span<std::uint8_t, kHeaderSize> out);
GroupBlock DecodeGroupBlock(std::span<const std::uint8_t, kGroupBlockSize> bytes);
void EncodeGroupBlock(const GroupBlock& block, std::span<std::uint8_t, kGroupBlockSize> out);

// Where the parts of a record lie, relative to its start. A missing block's offset is 0.
struct RecordLayout {
    std::uint32_t groupOffset = 0;
    std::uint32_t ovExtractOffset = 0;
    std::uint32_t extraOffset = 0;
    std::uint32_t bodyOffset = kHeaderSize;  // header plus the blocks present
    std::uint32_t length = kHeaderSize;      // the whole record: the next record starts here
};
// Offsets of the blocks flags announce (group, then OV extract, then extra) and the record length.
constexpr RecordLayout LayoutFromFlags(std::uint8_t flags, std::uint16_t byteCount) {
    RecordLayout layout;
    std::uint32_t at = kHeaderSize;
    if (flags & kFlagGroup) {
        layout.groupOffset = at;
        at += kGroupBlockSize;
    }
    if (flags & kFlagOvExtract) {
        layout.ovExtractOffset = at;
        at += kOvExtractBlockSize;
    }
    if (flags & kFlagExtra) {
        layout.extraOffset = at;
        at += kExtraBlockSize;
    }
    layout.bodyOffset = at;
    layout.length = at + byteCount;
    return layout;
}
inline RecordLayout LayoutOf(const GrfElementHeader& header) {
    return LayoutFromFlags(header.flags, header.byteCount);
}

// The layouts of an empty body for each combination of the block flags, indexed by bit 0 := flag 0x02,
// bit 1 := flag 0x10, bit 2 := flag 0x20.
inline constexpr std::array<RecordLayout, 8> kBlockLayouts = [] {
    std::array<RecordLayout, 8> layouts{};
    for (unsigned k = 0; k < 8; ++k) {
        const auto flags = static_cast<std::uint8_t>(
            ((k & 1u) ? kFlagOvExtract : 0u) | ((k & 2u) ? kFlagExtra : 0u) | ((k & 4u) ? kFlagGroup : 0u));
        layouts[k] = LayoutFromFlags(flags, 0);
    }
    return layouts;
}();

// The header an obsolete record keeps once its element has been rewritten at newGr: unchanged but for the
// "Altered Flag" and the Gr# field, which then leads holders of the old Gr# to the new version.
GrfElementHeader AlteredHeader(const GrfElementHeader& header, std::uint32_t newGr);

// One record in a span, as located by ReadRecord. The spans point into the input.
struct RecordView {
    std::uint32_t offset = 0;
    GrfElementHeader header;
    RecordLayout layout;
    std::span<const std::uint8_t> record;      // all layout.length bytes
    std::span<const std::uint8_t> body;        // header.byteCount bytes
    GroupBlock GetGroupBlock() const;          // zero when flag 0x20 is clear
    OvExtractBlock GetOvExtractBlock() const;  // zero when flag 0x02 is clear
};

// True when a record starts at p: its Gr# field (u32 at p + 12) lies in the span and equals p.
inline bool IsLiveAt(std::span<const std::uint8_t> file, std::uint64_t p) {
    const std::uint64_t field = p + kGrNumberOffset;  // a wrapped sum names no record either
    return file.size() >= 4 && field <= file.size() - 4 && LoadU32(file.data() + field) == p;
}

// A live record located in a span with its header left undecoded: what a replay reads of each record.
struct RecordBytes {
    const std::uint8_t* bytes = nullptr;  // the stored header, then the blocks and the body
    std::uint32_t length = 0;             // the whole record: the next record starts here
    std::uint16_t bodySize = 0;
    // The body ends the record.
    std::span<const std::uint8_t> Body() const { return {bytes + (length - bodySize), bodySize}; }
};

// Locates the live record at offset (Gr# field equal to offset). InvalidElement when none starts there,
// MapFailed when its header or its counts run past the end of the span. out is written only on success.
// The hottest call of every pass: inline, with no header decoded.
[[gnu::always_inline]] inline vn_ret LocateRecord(std::span<const std::uint8_t> file, std::uint32_t offset,
                                                  RecordBytes& out) {
    if (offset >= file.size()) return vn_ret::InvalidElement;
    const std::size_t room = file.size() - offset;
    const std::uint8_t* b = file.data() + offset;
    if (room < kHeaderSize) return IsLiveAt(file, offset) ? vn_ret::MapFailed : vn_ret::InvalidElement;
    if (LoadU32(b + kGrNumberOffset) != offset) return vn_ret::InvalidElement;
    // A pass's walk from record to record waits for the length: it is reckoned from the flags in a few
    // operations, with no table load. The group and extra blocks take 16 bytes (flags 0x20 and 0x10, the
    // one shifted onto the other), the OV extract block 18 (flag 0x02 times 9).
    static_assert(kExtraBlockSize == kFlagExtra && kGroupBlockSize == (kFlagGroup >> 1) &&
                  kOvExtractBlockSize == kFlagOvExtract * 9);
    const std::uint32_t flags = b[0];
    const std::uint16_t byteCount = LoadU16(b + 10);
    const std::uint32_t blocks =
        (flags & kFlagExtra) + ((flags >> 1) & kFlagExtra) + (flags & kFlagOvExtract) * 9;
    const std::uint32_t length = kHeaderSize + blocks + byteCount;
    if (length > room) return vn_ret::MapFailed;
    out.bytes = b;
    out.length = length;
    out.bodySize = byteCount;
    return vn_ret::Success;
}

// LocateRecord with the header decoded and the layout filled in: out is written in place (and only on
// success), so no header or layout is built on the stack and copied over.
inline vn_ret ReadRecord(std::span<const std::uint8_t> file, std::uint32_t offset, RecordView& out) {
    RecordBytes located;
    const vn_ret rc = LocateRecord(file, offset, located);
    if (rc != vn_ret::Success) return rc;
    out.offset = offset;
    DecodeHeaderInto(located.bytes, out.header);
    const std::uint8_t flags = located.bytes[0];
    out.layout = kBlockLayouts[((flags >> 1) & 1u) | ((flags >> 3) & 6u)];
    out.layout.length = located.length;
    out.record = std::span<const std::uint8_t>(located.bytes, located.length);
    out.body = located.Body();
    return vn_ret::Success;
}

// Moves offset from a live or Altered record to the next one. InvalidElement when the offset lies past
// the span or holds neither; MapFailed when the header is cut off; NoFurtherRecord (offset := 0) when the
// next record would lie beyond lastRecord, the offset of the file's last record.
vn_ret NextRecord(std::span<const std::uint8_t> file, std::uint32_t lastRecord, std::uint32_t& offset);

// Moves offset back to the previous live record: from the offset (clamped to the span) back 30 bytes
// (1 below 30), then a byte at a time. NoFurtherRecord (offset := 0) from 0 or when no record is found.
vn_ret PreviousRecord(std::span<const std::uint8_t> file, std::uint32_t& offset);

// The offset of the last live record: PreviousRecord from the span's end.
vn_ret FindLastRecord(std::span<const std::uint8_t> file, std::uint32_t& lastRecord);

// ---- Line body -------------------------------------------------------------------------------------
// Delta width in bytes needed for one difference: 1 below 128, 2 below 32768, 3 below 8388608, else 4
// (by magnitude, so -128 already takes 2 bytes).
unsigned DeltaWidth(std::int32_t delta);

// The decoded line of one call. Reuse one per thread; decoding fills it without allocating.
struct LineBuffer {
    GrfLineHeader header;
    unsigned xWidth = 4;  // bytes per x delta, 1 to 4
    unsigned yWidth = 4;
    std::uint32_t count = 0;     // vertices decoded (= header.vertexCount)
    bool repeatsVertex = false;  // some vertex equals the one before it
    std::array<VN_GrfPoint, kMaxVertices> vertices;
    std::span<const std::uint8_t> listA;  // arc entries without the terminating 0, into the body
    std::span<const std::uint8_t> listB;
    bool hasFenceName = false;
    std::string_view fenceName;  // OEM bytes into the body, without the 0

    // True when the line is a full circle: three vertices, list A begins with 2, vertex 0 == vertex 2.
    bool IsCircle() const {
        return count == 3 && !listA.empty() && listA[0] == 2 && vertices[0] == vertices[2];
    }
    // The exact centre of the arc through vertices j, j + 1 (centre), j + 2: per axis with 4-byte deltas
    // vertex j plus the stored delta in double precision (no wrap), else vertex j + 1. False (centre
    // untouched) when neither axis uses 4-byte deltas or j + 2 is no vertex.
    bool ExactCentre(std::uint32_t j, double& x, double& y) const;
};

// Decodes a line body. fence: the header's flag 0x08, which makes a fence name follow list B.
// InvalidElement for a vertex count of 0, coordinates or deltas past the body, an arc list or fence name
// without its 0, or an arc entry k outside 2 to count - 1 (an arc needs vertices k - 2, k - 1, k).
vn_ret DecodeLineBody(std::span<const std::uint8_t> body, bool fence, LineBuffer& out);

// A signed delta of 32 - shift / 8 bytes (1 to 4) that ends at `end`: the 4 bytes before `end` hold it in
// their top bytes, so one load and an arithmetic shift sign-extend it whatever its width, with no branch
// and no call chosen by the width (the widths vary from line to line). The caller makes sure the 4 bytes
// lie in the body: a line's x deltas follow its header and first x, its y deltas its x deltas and first y.
[[gnu::always_inline]] inline std::uint32_t DeltaEndingAt(const std::uint8_t* end, unsigned shift) {
    // One word load on a little-endian machine (the bytewise form is not merged into one in a loop).
    std::uint32_t word;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&word, end - 4, sizeof word);
    else
        word = LoadU32(end - 4);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(word) >> shift);
}

// The delta widths a line's compression byte gives (bits 2-3 x width - 1, 0-1 y width - 1), with what
// the decoders reckon from them: read from a table by the byte's low bits, which costs less than the
// shifts and masks that would make them.
struct DeltaWidths {
    std::uint8_t x;       // bytes per x delta, 1 to 4
    std::uint8_t y;       // bytes per y delta
    std::uint8_t both;    // x + y: bytes per vertex after the first
    std::uint8_t xShift;  // 32 - 8 x: sign-extends a delta from the 4 bytes that end where it ends
    std::uint8_t yShift;
};
inline constexpr std::array<DeltaWidths, 16> kDeltaWidths = [] {
    std::array<DeltaWidths, 16> table{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        const auto x = static_cast<std::uint8_t>(((bits >> 2) & 3u) + 1);
        const auto y = static_cast<std::uint8_t>((bits & 3u) + 1);
        table[bits] = {x, y, static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(32 - 8 * x),
                       static_cast<std::uint8_t>(32 - 8 * y)};
    }
    return table;
}();
inline const DeltaWidths& DeltaWidthsOf(std::uint8_t compression) {
    return kDeltaWidths[compression & 15u];
}

// The vertices of a line whose body `p` has been checked to hold them: its first coordinates, then
// count - 1 deltas per axis, accumulated modulo 2^32 into out[0, count). True when a vertex repeats the
// one before it (both deltas 0), noted on the way at no branch.
[[gnu::always_inline]] inline bool DecodeLineVertices(const std::uint8_t* p, const DeltaWidths& widths,
                                                      std::uint32_t count, VN_GrfPoint* out) {
    const unsigned wx = widths.x;
    const unsigned wy = widths.y;
    const unsigned xShift = widths.xShift;
    const unsigned yShift = widths.yShift;
    const std::uint8_t* xd = p + kLineHeaderSize + 4;
    const std::uint8_t* yd = xd + (count - 1) * wx + 4;
    auto x = LoadU32(p + kLineHeaderSize);
    auto y = LoadU32(yd - 4);
    out[0].x = static_cast<std::int32_t>(x);
    out[0].y = static_cast<std::int32_t>(y);
    if (count == 1) return false;
    // Most lines have two or three vertices: the second is decoded before the loop, which the shortest
    // lines then skip whole, with its set-up of pointers and counts.
    xd += wx;
    yd += wy;
    const std::uint32_t dx1 = DeltaEndingAt(xd, xShift);
    const std::uint32_t dy1 = DeltaEndingAt(yd, yShift);
    bool repeats = (dx1 | dy1) == 0;
    x += dx1;
    y += dy1;
    out[1].x = static_cast<std::int32_t>(x);
    out[1].y = static_cast<std::int32_t>(y);
    for (std::uint32_t i = 2; i < count; ++i) {
        xd += wx;
        yd += wy;
        const std::uint32_t dx = DeltaEndingAt(xd, xShift);
        const std::uint32_t dy = DeltaEndingAt(yd, yShift);
        repeats |= (dx | dy) == 0;
        x += dx;
        y += dy;
        out[i].x = static_cast<std::int32_t>(x);
        out[i].y = static_cast<std::int32_t>(y);
    }
    return repeats;
}

// The common line in one pass, for a replay: of a body without fence name (the header's flag 0x08 clear,
// which the caller tests), one whose arc lists are both empty (its deltas end in two 0 bytes). Writes its
// vertices to out (room for kMaxVertices) and returns their count, with `repeats` set when a vertex
// equals the one before it, as DecodeLineBody(body, false) would. Returns 0 for every other body, a
// malformed one included, which DecodeLineBody then decides (out and repeats unspecified).
[[gnu::always_inline]] inline std::uint32_t DecodePlainLine(std::span<const std::uint8_t> body,
                                                            VN_GrfPoint* out, bool& repeats) {
    // The smallest line: its header, one vertex and the two 0 bytes.
    if (body.size() < kLineHeaderSize + 8 + 2) return 0;
    const std::uint8_t* p = body.data();
    const std::uint32_t n = p[2];
    if (n == 0) return 0;
    const DeltaWidths& widths = DeltaWidthsOf(p[3]);
    const std::size_t listStart = kLineHeaderSize + 8 + (n - 1) * widths.both;  // at most 2044
    if (listStart + 2 > body.size() || LoadU16(p + listStart) != 0) return 0;
    repeats = DecodeLineVertices(p, widths, n, out);
    return n;
}

// A line to encode. Lists may include their terminating 0; they end at their first 0 in any case.
struct LineInput {
    GrfLineHeader header;  // the vertex count and width bits are replaced from the vertices
    std::span<const VN_GrfPoint> vertices;
    std::span<const std::uint8_t> listA;
    std::span<const std::uint8_t> listB;
    bool fence = false;  // write the fence name (a single 0 for an empty one)
    std::string_view fenceName;
};

// Body length the line will take, or 0 when it cannot be stored (Refused by EncodeLineBody).
std::size_t LineBodySize(const LineInput& line);
// Writes the body into out; length := bytes written. Refused for 0 or more than 255 vertices, an arc
// entry outside 2 to count - 1, a fence name holding a 0, a body above 65535 bytes or an out too small.
vn_ret EncodeLineBody(const LineInput& line, std::span<std::uint8_t> out, std::size_t& length);

// ---- Text, symbol, marker, header element --------------------------------------------------------
struct TextView {
    GrfTextPart part;
    std::int16_t angle = 0;  // milliradians, when part.textFlags has kTextAngle
    std::uint8_t font = 0;
    std::uint8_t slant = 0;
    std::uint8_t space = 0;
    std::uint32_t textOffset = 0;  // where the text starts in the body
    std::string_view text;         // OEM bytes into the body, without the 0
};
// InvalidElement when the fixed bytes, an announced field or the text's 0 lie past the body.
inline vn_ret DecodeTextBody(std::span<const std::uint8_t> body, TextView& out) {
    if (body.size() < kTextFixedSize) return vn_ret::InvalidElement;
    const std::uint8_t* b = body.data();
    const std::uint8_t flags = b[16];
    // The announced fields follow in this order: angle (2 bytes), font, slant, space (1 byte each). All
    // checks come first, so that out is written only on success, and in place.
    const std::size_t fields = ((flags & kTextAngle) ? 2u : 0u) + ((flags & kTextFont) ? 1u : 0u) +
                               ((flags & kTextSlant) ? 1u : 0u) + ((flags & kTextSpace) ? 1u : 0u);
    if (fields > body.size() - kTextFixedSize) return vn_ret::InvalidElement;
    const std::size_t textAt = kTextFixedSize + fields;
    const std::size_t end = FindZero(body, textAt);
    if (end == kNoZero) return vn_ret::InvalidElement;
    out.part.firstSize = LoadU32(b);
    out.part.secondSize = LoadU32(b + 4);
    out.part.x = LoadI32(b + 8);
    out.part.y = LoadI32(b + 12);
    out.part.textFlags = flags;
    std::size_t at = kTextFixedSize;
    out.angle = 0;
    if (flags & kTextAngle) {
        out.angle = LoadI16(b + at);
        at += 2;
    }
    out.font = (flags & kTextFont) ? b[at++] : std::uint8_t{0};
    out.slant = (flags & kTextSlant) ? b[at++] : std::uint8_t{0};
    out.space = (flags & kTextSpace) ? b[at] : std::uint8_t{0};
    out.textOffset = static_cast<std::uint32_t>(textAt);
    out.text = std::string_view(reinterpret_cast<const char*>(b + textAt), end - textAt);
    return vn_ret::Success;
}

struct TextInput {
    GrfTextPart part;  // textFlags decides which of the fields below are written
    std::int16_t angle = 0;
    std::uint8_t font = 0;
    std::uint8_t slant = 0;
    std::uint8_t space = 0;
    std::string_view text;  // written up to its first 0, then a 0
};
std::size_t TextBodySize(const TextInput& text);
vn_ret EncodeTextBody(const TextInput& text, std::span<std::uint8_t> out, std::size_t& length);

struct SymbolView {
    GrfSymbolPart part;
    std::int16_t angle = 0;  // milliradians, when part.symbolFlags has kSymbolAngle
};
[[gnu::always_inline]] inline vn_ret DecodeSymbolBody(std::span<const std::uint8_t> body, SymbolView& out) {
    if (body.size() < kSymbolFixedSize) return vn_ret::InvalidElement;
    const std::uint8_t* b = body.data();
    const bool angle = (b[14] & kSymbolAngle) != 0;
    if (angle && body.size() < kSymbolWithAngleSize) return vn_ret::InvalidElement;
    out.part.number = LoadI16(b);
    out.part.size = LoadI32(b + 2);
    out.part.x = LoadI32(b + 6);
    out.part.y = LoadI32(b + 10);
    out.part.symbolFlags = b[14];
    out.angle = angle ? LoadI16(b + kSymbolFixedSize) : std::int16_t{0};
    return vn_ret::Success;
}
vn_ret EncodeSymbolBody(const SymbolView& symbol, std::span<std::uint8_t> out, std::size_t& length);

[[gnu::always_inline]] inline vn_ret DecodeMarkerBody(std::span<const std::uint8_t> body,
                                                      GrfMarkerPart& out) {
    if (body.size() < kMarkerSize) return vn_ret::InvalidElement;
    const std::uint8_t* b = body.data();
    out.number = LoadI16(b);
    out.x = LoadI32(b + 2);
    out.y = LoadI32(b + 6);
    return vn_ret::Success;
}
vn_ret EncodeMarkerBody(const GrfMarkerPart& marker, std::span<std::uint8_t> out, std::size_t& length);

// Copies a header element's body (at least the scale and range, kHeaderMinimumBody bytes; else
// InvalidElement); bytes past a body shorter than 512 read as 0.
vn_ret DecodeHeaderElement(std::span<const std::uint8_t> body, GrfHeaderElement& out);

// Stored angles: milliradians as i16. Reading gives value / 1000.0 radians; writing stores the radians
// times 1000.0 truncated toward zero (the low 16 bits of the platform's 32-bit truncation).
inline double AngleFromStored(std::int16_t milliradians) {
    return milliradians / 1000.0;
}
std::int16_t AngleToStored(double radians);

// ---- Signature element ---------------------------------------------------------------------------
// The 41 bytes of the signature element at offset 0.
std::array<std::uint8_t, kSignatureSize> SignatureElement();
// True when the first record of the file is a live text element with flag 0x40 whose text is "ZEB".
bool IsOwnOverlay(std::span<const std::uint8_t> file);

}  // namespace VN_GrFormat
