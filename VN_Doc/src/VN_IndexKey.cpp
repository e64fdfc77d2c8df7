// VN_IndexKey: insertion of one key into a node, with the split that keeps all leaves at one depth.
#include "VN_Doc/VN_IndexKey.h"

#include <array>
#include <cstring>

#include "VN_Doc/VN_IndexFile.h"

using namespace VN_IndexLayout;

namespace {

using Block = std::array<uint8_t, kBlockSize>;

std::vector<uint8_t> KeyBytes(const VN_ValueList& values) {
    std::vector<uint8_t> key;
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const VN_KeyValue& v = *values.GetAt(i);
        key.insert(key.end(), v.GetData(), v.GetData() + v.GetKeyLength());
    }
    return key;
}

void PutEntry(uint8_t* at, const std::vector<uint8_t>& key, uint32_t pointer) {
    Put16(at, static_cast<uint16_t>(key.size()));
    Put32(at + kEntryPointer, pointer);
    if (!key.empty()) std::memcpy(at + kEntryHeader, key.data(), key.size());
}

void PutHeader(uint8_t* block, uint32_t leftmost, uint16_t type, uint32_t used) {
    Put32(block + kNodeLeftmost, leftmost);
    Put16(block + kNodeType, type);
    Put16(block + kNodeUsed, static_cast<uint16_t>(used));
}

}  // namespace

VN_IndexKey::VN_IndexKey(uint32_t recordPointer, const VN_ValueList& values)
    : m_recordPointer(recordPointer), m_key(KeyBytes(values)) {
    m_values = values;
}

int VN_IndexKey::CompareWith(const std::vector<uint8_t>& key, const VN_IndexEntry& e) const {
    return Kind().CompareKeys(key.data(), static_cast<uint32_t>(key.size()), e.key, e.keyLength);
}

uint32_t VN_IndexKey::ChooseChild(const VN_IndexNode& node) const {
    uint32_t left = node.GetLeftmost();
    for (const VN_IndexEntry e : node) {
        const int c = CompareWith(m_key, e);
        if (c == 0) return e.pointer;
        if (c > 0) return left;
        left = e.pointer;
    }
    return left;
}

int64_t VN_IndexKey::VisitInner(VN_IndexFile&, uint32_t, const VN_IndexNode& node) {
    const uint32_t child = ChooseChild(node);
    if (child != 0) return child;
    // A path that leads nowhere: the key would be lost (and 0 would mean "walk every child").
    m_result = vn_ret::InvalidIndexFile;
    return kHandled;
}

vn_ret VN_IndexKey::AfterChild(VN_IndexFile& file, uint32_t block, const VN_IndexNode&) {
    if (m_pendingChild == 0) return vn_ret::Success;
    return NodeInsert(file, block, m_pendingChild) ? vn_ret::Success : vn_ret::WriteFailed;
}

int VN_IndexKey::VisitLeaf(VN_IndexFile& file, uint32_t block, const VN_IndexNode&) {
    if (!NodeInsert(file, block, 0) && m_result == vn_ret::Success) m_result = vn_ret::WriteFailed;
    return 1;  // the entries need no visit
}

bool VN_IndexKey::NodeInsert(VN_IndexFile& file, uint32_t block, uint32_t pendingChild) {
    const uint8_t* current = file.GetBlock(block);
    if (!current) return false;
    Block node;
    std::memcpy(node.data(), current, kBlockSize);
    const VN_IndexNode view(node.data());
    if (!view.Valid()) return false;
    const bool inner = view.IsInner();

    m_pendingChild = 0;
    const std::vector<uint8_t> key = pendingChild ? std::move(m_pendingKey) : m_key;
    const uint32_t pointer = pendingChild ? pendingChild : m_recordPointer;
    const uint32_t size = kEntryHeader + static_cast<uint32_t>(key.size());
    if (size > kEntryArea) return false;

    // Inner nodes: after the first entry equal to the key, or before the first smaller one. Leaves: before
    // the first smaller key, or the first equal key with a smaller record pointer.
    const uint32_t used = view.GetUsed();
    uint32_t place = used;
    bool afterEqual = false;
    for (const VN_IndexEntry e : view) {
        if (inner && afterEqual) {
            place = e.offset;
            break;
        }
        const int c = CompareWith(key, e);
        if (c > 0 || (!inner && c == 0 && e.pointer < pointer)) {
            place = e.offset;
            break;
        }
        if (c == 0) afterEqual = true;
    }

    const uint32_t entryBytes = used - kNodeHeader;
    if (entryBytes + size <= kEntryArea) {
        std::memmove(node.data() + place + size, node.data() + place, used - place);
        PutEntry(node.data() + place, key, pointer);
        Put16(node.data() + kNodeUsed, static_cast<uint16_t>(used + size));
        file.WriteBlock(block, node.data());
        return true;
    }

    // Split: all entries with the new one in a larger buffer, cut at the new entry's place (or just after
    // it when it went first, or when the rest would not fit one node).
    std::array<uint8_t, 2 * kBlockSize> all{};
    const uint32_t rel = place - kNodeHeader;
    std::memcpy(all.data(), node.data() + kNodeHeader, rel);
    PutEntry(all.data() + rel, key, pointer);
    std::memcpy(all.data() + rel + size, node.data() + place, used - place);
    const uint32_t total = entryBytes + size;
    const uint32_t cut = (rel == 0 || total - rel > kEntryArea) ? rel + size : rel;
    const uint32_t rightBytes = total - cut;
    if (cut > kEntryArea || rightBytes > kEntryArea) return false;  // only for keys of over 246 bytes
    const uint8_t* right = all.data() + cut;
    const uint16_t separatorLength = Get16(right);

    const uint16_t type = view.GetType();
    if (type == kInnerRoot || type == kLeafRoot) {
        // The root stays at its block: both halves become new children.
        const uint16_t childType = type == kInnerRoot ? kInner : kLeaf;
        Block left{};
        PutHeader(left.data(), view.GetLeftmost(), childType, cut + kNodeHeader);
        std::memcpy(left.data() + kNodeHeader, all.data(), cut);
        const uint32_t leftBlock = file.WriteBlock(0, left.data());
        Block rightNode{};
        PutHeader(rightNode.data(), 0, childType, rightBytes + kNodeHeader);
        std::memcpy(rightNode.data() + kNodeHeader, right, rightBytes);
        const uint32_t rightBlock = file.WriteBlock(0, rightNode.data());
        Block root{};
        PutHeader(root.data(), leftBlock, kInnerRoot, kNodeHeader + kEntryHeader + separatorLength);
        std::memcpy(root.data() + kNodeHeader, right, kEntryHeader + separatorLength);
        Put32(root.data() + kNodeHeader + kEntryPointer, rightBlock);
        file.WriteBlock(block, root.data());
        return true;
    }

    Block rightNode{};
    PutHeader(rightNode.data(), 0, type, rightBytes + kNodeHeader);
    std::memcpy(rightNode.data() + kNodeHeader, right, rightBytes);
    const uint32_t rightBlock = file.WriteBlock(0, rightNode.data());
    Block left{};
    std::memcpy(left.data(), node.data(), kNodeHeader);
    Put16(left.data() + kNodeUsed, static_cast<uint16_t>(cut + kNodeHeader));
    std::memcpy(left.data() + kNodeHeader, all.data(), cut);
    file.WriteBlock(block, left.data());
    m_pendingChild = rightBlock;
    m_pendingKey.assign(right + kEntryHeader, right + kEntryHeader + separatorLength);
    return true;
}
