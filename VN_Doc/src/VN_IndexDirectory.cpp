// VN_IndexFile's directory: the chain of directory blocks, their slots and the descriptor blocks that
// name each index's key parts and root.
#include <array>
#include <cstring>

#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_IndexFile.h"

using namespace VN_IndexLayout;

namespace {

using Block = std::array<uint8_t, kBlockSize>;

// A private copy of a block, taken before any write can move the mapping. False when the block cannot
// be viewed: a working copy that could not be mapped again after a failed growth.
bool CopyBlock(const uint8_t* bytes, Block& out) {
    if (bytes == nullptr) return false;
    std::memcpy(out.data(), bytes, kBlockSize);
    return true;
}

// Matches on part count and field offsets; lengths and key kinds are not compared. An empty list
// sets no condition, so the first descriptor in use matches it.
bool DescriptorMatches(const uint8_t* d, const VN_ValueList& list) {
    const uint32_t parts = Get32(d + kDescPartCount);
    if (list.GetCount() != 0 && parts != list.GetCount()) return false;
    for (uint32_t j = 0; j < list.GetCount(); ++j) {
        const auto offset = static_cast<int16_t>(Get16(d + kDescParts + j * kPartSize));
        if (list.GetAt(j)->GetFieldOffset() != offset) return false;
    }
    return true;
}

// Overwrites the whole descriptor, so nothing of a removed index stays in its unused parts. The
// root must be nonzero, because a zero root marks a free descriptor.
void FillDescriptor(uint8_t* d, uint16_t recordType, const VN_ValueList& list, uint16_t indexKind,
                    uint32_t root) {
    std::memset(d, 0, kDescriptorSize);
    const bool nameIndex = indexKind == kNameIndexKind;
    Put32(d + kDescFlags,
          nameIndex ? kFlagsNameIndex : (list.GetCount() ? kFlagsKeyParts : kFlagsRecordType));
    Put32(d + kDescRecordType, recordType);
    Put32(d + kDescPartCount, list.GetCount());
    for (uint32_t j = 0; j < list.GetCount() && j < kMaxParts; ++j) {
        uint8_t* part = d + kDescParts + j * kPartSize;
        const VN_KeyValue& v = *list.GetAt(j);
        // A negative offset survives the unsigned store: -1 goes out as 0xFFFF, and
        // DescriptorMatches reads it back through int16_t as -1. Name indexes store fixed part
        // values instead of those in the list.
        Put16(part + 0, nameIndex ? 0 : static_cast<uint16_t>(v.GetFieldOffset()));
        Put16(part + 2, nameIndex ? 1 : static_cast<uint16_t>(v.GetFieldLength()));
        Put16(part + 4, nameIndex ? uint16_t{VN_KeyNone} : static_cast<uint16_t>(v.GetKeyKind()));
    }
    Put32(d + kDescRoot, root);
}

}  // namespace

// Checks the key without changing it. An empty list asks for an index on the record type itself,
// which needs a format set through SetDbFormat that knows the table.
vn_ret VN_IndexFile::BuildKey(uint16_t recordType, VN_ValueList& list) {
    if (list.GetCount() == 0)
        return m_format && m_format->HasTable(recordType) ? vn_ret::Success : vn_ret::Refused;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        // One value that names a field, by a nonzero offset or a number other than -1, is enough
        // to accept the list.
        const VN_KeyValue& v = *list.GetAt(i);
        if (v.GetFieldOffset() != 0 || v.GetFieldNumber() != -1) return vn_ret::Success;
    }
    return vn_ret::Refused;
}

// One walk serves find, create and remove. Create takes the first free descriptor it meets, even
// if a matching index lies further on, so callers run VN_DirFind first. The root is handed back by
// VN_DirFind alone.
vn_ret VN_IndexFile::UpdateDirectory(uint16_t recordType, VN_ValueList& list, uint32_t* root,
                                     uint16_t indexKind, int mode) {
    if (GetLength() < 2 * kBlockSize) return vn_ret::NothingFound;
    // The caller's list is replaced, not extended, so CreateNameIndex can pass the same list to
    // two calls and still have one part.
    if (indexKind == kNameIndexKind) {
        recordType = kNameIndexRecordType;
        list.RemoveAll();
        list.Add(VN_StringValue());
    }
    const bool create = mode == VN_DirCreate;

    // Every directory block is visited at most once: a longer chain loops.
    uint64_t directoriesLeft = GetLength() / kBlockSize;
    uint32_t dirOffset = kFirstDirectory;
    while (dirOffset != 0) {
        // The budget is taken before anything is appended. The header block is counted but is not
        // a directory, which leaves room for the one directory block that create may add.
        if (directoriesLeft-- == 0 || !IsBlockOffset(dirOffset)) return vn_ret::InvalidIndexFile;
        for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
            const uint32_t at = kDirFirstSlot + slot * kSlotSize;
            Block dir;
            if (!CopyBlock(GetBlock(dirOffset), dir)) return vn_ret::ReadFailed;
            const uint16_t slotType = Get16(dir.data() + at + kSlotType);
            const uint16_t slotKind = Get16(dir.data() + at + kSlotKind);
            // Removal clears descriptors but leaves slots, so slots in use come before free ones.
            // A record type whose descriptor block is full gets a further slot of the same type
            // and kind here.
            if (create && slotType == 0 && slotKind == 0) {
                const Block zero{};
                // Offset 0 tells WriteBlock to append. The descriptor block exists before the
                // directory names it, so a failed append leaves the directory as it was.
                const uint32_t descBlock = WriteBlock(0, zero.data());
                Put16(dir.data() + at + kSlotType, recordType);
                Put16(dir.data() + at + kSlotKind, indexKind);
                Put32(dir.data() + at + kSlotDescriptors, descBlock);
                WriteBlock(dirOffset, dir.data());
            } else if (slotType != recordType || slotKind != indexKind) {
                continue;
            }

            // A slot taken just above continues here as well: its new block is all zero, so
            // descriptor 0 is free and gets filled in the same pass.
            const uint32_t descBlock = Get32(dir.data() + at + kSlotDescriptors);
            if (!IsBlockOffset(descBlock)) return vn_ret::InvalidIndexFile;
            for (uint32_t i = 0; i < kDescriptorsPerBlock; ++i) {
                Block desc;
                if (!CopyBlock(GetBlock(descBlock), desc)) return vn_ret::ReadFailed;
                uint8_t* d = desc.data() + i * kDescriptorSize;
                // Removal leaves holes between descriptors, so find and remove must look past a
                // free one, while create reuses it.
                if (Get32(d + kDescRoot) == 0) {
                    if (!create) continue;
                    Block node{};
                    // An empty tree is a single leaf root whose used size covers just the node
                    // header. It is written before the descriptor that points to it, so a failed
                    // append registers no index.
                    Put16(node.data() + kNodeType, kLeafRoot);
                    Put16(node.data() + kNodeUsed, kNodeHeader);
                    const uint32_t newRoot = WriteBlock(0, node.data());
                    FillDescriptor(d, recordType, list, indexKind, newRoot);
                    WriteBlock(descBlock, desc.data());
                    return vn_ret::Success;
                }
                if (!DescriptorMatches(d, list)) continue;
                // A null root turns the find into a plain existence test. In create mode a match
                // changes nothing and still gives Success.
                if (mode == VN_DirFind) {
                    if (root) *root = Get32(d + kDescRoot);
                } else if (mode == VN_DirRemove) {
                    // Only the descriptor is cleared; the tree's node blocks stay in the file,
                    // unreferenced.
                    std::memset(d, 0, kDescriptorSize);
                    WriteBlock(descBlock, desc.data());
                }
                return vn_ret::Success;
            }
        }
        Block dir;
        if (!CopyBlock(GetBlock(dirOffset), dir)) return vn_ret::ReadFailed;
        uint32_t next = Get32(dir.data() + kDirNext);
        // With every slot taken, create links a zeroed block to the end of the chain. The loop
        // then visits it, and its first slot is free.
        if (create && next == 0) {
            const Block zero{};
            next = WriteBlock(0, zero.data());
            Put32(dir.data() + kDirNext, next);
            WriteBlock(dirOffset, dir.data());
        }
        dirOffset = next;
    }
    return vn_ret::NothingFound;
}

// ---- the index operations: a thrown failure (a block that could not be written) is Failed ----

vn_ret VN_IndexFile::CreateIndex(uint16_t recordType, VN_ValueList list) {
    try {
        // InsertKey refuses anything but exactly one value, so an index with more parts could not
        // be filled.
        if (list.GetCount() > 1) return vn_ret::Refused;  // keys of one part, or none
        vn_ret rc = BuildKey(recordType, list);
        if (rc != vn_ret::Success) return rc;
        uint32_t root = 0;
        rc = UpdateDirectory(recordType, list, &root, kFieldIndexKind, VN_DirFind);
        if (rc == vn_ret::Success) return vn_ret::AlreadyExists;
        // Only NothingFound lets the create go ahead; a damaged or unreadable directory is
        // reported before anything is written.
        if (rc != vn_ret::NothingFound) return rc;
        return UpdateDirectory(recordType, list, nullptr, kFieldIndexKind, VN_DirCreate);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::FindIndex(uint16_t recordType, VN_ValueList list, uint32_t* root) {
    try {
        // BuildKey runs first, so a key that CreateIndex would refuse is Refused here too, not
        // NothingFound.
        const vn_ret rc = BuildKey(recordType, list);
        if (rc != vn_ret::Success) return rc;
        return UpdateDirectory(recordType, list, root, kFieldIndexKind, VN_DirFind);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::DeleteIndex(uint16_t recordType, VN_ValueList list) {
    try {
        const vn_ret rc = BuildKey(recordType, list);
        if (rc != vn_ret::Success) return rc;
        // Gives NothingFound when there is no such index. VN_IndexBuild::Abandon relies on this
        // call to drop a half-built one.
        return UpdateDirectory(recordType, list, nullptr, kFieldIndexKind, VN_DirRemove);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::CreateNameIndex() {
    try {
        // The list starts empty because UpdateDirectory supplies the name index's single part.
        // BuildKey is left out, so no database format has to be set.
        VN_ValueList list;
        uint32_t root = 0;
        const vn_ret rc = UpdateDirectory(kNameIndexRecordType, list, &root, kNameIndexKind, VN_DirFind);
        if (rc == vn_ret::Success) return vn_ret::AlreadyExists;
        if (rc != vn_ret::NothingFound) return rc;
        return UpdateDirectory(kNameIndexRecordType, list, nullptr, kNameIndexKind, VN_DirCreate);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::FindNameIndex(uint32_t* root) {
    try {
        VN_ValueList list;
        return UpdateDirectory(kNameIndexRecordType, list, root, kNameIndexKind, VN_DirFind);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::DeleteNameIndex() {
    try {
        VN_ValueList list;
        // Frees the descriptor, after which CreateNameIndex can succeed again with a new, empty
        // root.
        return UpdateDirectory(kNameIndexRecordType, list, nullptr, kNameIndexKind, VN_DirRemove);
    } catch (...) {
        return vn_ret::Failed;
    }
}
