// Bounds-checked access to the blocks of a non-graphic record file, shared by the record reader and the
// search. Pure functions over the mapped span; nothing here trusts a stored offset or length.
#pragma once

#include <cstdint>
#include <span>

#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_NgfFile.h"

namespace VN_NgfBlocks {

struct Block {
    std::uint32_t offset = 0;
    std::uint32_t payload = 0;
    std::uint32_t recordType = 0;
    std::uint8_t kind = 0;
    std::uint16_t flags = 0;
};

// The 15-byte header at offset; false when it does not lie in the file.
inline bool ReadBlock(std::span<const std::uint8_t> file, std::uint64_t offset, Block& out) {
    namespace L = VN_NgfLayout;
    if (offset + L::kBlockHeaderSize > file.size()) return false;
    const std::uint8_t* p = file.data() + offset;
    out.offset = VN_GrFormat::LoadU32(p + L::kBlockOwnOffset);
    out.payload = VN_GrFormat::LoadU32(p + L::kBlockPayload);
    out.recordType = VN_GrFormat::LoadU32(p + L::kBlockRecordType);
    out.kind = p[L::kBlockKind];
    out.flags = VN_GrFormat::LoadU16(p + L::kBlockFlags);
    return true;
}

// A block of a known kind that begins with its own offset.
inline bool IsBlockAt(std::span<const std::uint8_t> file, std::uint64_t offset, Block& out) {
    return ReadBlock(file, offset, out) && out.offset == offset && VN_NgfLayout::FixedSize(out.kind) != 0;
}

inline bool IsRecordAt(std::span<const std::uint8_t> file, std::uint64_t offset, Block& out) {
    return ReadBlock(file, offset, out) && out.offset == offset && out.kind == VN_NgfLayout::kKindRecord;
}

// Bytes a block occupies, in 64 bits (a stored payload near 4 GiB must not wrap); 0 for an unknown kind.
inline std::uint64_t Extent(const Block& block) {
    namespace L = VN_NgfLayout;
    const std::uint32_t fixed = L::FixedSize(block.kind);
    if (fixed == 0) return 0;
    std::uint64_t extent = static_cast<std::uint64_t>(fixed) + block.payload;
    if (block.kind == L::kKindRecord && (block.flags & L::kFlagExtraBlock) != 0) extent += L::kExtraBlockSize;
    return extent;
}

// The payload of the block at offset whose fixed part is `fixed` bytes; false when the block's header or
// payload does not lie in the file.
inline bool Payload(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t fixed,
                    std::span<const std::uint8_t>& out) {
    Block block;
    if (!ReadBlock(file, offset, block)) return false;
    const std::uint64_t start = static_cast<std::uint64_t>(offset) + fixed;
    if (start > file.size() || block.payload > file.size() - start) return false;
    out = file.subspan(static_cast<std::size_t>(start), block.payload);
    return true;
}

// A list block: its stored item count and its item bytes (the payload).
inline bool List(std::span<const std::uint8_t> file, std::uint32_t offset, std::uint32_t& count,
                 std::span<const std::uint8_t>& items) {
    namespace L = VN_NgfLayout;
    if (!Payload(file, offset, L::kListItems, items)) return false;
    count = VN_GrFormat::LoadU16(file.data() + offset + L::kListCount);
    return true;
}

// Walks the texts of a string list: each ends at its NUL or at the end of the items.
class TextItems {
  public:
    TextItems(std::span<const std::uint8_t> items, std::uint32_t count) : m_items(items), m_left(count) {}
    bool Next(std::span<const std::uint8_t>& text) {
        if (m_left == 0 || m_at >= m_items.size()) return false;
        --m_left;
        std::size_t end = m_at;
        while (end < m_items.size() && m_items[end] != 0)
            ++end;
        text = m_items.subspan(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

  private:
    std::span<const std::uint8_t> m_items;
    std::uint32_t m_left;
    std::size_t m_at = 0;
};

}  // namespace VN_NgfBlocks
