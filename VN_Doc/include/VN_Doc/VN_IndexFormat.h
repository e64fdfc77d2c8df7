// Byte layout of the B-tree index files (".idx" of a drawing set, ".dbi" of a records database): 512-byte
// blocks addressed by byte offset, little-endian:
//
//   block 0      file header: u16 16, u16 2, zeros, seven blanks at 9, zeros
//   directory    u32 next directory block (0: last), u32 0, 63 slots of 8 bytes:
//                u16 record type, u16 index kind, u32 descriptor block (both u16 0: free slot)
//   descriptors  8 x 64 bytes: u32 flags, u32 record type, u32 part count (0..8),
//                8 parts x {u16 record offset, u16 field length, u16 key kind}, u32 root (0: free)
//   node         u32 leftmost child, u16 type, u16 used bytes (header included), entries back to back:
//                {u16 key length n, u32 child block (inner) or record pointer (leaf), n key bytes}
//
// Entries stand in descending key order, equal keys in descending record pointer order.
#pragma once

#include <cstdint>

#include "kernel/LittleEndian.h"

namespace VN_IndexLayout {

inline constexpr uint32_t kBlockSize = 512;
inline constexpr uint32_t kFirstDirectory = 512;
inline constexpr uint32_t kNewFileSize = 3 * kBlockSize;

// Directory block.
inline constexpr uint32_t kDirNext = 0;
inline constexpr uint32_t kDirFirstSlot = 8;
inline constexpr uint32_t kSlotSize = 8;
inline constexpr uint32_t kSlotCount = 63;
inline constexpr uint32_t kSlotType = 0;
inline constexpr uint32_t kSlotKind = 2;
inline constexpr uint32_t kSlotDescriptors = 4;

// Index kinds of a directory slot.
inline constexpr uint16_t kFieldIndexKind = 0;  // field and record-type indexes
inline constexpr uint16_t kNameIndexKind = 1;
inline constexpr uint16_t kNameIndexRecordType = 1;

// Descriptor block.
inline constexpr uint32_t kDescriptorSize = 64;
inline constexpr uint32_t kDescriptorsPerBlock = 8;
inline constexpr uint32_t kDescFlags = 0;
inline constexpr uint32_t kDescRecordType = 4;
inline constexpr uint32_t kDescPartCount = 8;
inline constexpr uint32_t kDescParts = 12;
inline constexpr uint32_t kPartSize = 6;
inline constexpr uint32_t kMaxParts = 8;
inline constexpr uint32_t kDescRoot = 60;

// Descriptor flags.
inline constexpr uint32_t kFlagsRecordType = 0;  // no key parts: the key is the Ngr# itself
inline constexpr uint32_t kFlagsNameIndex = 1;
inline constexpr uint32_t kFlagsKeyParts = 2;

// Node.
inline constexpr uint32_t kNodeLeftmost = 0;
inline constexpr uint32_t kNodeType = 4;
inline constexpr uint32_t kNodeUsed = 6;
inline constexpr uint32_t kNodeHeader = 8;
inline constexpr uint32_t kEntryArea = kBlockSize - kNodeHeader;  // 504
inline constexpr uint32_t kEntryHeader = 6;
inline constexpr uint32_t kEntryPointer = 2;

inline constexpr uint16_t kInnerRoot = 0;
inline constexpr uint16_t kLeaf = 1;
inline constexpr uint16_t kLeafRoot = 2;
inline constexpr uint16_t kInner = 3;

inline bool IsInnerType(uint16_t type) {
    return type == kInnerRoot || type == kInner;
}
inline bool IsLeafType(uint16_t type) {
    return type == kLeaf || type == kLeafRoot;
}

inline uint16_t Get16(const uint8_t* p) {
    return kernel::LoadU16(p);
}
inline uint32_t Get32(const uint8_t* p) {
    return kernel::LoadU32(p);
}
inline void Put16(uint8_t* p, uint16_t v) {
    kernel::StoreU16(p, v);
}
inline void Put32(uint8_t* p, uint32_t v) {
    kernel::StoreU32(p, v);
}

}  // namespace VN_IndexLayout

// One entry of a node as it lies in a block: the key bytes point into the block.
struct VN_IndexEntry {
    uint32_t pointer = 0;  // child block (inner node) or record pointer (leaf)
    uint16_t keyLength = 0;
    const uint8_t* key = nullptr;
    uint32_t offset = 0;  // of the entry within the block
};

// A read-only view of one node block. Valid() checks the type, the used length and that the entries
// tile the used bytes exactly, so iteration never leaves the block. The view points into the block and
// is valid as long as the block's bytes are (for a mapping: until the next append or remap).
class VN_IndexNode {
  public:
    explicit VN_IndexNode(const uint8_t* block) : m_block(block) {}

    uint32_t GetLeftmost() const { return VN_IndexLayout::Get32(m_block + VN_IndexLayout::kNodeLeftmost); }
    uint16_t GetType() const { return VN_IndexLayout::Get16(m_block + VN_IndexLayout::kNodeType); }
    uint16_t GetUsed() const { return VN_IndexLayout::Get16(m_block + VN_IndexLayout::kNodeUsed); }
    bool IsInner() const { return VN_IndexLayout::IsInnerType(GetType()); }
    bool IsLeaf() const { return VN_IndexLayout::IsLeafType(GetType()); }
    const uint8_t* GetBytes() const { return m_block; }

    bool Valid() const {
        const uint16_t type = GetType();
        if (!VN_IndexLayout::IsInnerType(type) && !VN_IndexLayout::IsLeafType(type)) return false;
        const uint32_t used = GetUsed();
        if (used < VN_IndexLayout::kNodeHeader || used > VN_IndexLayout::kBlockSize) return false;
        uint32_t at = VN_IndexLayout::kNodeHeader;
        while (at < used) {
            if (used - at < VN_IndexLayout::kEntryHeader) return false;
            const uint32_t size = VN_IndexLayout::kEntryHeader + VN_IndexLayout::Get16(m_block + at);
            if (size > used - at) return false;
            at += size;
        }
        return true;
    }

    // Iteration over the entries of a valid node.
    class Iterator {
      public:
        Iterator(const uint8_t* block, uint32_t at) : m_block(block), m_at(at) {}
        VN_IndexEntry operator*() const {
            VN_IndexEntry e;
            e.keyLength = VN_IndexLayout::Get16(m_block + m_at);
            e.pointer = VN_IndexLayout::Get32(m_block + m_at + VN_IndexLayout::kEntryPointer);
            e.key = m_block + m_at + VN_IndexLayout::kEntryHeader;
            e.offset = m_at;
            return e;
        }
        Iterator& operator++() {
            m_at += VN_IndexLayout::kEntryHeader + VN_IndexLayout::Get16(m_block + m_at);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at < other.m_at; }

      private:
        const uint8_t* m_block;
        uint32_t m_at;
    };
    Iterator begin() const { return Iterator(m_block, VN_IndexLayout::kNodeHeader); }
    Iterator end() const { return Iterator(m_block, GetUsed()); }

  private:
    const uint8_t* m_block;
};
