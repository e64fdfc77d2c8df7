// Builders of the support-file tests (see vn_support_testing/SupportBuilders.h).
#include "vn_support_testing/SupportBuilders.h"

#include "kernel_testing/ByteBuilder.h"

namespace tolvan_testing {

// Builds a whole table whose offsets are counted from byte 16, where the count stands. For N
// entries there are N + 1 offsets, the last one closing the last entry. One entry with one pair
// gives a 22-byte head, offset 22 - 16 = 6, four entry bytes and the closing offset 10.
// withClosingInCount changes the stored count and nothing else.
std::vector<std::uint8_t> StrokeTableBytes(const std::vector<StrokeEntry>& entries, bool withClosingInCount) {
    const std::size_t offsets = entries.size() + 1;
    ByteBuilder out(18 + 2 * offsets);
    out.PutU16(16, static_cast<std::uint16_t>(withClosingInCount ? offsets : entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The size is read before the entry's bytes are appended, so it marks where the entry
        // starts.
        out.PutU16(18 + 2 * i, static_cast<std::uint16_t>(out.Size() - 16));
        out.U8(entries[i].a0).U8(entries[i].a1);
        for (const auto& [dx, dy] : entries[i].pairs)
            out.U8(static_cast<std::uint8_t>(dx)).U8(static_cast<std::uint8_t>(dy));
    }
    out.PutU16(18 + 2 * entries.size(), static_cast<std::uint16_t>(out.Size() - 16));
    return std::move(out).Bytes();
}

// Writes count and offsets as given, without relating them to each other or to the size, so that a
// test can state contradictory tables.
std::vector<std::uint8_t> StrokeTableFrame(std::uint16_t count, const std::vector<std::int16_t>& offsets,
                                           std::size_t size) {
    ByteBuilder out(size);
    if (size >= 18) out.PutU16(16, count);
    // An offset goes in when both its bytes fit: with size 22, offsets 0 and 1 end at byte 21 and
    // a third is left out.
    for (std::size_t i = 0; i < offsets.size() && 18 + 2 * i + 1 < size; ++i)
        out.PutI16(18 + 2 * i, offsets[i]);
    return std::move(out).Bytes();
}

std::vector<std::uint8_t> SymbolIndexBytes(const std::vector<IndexEntry>& entries) {
    ByteBuilder out(80 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IndexEntry& e = entries[i];
        const std::size_t at = 80 * i;
        // A name of 20 characters fills its field up to the origin at 28 and leaves no room for a
        // NUL.
        out.PutU32(at + 4, e.number).PutText(at + 8, e.name, 20);
        out.PutI32(at + 28, e.originX).PutI32(at + 32, e.originY);
        out.PutI32(at + 36, e.x1).PutI32(at + 40, e.y1).PutI32(at + 44, e.x2).PutI32(at + 48, e.y2);
    }
    return std::move(out).Bytes();
}

// The record has two vertices whatever the arguments, which lets a test measure one line and
// compute the positions of others.
VN_GrRecord SymbolLine(std::int16_t fcode, CPoint a, CPoint b, bool deleted) {
    VN_GrRecord record(1);
    record.SetFcode(fcode);
    record.SetColor(1);
    const CPoint points[] = {a, b};
    record.SetVertices(points);
    record.SetDeleteFlag(deleted);
    return record;
}

// fcode is the symbol that the placement is recorded into, number the symbol it places; a test
// gives both the same value to nest a symbol in itself.
VN_GrRecord SymbolPlacement(std::int16_t fcode, std::uint16_t number, CPoint at) {
    VN_GrRecord record(3);
    record.SetFcode(fcode);
    record.SetColor(1);
    record.SetOrigin(at);
    record.SetSymbolNumber(number);
    record.SetSymbolSize(100);
    return record;
}

}  // namespace tolvan_testing
