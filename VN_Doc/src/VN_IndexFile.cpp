// VN_IndexFile: open and create, blocks, the bounded tree walk, key insertion and search.
#include "VN_Doc/VN_IndexFile.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>

#include "TolvanCore/CZEB_Exception.h"
#include "VN_Doc/VN_IndexKey.h"

using namespace VN_IndexLayout;

namespace {

using Block = std::array<uint8_t, kBlockSize>;

// Counts the depth of the walk for as long as one Walk call runs.
class DepthGuard {
  public:
    explicit DepthGuard(uint32_t& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    uint32_t& m_depth;
};

}  // namespace

VN_IndexFile::VN_IndexFile(CZEB_FileSystem* fs) : CZEB_MappedFile(fs) {}

VN_IndexFile::~VN_IndexFile() {
    Close();
}

// ---- open, close ----

vn_ret VN_IndexFile::CreateNewFile() {
    Block header{};
    Put16(header.data() + 0, 16);
    Put16(header.data() + 2, 2);
    std::memset(header.data() + 9, ' ', 7);
    Block first{};
    Put32(first.data() + kDirNext, 2 * kBlockSize);
    const Block second{};
    try {
        for (const Block* b : {&std::as_const(header), &std::as_const(first), &second}) {
            SeekToEnd();
            if (Write(kBlockSize, b->data()) != kBlockSize)
                throw CZEB_Exception(VN_Code(vn_ret::WriteFailed), "");
        }
    } catch (const CZEB_FileException&) {
        throw CZEB_Exception(VN_Code(vn_ret::WriteFailed), "Unable to write the new index file.");
    }
    return vn_ret::Success;
}

vn_ret VN_IndexFile::Open(const char* path, uint32_t flags, uint32_t growth) {
    m_open = 0;  // a file that was open is closed by the open below, whatever its outcome
    if (!CZEB_MappedFile::Open(path, flags, growth)) return vn_ret::OpenFailed;
    vn_ret rc = vn_ret::Success;
    try {
        if (GetLength() == 0 && (flags & kWrite)) {
            (void)CreateNewFile();  // Success, or it throws
        } else if (GetLength() % kBlockSize != 0) {
            throw CZEB_Exception(VN_Code(vn_ret::InvalidIndexFile),
                                 "The index file is not a whole number of blocks.");
        }
        m_open = 1;
        return vn_ret::Success;
    } catch (const CZEB_Exception& e) {
        rc = e.GetCode() > 0 ? static_cast<vn_ret>(e.GetCode()) : vn_ret::Failed;
    } catch (...) {
        rc = vn_ret::Failed;  // whatever went wrong, the file did not open
    }
    try {
        CZEB_MappedFile::Close();
    } catch (...) {
    }
    return rc;
}

int VN_IndexFile::Close() {
    const bool wasOpen = m_open != 0 || CZEB_MappedFile::IsOpen();
    m_open = 0;
    try {
        CZEB_MappedFile::Close();
    } catch (...) {
        // Closed all the same; a destructor must not throw.
    }
    return wasOpen ? 1 : 0;
}

int VN_IndexFile::SetDbFormat(const VN_DbFormat* format) {
    m_format = format;
    return 0;
}

// ---- blocks ----

const uint8_t* VN_IndexFile::GetBlock(uint32_t offset) {
    return GetView(offset, kBlockSize);
}

bool VN_IndexFile::IsBlockOffset(uint32_t offset) const {
    return offset % kBlockSize == 0 && uint64_t{offset} + kBlockSize <= GetLength();
}

uint32_t VN_IndexFile::WriteBlock(uint32_t offset, const uint8_t* block) {
    uint32_t at = offset;
    if (offset == 0) {
        at = SeekToEnd();
        if (at % kBlockSize != 0) throw CZEB_Exception(1, "The index file is not a whole number of blocks.");
    } else {
        if (!IsBlockOffset(offset)) throw CZEB_Exception(1, "No such block in the index file.");
        Seek(offset, kFromBegin);
    }
    if (Write(kBlockSize, block) != kBlockSize) throw CZEB_Exception(1, "Short write to the index file.");
    return at;
}

// ---- the walk ----

vn_ret VN_IndexFile::Fail(vn_ret rc) {
    if (m_walkError == vn_ret::Success) m_walkError = rc;
    return rc;
}

vn_ret VN_IndexFile::Traverse(uint32_t block, VN_Criterion& criterion) {
    if (m_walkDepth > 0) return Walk(block, criterion);  // a visitor walking a child
    // A valid tree visits each block at most once per walk, so the block count bounds any walk.
    m_walkBudget = GetLength() / kBlockSize + 1;
    m_walkError = vn_ret::Success;
    vn_ret rc;
    try {
        rc = Walk(block, criterion);
    } catch (...) {
        rc = vn_ret::Failed;  // the depth guards have unwound
    }
    if (rc == vn_ret::Success) rc = m_walkError;
    m_walkError = vn_ret::Success;
    return rc;
}

vn_ret VN_IndexFile::Walk(uint32_t block, VN_Criterion& criterion) {
    if (m_walkError != vn_ret::Success) return m_walkError;  // something below failed: stop everywhere
    if (block == 0) return vn_ret::Success;
    DepthGuard depth(m_walkDepth);
    if (m_walkDepth > kMaxDepth || m_walkBudget == 0) return Fail(vn_ret::InvalidIndexFile);
    --m_walkBudget;
    const uint8_t* bytes = block % kBlockSize == 0 ? GetBlock(block) : nullptr;
    if (!bytes) return Fail(vn_ret::InvalidIndexFile);
    const VN_IndexNode node(bytes);
    if (!node.Valid()) return Fail(vn_ret::InvalidIndexFile);

    if (node.IsLeaf()) {
        // A visitor that returns 0 here has not changed the file, so the node is still valid.
        if (criterion.VisitLeaf(*this, block, node) != 0) return m_walkError;
        for (const VN_IndexEntry e : node) {
            const vn_ret rc = criterion.VisitEntry(e);
            if (rc != vn_ret::Success) return Fail(rc);
        }
        return vn_ret::Success;
    }

    const int64_t r = criterion.VisitInner(*this, block, node);
    if (m_walkError != vn_ret::Success) return m_walkError;
    if (r == VN_Criterion::kHandled) return vn_ret::Success;
    if (r == VN_Criterion::kWalkAll) {
        Block copy;  // child walks may append and remap: walk the children from a copy
        std::memcpy(copy.data(), bytes, kBlockSize);
        const VN_IndexNode children(copy.data());
        vn_ret rc = Walk(children.GetLeftmost(), criterion);
        for (auto it = children.begin(); rc == vn_ret::Success && it != children.end(); ++it)
            rc = Walk((*it).pointer, criterion);
        return rc;
    }
    if (r < 0 || r > int64_t{UINT32_MAX}) return Fail(vn_ret::InvalidIndexFile);
    const vn_ret rc = Walk(static_cast<uint32_t>(r), criterion);
    if (rc != vn_ret::Success) return rc;
    const uint8_t* again = GetBlock(block);  // fetched anew: the child walk may have remapped
    if (!again || !VN_IndexNode(again).Valid()) return Fail(vn_ret::InvalidIndexFile);
    const vn_ret after = criterion.AfterChild(*this, block, VN_IndexNode(again));
    return after == vn_ret::Success ? vn_ret::Success : Fail(after);
}

// ---- keys ----

vn_ret VN_IndexFile::InsertKey(uint32_t root, uint32_t recordPointer, const VN_ValueList& values) {
    m_modified = 1;
    if (values.GetCount() != 1) return vn_ret::Refused;
    try {
        VN_IndexKey key(recordPointer, values);
        const vn_ret rc = Traverse(root, key);
        return rc != vn_ret::Success ? rc : key.GetResult();
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::InsertKey(uint32_t root, uint32_t recordPointer) {
    try {
        VN_ValueList values;
        values.Add(VN_LongValue(static_cast<int32_t>(recordPointer)));
        return InsertKey(root, recordPointer, values);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::Search(uint32_t root, VN_Criterion& criterion) {
    try {
        return Traverse(root, criterion);
    } catch (...) {
        return vn_ret::Failed;
    }
}

vn_ret VN_IndexFile::SearchNameIndex(VN_Criterion& criterion) {
    try {
        uint32_t root = 0;
        const vn_ret rc = FindNameIndex(&root);
        if (rc != vn_ret::Success) return rc;
        return Traverse(root, criterion);
    } catch (...) {
        return vn_ret::Failed;
    }
}

// ---- building one index, all or nothing ----

VN_IndexBuild::~VN_IndexBuild() {
    if (m_begun) (void)Abandon();  // a destructor cannot report; the index's next build drops it
}

vn_ret VN_IndexBuild::Begin(uint16_t recordType, const VN_ValueList& key) {
    if (m_begun) return vn_ret::Refused;
    vn_ret rc = m_file.CreateIndex(recordType, key);
    if (rc != vn_ret::Success) return rc;
    m_recordType = recordType;
    m_key = key;
    m_begun = true;
    m_recordTypeIndex = key.GetCount() == 0;
    rc = m_file.FindIndex(recordType, key, &m_root);
    if (rc != vn_ret::Success) {
        m_failure = rc;
        (void)Abandon();  // the failure to find the new index is what the caller is told
    }
    return rc;
}

vn_ret VN_IndexBuild::BeginNameIndex() {
    if (m_begun) return vn_ret::Refused;
    vn_ret rc = m_file.CreateNameIndex();
    if (rc != vn_ret::Success) return rc;
    m_nameIndex = true;
    m_begun = true;
    rc = m_file.FindNameIndex(&m_root);
    if (rc != vn_ret::Success) {
        m_failure = rc;
        (void)Abandon();  // the failure to find the new index is what the caller is told
    }
    return rc;
}

vn_ret VN_IndexBuild::Insert(uint32_t recordPointer, const VN_ValueList& values) {
    if (m_failure != vn_ret::Success) return m_failure;
    if (!m_begun) return vn_ret::Refused;
    const vn_ret rc = m_recordTypeIndex && values.GetCount() == 0
                          ? m_file.InsertKey(m_root, recordPointer)
                          : m_file.InsertKey(m_root, recordPointer, values);
    if (rc != vn_ret::Success) m_failure = rc;
    return rc;
}

vn_ret VN_IndexBuild::Finish() {
    if (m_failure != vn_ret::Success) {
        (void)Abandon();  // the build's own failure is what the caller is told
        return m_failure;
    }
    if (!m_begun) return vn_ret::Refused;
    m_begun = false;
    return vn_ret::Success;
}

vn_ret VN_IndexBuild::Abandon() {
    if (!m_begun) return vn_ret::Success;
    m_begun = false;
    return m_nameIndex ? m_file.DeleteNameIndex() : m_file.DeleteIndex(m_recordType, m_key);
}
