// The graphics element record codec: header and blocks, record walking, and the typed bodies.
#include "VN_Doc/VN_GrFormat.h"

#include "kernel/Arithmetic.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace VN_GrFormat {
namespace {

// The bytes [offset, offset + size) of a span, or an empty span when they do not all lie in it.
std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                    std::uint64_t size) {
    // The size is compared with what is left after the offset, so offset + size is not formed and
    // cannot wrap. In a 30-byte span, offset 20 with size 20 fails because 20 > 10.
    if (offset > bytes.size() || size > bytes.size() - offset) return {};
    return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// The value FindZero gives when it finds nothing, so its results and those of ArcListEnd are
// tested in the same way.
constexpr std::size_t npos = kNoZero;

// The widest delta width an axis needs; 0 for a single vertex (no deltas).
unsigned AxisWidth(std::span<const VN_GrfPoint> vertices, std::int32_t VN_GrfPoint::*axis) {
    unsigned width = 0;
    for (std::size_t i = 1; i < vertices.size() && width < 4; ++i) {
        // The subtraction is unsigned because signed overflow is undefined. It wraps modulo 2^32:
        // from 2147483647 to -2147483648 the delta is 1 and one byte is enough.
        const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(vertices[i].*axis) -
                                                     static_cast<std::uint32_t>(vertices[i - 1].*axis));
        const unsigned need = DeltaWidth(delta);
        if (need > width) width = need;
    }
    return width;
}

// Writes the first coordinate in four bytes, then the low `width` bytes of each delta, lowest byte
// first: with width 2 a delta of 300 becomes 2C 01. There must be a vertex, and width must come
// from AxisWidth for the same axis, or high bytes of a delta are lost. Returns the position after
// the last byte.
std::uint8_t* WriteAxis(std::uint8_t* p, std::span<const VN_GrfPoint> vertices, unsigned width,
                        std::int32_t VN_GrfPoint::*axis) {
    StoreU32(p, static_cast<std::uint32_t>(vertices[0].*axis));
    p += 4;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const std::uint32_t delta =
            static_cast<std::uint32_t>(vertices[i].*axis) - static_cast<std::uint32_t>(vertices[i - 1].*axis);
        for (unsigned b = 0; b < width; ++b)
            *p++ = static_cast<std::uint8_t>(delta >> (8 * b));
    }
    return p;
}

// Entries of a list up to (not including) its first 0.
std::span<const std::uint8_t> ListEntries(std::span<const std::uint8_t> list) {
    // A list with no 0 is taken whole, so callers may pass it with or without its end mark: {2, 0,
    // 5} and {2} both give the one entry 2.
    const std::size_t zero = FindZero(list, 0);
    return zero == npos ? list : list.first(zero);
}

// An arc entry k names vertices k - 2, k - 1 and k, which must all exist.
bool IsArcEntry(std::uint32_t k, std::uint32_t count) {
    // With three vertices 2 is the one valid entry: 1 would reach before the first vertex and 3
    // past the last.
    return k >= 2 && k < count;
}

// Expects entries already cut at their first 0, since a 0 fails here like any entry below 2. An
// empty list is valid.
bool ArcEntriesValid(std::span<const std::uint8_t> entries, std::uint32_t count) {
    for (const std::uint8_t k : entries)
        if (!IsArcEntry(k, count)) return false;
    return true;
}

// Where the arc list that starts at `at` ends (its 0), with each entry checked on the way: npos when the
// body ends first or an entry is not valid. A list holds an entry or two: one short loop, no search.
std::size_t ArcListEnd(std::span<const std::uint8_t> body, std::size_t at, std::uint32_t count) {
    // A start at or past the end of the body gives npos without a read. For the bytes 2, 0 and
    // three vertices the result is at + 1.
    for (; at < body.size(); ++at) {
        const std::uint32_t k = body[at];
        if (k == 0) return at;
        if (!IsArcEntry(k, count)) return npos;
    }
    return npos;
}

}  // namespace

// ---- Header, blocks, layout ------------------------------------------------------------------------

void EncodeHeader(const GrfElementHeader& h, std::span<std::uint8_t, kHeaderSize> b) {
    // The offsets are the stored format. PreviousRecord recognises a record by the Gr# written
    // here at byte 12, so that field must not move.
    b[0] = h.flags;
    b[1] = h.visibility;
    b[2] = h.colour;
    b[3] = h.style;
    b[4] = h.weight;
    b[5] = h.graphicType;
    StoreU16(&b[6], static_cast<std::uint16_t>(h.level));
    StoreU16(&b[8], static_cast<std::uint16_t>(h.fcode));
    StoreU16(&b[10], h.byteCount);
    StoreU32(&b[12], h.grNumber);
    StoreU32(&b[16], h.ngrNumber);
}

// The reserved bytes are carried along so that decoding a block and encoding it again gives back
// the same 16 bytes.
GroupBlock DecodeGroupBlock(std::span<const std::uint8_t, kGroupBlockSize> b) {
    GroupBlock g;
    g.prevGr = LoadU32(&b[0]);
    g.nextGr = LoadU32(&b[4]);
    g.topGr = LoadU32(&b[8]);
    g.groupFlags = b[12];
    g.reserved = {b[13], b[14], b[15]};
    return g;
}

void EncodeGroupBlock(const GroupBlock& g, std::span<std::uint8_t, kGroupBlockSize> b) {
    StoreU32(&b[0], g.prevGr);
    StoreU32(&b[4], g.nextGr);
    StoreU32(&b[8], g.topGr);
    b[12] = g.groupFlags;
    b[13] = g.reserved[0];
    b[14] = g.reserved[1];
    b[15] = g.reserved[2];
}

// The flag has to be set together with the new number: NextRecord refuses a record whose Gr#
// differs from its own offset unless kFlagAltered is set. The header passed in stays as it was.
GrfElementHeader AlteredHeader(const GrfElementHeader& header, std::uint32_t newGr) {
    GrfElementHeader altered = header;
    altered.flags |= kFlagAltered;
    altered.grNumber = newGr;
    return altered;
}

GroupBlock RecordView::GetGroupBlock() const {
    // The offset in the layout counts only when the flag says the block exists; otherwise the
    // caller gets a default block, not an error.
    if (!(header.flags & kFlagGroup)) return {};
    return DecodeGroupBlock(record.subspan(layout.groupOffset).first<kGroupBlockSize>());
}

OvExtractBlock RecordView::GetOvExtractBlock() const {
    OvExtractBlock block;
    if (header.flags & kFlagOvExtract)
        std::memcpy(block.bytes.data(), record.data() + layout.ovExtractOffset, kOvExtractBlockSize);
    return block;
}

// ---- Record walking ----------------------------------------------------------------------------------

vn_ret NextRecord(std::span<const std::uint8_t> file, std::uint32_t lastRecord, std::uint32_t& offset) {
    // An offset past the end is an invalid element, while one inside the file with too few bytes
    // left for a header is MapFailed. In both cases, and on a wrong Gr#, the offset stays
    // unchanged.
    if (offset > file.size()) return vn_ret::InvalidElement;
    const auto head = Slice(file, offset, kHeaderSize);
    if (head.empty()) return vn_ret::MapFailed;
    const GrfElementHeader header = DecodeHeader(head.first<kHeaderSize>());
    if (header.grNumber != offset && !(header.flags & kFlagAltered)) return vn_ret::InvalidElement;
    // The sum is made in 64 bits. In 32 bits a record near the 4 GB limit could wrap to a small
    // offset and the walk would start over.
    const std::uint64_t next = std::uint64_t{offset} + LayoutOf(header).length;
    // The last record itself is still delivered: with lastRecord 120, a next offset of 120
    // succeeds and 121 ends the walk with the offset set to 0.
    if (next > lastRecord) {
        offset = 0;
        return vn_ret::NoFurtherRecord;
    }
    offset = static_cast<std::uint32_t>(next);
    return vn_ret::Success;
}

// Records hold no link to the one before, so this steps back byte by byte until a position holds
// its own offset in the Gr# field. An altered record whose Gr# names another place is therefore
// passed over.
vn_ret PreviousRecord(std::span<const std::uint8_t> file, std::uint32_t& offset) {
    std::uint64_t q = offset;
    if (q > file.size()) q = file.size();
    if (q == 0) {
        offset = 0;
        return vn_ret::NoFurtherRecord;
    }
    // A record that ends at or before q starts at least kSmallestRecord earlier, so the nearer
    // positions are skipped. Close to the file start that subtraction would wrap, and the search
    // begins at q - 1 instead.
    std::uint64_t p = q < kSmallestRecord ? q - 1 : q - kSmallestRecord;
    // Positions whose Gr# field would lie past the end cannot start a record.
    if (file.size() < 16) {
        offset = 0;
        return vn_ret::NoFurtherRecord;
    }
    // Keeps the four-byte load inside the file: with 100 bytes p is at most 84 and the load covers
    // bytes 96 to 99. The size test above must come first, or the subtraction would wrap.
    if (p > file.size() - 16) p = file.size() - 16;
    // p is unsigned, so the loop has no condition of its own and leaves at 0 after testing that
    // position. A record found at 0 and a failed search both leave offset 0; the return value
    // tells them apart.
    for (;; --p) {
        if (LoadU32(file.data() + p + kGrNumberOffset) == p) {
            offset = static_cast<std::uint32_t>(p);
            return vn_ret::Success;
        }
        if (p == 0) break;
    }
    offset = 0;
    return vn_ret::NoFurtherRecord;
}

// Starts the backward search at the end of the file. The result is the lastRecord that NextRecord
// needs as its limit, and it is 0 when no record is found. Offsets are 32-bit, so a larger file is
// refused first.
vn_ret FindLastRecord(std::span<const std::uint8_t> file, std::uint32_t& lastRecord) {
    if (file.size() > std::numeric_limits<std::uint32_t>::max()) return vn_ret::InvalidGraphicsFile;
    lastRecord = static_cast<std::uint32_t>(file.size());
    return PreviousRecord(file, lastRecord);
}

// ---- Line body -----------------------------------------------------------------------------------------

unsigned DeltaWidth(std::int32_t delta) {
    // Widened to 64 bits because the smallest 32-bit value has no positive counterpart. The limits
    // are the same for both signs, so 127 takes one byte but -128 takes two.
    const std::int64_t magnitude = delta < 0 ? -std::int64_t{delta} : std::int64_t{delta};
    if (magnitude < 128) return 1;
    if (magnitude < 32768) return 2;
    if (magnitude < 8388608) return 3;
    return 4;
}

bool LineBuffer::ExactCentre(std::uint32_t j, double& x, double& y) const {
    // Narrower deltas are too small to have wrapped, so without a 4-byte axis the function returns
    // false and leaves x and y alone. The index is widened so that j + 2 cannot wrap.
    if ((xWidth != 4 && yWidth != 4) || std::uint64_t{j} + 2 >= count) return false;
    // With 4-byte deltas the stored delta is exactly the wrapped difference of the two vertices.
    auto exact = [&](std::int32_t VN_GrfPoint::*axis, unsigned width) {
        const std::int32_t from = vertices[j].*axis;
        const std::int32_t centre = vertices[j + 1].*axis;
        if (width != 4) return static_cast<double>(centre);
        // Going from 2147483647 with a delta of 1 gives 2147483648.0, whereas the vertex itself
        // holds -2147483648. A double represents both the terms and their sum exactly.
        const auto delta =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(centre) - static_cast<std::uint32_t>(from));
        return static_cast<double>(from) + static_cast<double>(delta);
    };
    x = exact(&VN_GrfPoint::x, xWidth);
    y = exact(&VN_GrfPoint::y, yWidth);
    return true;
}

// Checks the whole body before it writes to out, so a failed call leaves out as it was. The order
// is header, x start and deltas, y start and deltas, the two arc lists with their 0, and for a
// fence the name with its 0.
vn_ret DecodeLineBody(std::span<const std::uint8_t> body, bool fence, LineBuffer& out) {
    if (body.size() < kLineHeaderSize) return vn_ret::InvalidElement;
    const GrfLineHeader header{body[0], body[1], body[2], body[3]};
    const std::uint32_t n = header.vertexCount;
    if (n == 0) return vn_ret::InvalidElement;  // would mean 2^32 - 1 deltas
    const DeltaWidths& widths = DeltaWidthsOf(header.compression);
    const unsigned wx = widths.x;
    const unsigned wy = widths.y;
    // With 3 vertices and widths 1 and 2, the x deltas start at 8, the y start is at 10, its
    // deltas at 14 and the lists at 18.
    const std::uint64_t xDeltas = kLineHeaderSize + 4;
    const std::uint64_t yStart = xDeltas + std::uint64_t{n - 1} * wx;
    const std::uint64_t yDeltas = yStart + 4;
    const std::uint64_t listStart = yDeltas + std::uint64_t{n - 1} * wy;
    if (listStart > body.size()) return vn_ret::InvalidElement;

    // Most lines have no arcs: two 0 bytes end both lists, and nothing is searched or checked.
    const auto at = static_cast<std::size_t>(listStart);
    std::size_t endA = at;
    std::size_t endB = at + 1;
    // The length is tested first so that neither byte is read past the end. With fewer than two
    // bytes left, ArcListEnd finds no second 0 and the body is rejected.
    if (body.size() - at < 2 || body[at] != 0 || body[at + 1] != 0) {
        endA = ArcListEnd(body, at, n);
        if (endA == npos) return vn_ret::InvalidElement;
        endB = ArcListEnd(body, endA + 1, n);
        if (endB == npos) return vn_ret::InvalidElement;
    }
    // Both are views into body without their closing 0, not copies, so they hold only as long as
    // the body's bytes do.
    const auto listA = body.subspan(at, endA - at);
    const auto listB = body.subspan(endA + 1, endB - endA - 1);
    std::string_view fenceName;
    if (fence) {
        const std::size_t endName = FindZero(body, endB + 1);
        if (endName == npos) return vn_ret::InvalidElement;
        fenceName =
            std::string_view(reinterpret_cast<const char*>(body.data() + endB + 1), endName - endB - 1);
    }

    out.header = header;
    out.xWidth = wx;
    out.yWidth = wy;
    out.count = n;
    // The vertex decoder starts at the beginning of the body, header included. The listStart test
    // above has already shown that the vertex bytes lie within the body.
    const std::uint8_t* p = body.data();
    out.repeatsVertex = DecodeLineVertices(p, widths, n, out.vertices.data());
    out.listA = listA;
    out.listB = listB;
    out.hasFenceName = fence;
    out.fenceName = fenceName;
    return vn_ret::Success;
}

// 0 means that the line cannot be stored: no vertices or too many, a bad arc entry, a 0 inside the
// fence name, or a body over the limit. EncodeLineBody relies on this as its one check of the
// input.
std::size_t LineBodySize(const LineInput& line) {
    const std::size_t n = line.vertices.size();
    if (n == 0 || n > kMaxVertices) return 0;
    const auto listA = ListEntries(line.listA);
    const auto listB = ListEntries(line.listB);
    if (!ArcEntriesValid(listA, static_cast<std::uint32_t>(n)) ||
        !ArcEntriesValid(listB, static_cast<std::uint32_t>(n)))
        return 0;
    // The name is stored with a closing 0, so an inner 0 would cut it short on reading.
    if (line.fence && line.fenceName.find('\0') != std::string_view::npos) return 0;
    const unsigned wx = AxisWidth(line.vertices, &VN_GrfPoint::x);
    const unsigned wy = AxisWidth(line.vertices, &VN_GrfPoint::y);
    // Three vertices with widths 1 and 2, one entry in list A and none in list B take 4 + 8 + 2 *
    // 3 + 2 + 1 = 21 bytes.
    std::size_t size = kLineHeaderSize + 8 + (n - 1) * (wx + wy) + listA.size() + 1 + listB.size() + 1;
    if (line.fence) size += line.fenceName.size() + 1;
    return size <= kMaxBodySize ? size : 0;
}

vn_ret EncodeLineBody(const LineInput& line, std::span<std::uint8_t> out, std::size_t& length) {
    // Refuses before anything is written. The writes below carry no bounds checks and depend on
    // this size, so a change to the layout must be made in LineBodySize too.
    const std::size_t size = LineBodySize(line);
    if (size == 0 || size > out.size()) return vn_ret::Refused;
    const unsigned wx = AxisWidth(line.vertices, &VN_GrfPoint::x);
    const unsigned wy = AxisWidth(line.vertices, &VN_GrfPoint::y);
    // Width 0 (one vertex, no deltas) is written as (0 - 1) mod 4 = 3.
    const auto widthBits = [](unsigned width) { return (width + 3u) & 3u; };
    // The vertex count comes from the vertices, not from the header passed in. Of the compression
    // byte the upper four bits are kept and the lower four replaced: widths 1 and 2 give (0 << 2)
    // | 1 = 1.
    std::uint8_t* p = out.data();
    *p++ = line.header.xHatch;
    *p++ = line.header.xHatchStyle;
    *p++ = static_cast<std::uint8_t>(line.vertices.size());
    *p++ =
        static_cast<std::uint8_t>((line.header.compression & 0xF0u) | (widthBits(wx) << 2) | widthBits(wy));
    p = WriteAxis(p, line.vertices, wx, &VN_GrfPoint::x);
    p = WriteAxis(p, line.vertices, wy, &VN_GrfPoint::y);
    for (const auto list : {ListEntries(line.listA), ListEntries(line.listB)}) {
        // An empty span may have a null pointer, which memcpy must not receive even for zero
        // bytes.
        if (!list.empty()) std::memcpy(p, list.data(), list.size());
        p += list.size();
        *p++ = 0;
    }
    if (line.fence) {
        if (!line.fenceName.empty()) std::memcpy(p, line.fenceName.data(), line.fenceName.size());
        p += line.fenceName.size();
        *p++ = 0;
    }
    length = static_cast<std::size_t>(p - out.data());
    return vn_ret::Success;
}

// ---- Text, symbol, marker, header element -----------------------------------------------------------

std::size_t TextBodySize(const TextInput& text) {
    const std::uint8_t flags = text.part.textFlags;
    // The text counts up to its first 0. "AB" with an angle and a font takes 17 + 3 + 2 + 1 = 23
    // bytes.
    const std::size_t cut = text.text.find('\0');
    const std::size_t chars = cut == std::string_view::npos ? text.text.size() : cut;
    std::size_t size = kTextFixedSize + chars + 1;
    if (flags & kTextAngle) size += 2;
    if (flags & kTextFont) ++size;
    if (flags & kTextSlant) ++size;
    if (flags & kTextSpace) ++size;
    return size <= kMaxBodySize ? size : 0;
}

vn_ret EncodeTextBody(const TextInput& text, std::span<std::uint8_t> out, std::size_t& length) {
    const std::size_t size = TextBodySize(text);
    if (size == 0 || size > out.size()) return vn_ret::Refused;
    std::uint8_t* p = out.data();
    StoreU32(p, text.part.firstSize);
    StoreU32(p + 4, text.part.secondSize);
    StoreU32(p + 8, static_cast<std::uint32_t>(text.part.x));
    StoreU32(p + 12, static_cast<std::uint32_t>(text.part.y));
    p[16] = text.part.textFlags;
    p += kTextFixedSize;
    const std::uint8_t flags = text.part.textFlags;
    // The optional fields carry no marks of their own; the flags alone tell which are present, so
    // their order must stay angle, font, slant, space.
    if (flags & kTextAngle) {
        StoreU16(p, static_cast<std::uint16_t>(text.angle));
        p += 2;
    }
    if (flags & kTextFont) *p++ = text.font;
    if (flags & kTextSlant) *p++ = text.slant;
    if (flags & kTextSpace) *p++ = text.space;
    // What remains of the size is the text, already cut at its first 0: for "AB" with an angle and
    // a font, 23 - 20 - 1 = 2.
    const std::size_t chars = size - static_cast<std::size_t>(p - out.data()) - 1;
    if (chars) std::memcpy(p, text.text.data(), chars);
    p[chars] = 0;
    length = size;
    return vn_ret::Success;
}

vn_ret EncodeSymbolBody(const SymbolView& symbol, std::span<std::uint8_t> out, std::size_t& length) {
    // The flag decides whether an angle is written, not its value, so an angle of 0 can be stored
    // too.
    const bool angle = symbol.part.symbolFlags & kSymbolAngle;
    const std::size_t size = angle ? kSymbolWithAngleSize : kSymbolFixedSize;
    if (out.size() < size) return vn_ret::Refused;
    std::uint8_t* p = out.data();
    // The fields are packed with no padding, the 32-bit ones starting at 2, 6 and 10, so a plain
    // struct copy would not give these bytes.
    StoreU16(p, static_cast<std::uint16_t>(symbol.part.number));
    StoreU32(p + 2, static_cast<std::uint32_t>(symbol.part.size));
    StoreU32(p + 6, static_cast<std::uint32_t>(symbol.part.x));
    StoreU32(p + 10, static_cast<std::uint32_t>(symbol.part.y));
    p[14] = symbol.part.symbolFlags;
    if (angle) StoreU16(p + kSymbolFixedSize, static_cast<std::uint16_t>(symbol.angle));
    length = size;
    return vn_ret::Success;
}

vn_ret EncodeMarkerBody(const GrfMarkerPart& marker, std::span<std::uint8_t> out, std::size_t& length) {
    if (out.size() < kMarkerSize) return vn_ret::Refused;
    StoreU16(out.data(), static_cast<std::uint16_t>(marker.number));
    StoreU32(out.data() + 2, static_cast<std::uint32_t>(marker.x));
    StoreU32(out.data() + 6, static_cast<std::uint32_t>(marker.y));
    length = kMarkerSize;
    return vn_ret::Success;
}

vn_ret DecodeHeaderElement(std::span<const std::uint8_t> body, GrfHeaderElement& out) {
    if (body.size() < kHeaderMinimumBody) return vn_ret::InvalidElement;
    // Clearing first makes the part that a short body lacks read as zero bytes; bytes beyond
    // kBodySize are dropped.
    out.body.fill(0);
    const std::size_t copied =
        body.size() < GrfHeaderElement::kBodySize ? body.size() : GrfHeaderElement::kBodySize;
    std::memcpy(out.body.data(), body.data(), copied);
    return vn_ret::Success;
}

std::int16_t AngleToStored(double radians) {
    // Thousandths of a radian, truncated toward zero: 1.5708 is stored as 1570. The cast keeps the
    // low 16 bits, so the stored range ends at 32.767 radians.
    return static_cast<std::int16_t>(kernel::TruncateToInt32(radians * 1000.0));
}

// ---- Signature element ------------------------------------------------------------------------------------

std::array<std::uint8_t, kSignatureSize> SignatureElement() {
    // The array starts out zeroed, which supplies the text part's fields without writing them.
    std::array<std::uint8_t, kSignatureSize> bytes{};
    GrfElementHeader header;
    header.flags = kFlagHidden;
    header.graphicType = kTypeText;
    header.byteCount = kSignatureSize - kHeaderSize;
    EncodeHeader(header, std::span(bytes).first<kHeaderSize>());
    // 17 zero bytes (sizes, origin, no optional fields), then "ZEB" and its 0.
    std::memcpy(bytes.data() + kHeaderSize + kTextFixedSize, kSignatureText.data(), kSignatureText.size());
    return bytes;
}

bool IsOwnOverlay(std::span<const std::uint8_t> file) {
    // The first record decides: it must be a hidden text whose string equals the signature
    // exactly. A file whose first record cannot be read gives false.
    RecordView record;
    if (ReadRecord(file, 0, record) != vn_ret::Success) return false;
    if (!(record.header.flags & kFlagHidden) || record.header.graphicType != kTypeText) return false;
    TextView text;
    return DecodeTextBody(record.body, text) == vn_ret::Success && text.text == kSignatureText;
}

}  // namespace VN_GrFormat

// ---- Block and header element accessors ---------------------------------------------------------------

std::uint32_t OvExtractBlock::GetBdbp() const {
    // The value occupies bytes 2 to 5 of the block; SetBdbp writes the same four and leaves the
    // rest as they are.
    return VN_GrFormat::LoadU32(bytes.data() + 2);
}

void OvExtractBlock::SetBdbp(std::uint32_t bdbp) {
    VN_GrFormat::StoreU32(bytes.data() + 2, bdbp);
}

double GrfHeaderElement::GetScale() const {
    return VN_GrFormat::LoadF64(body.data() + VN_GrFormat::kHeaderScaleOffset);
}

std::array<double, 4> GrfHeaderElement::GetRange() const {
    std::array<double, 4> range{};
    for (std::size_t i = 0; i < 4; ++i)
        range[i] = VN_GrFormat::LoadF64(body.data() + VN_GrFormat::kHeaderRangeOffset + 8 * i);
    return range;
}
