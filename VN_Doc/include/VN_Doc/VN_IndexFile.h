// VN_IndexFile: the B-tree index file of a drawing set (".idx") or records database (".dbi"): a directory
// chain that finds, per record type and index kind, the descriptors of the indexes, and the trees of
// 512-byte nodes that hold their keys. Layout in VN_IndexFormat.h.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_MappedFile.h"
#include "VN_Doc/VN_Criterion.h"
#include "VN_Doc/VN_Result.h"
#include "VN_Doc/VN_ValueList.h"

class VN_DbFormat;

// Modes of UpdateDirectory.
enum VN_DirectoryMode : int { VN_DirFind = 2, VN_DirRemove = 3, VN_DirCreate = 4 };

// Reading is bounds-checked throughout: a block past the end, a misaligned block, a node whose used length
// or entries do not fit its block, a directory chain that loops or leaves the file, and a tree deeper than
// kMaxDepth or with more node visits than the file has blocks all give InvalidIndexFile (7), never a
// crash or a hang. Keys have one part (a field index or the name index) or none (a record-type index):
// creating or filling an index of more parts is refused (1).
//
// Pointers from GetBlock and the nodes handed to visitors point into the mapping and stay valid only
// until the next append (WriteBlock with offset 0), which may remap the file.
//
// Not thread-safe: one thread (the user-interface thread) uses an index file at a time.
class VN_IndexFile : public CZEB_MappedFile {
  public:
    static constexpr uint32_t kMaxDepth = 64;
    static constexpr uint32_t kBlockSize = 512;

    explicit VN_IndexFile(CZEB_FileSystem* fs = nullptr);
    ~VN_IndexFile();

    // Opens the file (CZEB_MappedFile flag word and growth). An empty file opened for writing gets the
    // three blocks of a new index file. OpenFailed (13) when it does not open; WriteFailed (18) when the
    // new blocks cannot be written; InvalidIndexFile (7) for a length that is not a multiple of 512; the
    // code of another file failure. On any failure the file is closed.
    vn_ret Open(const char* path, uint32_t flags, uint32_t growth);
    // 1 when the file was open (it is closed), else 0. Never throws.
    int Close();
    bool IsOpen() const { return m_open != 0; }
    bool IsModified() const { return m_modified != 0; }
    using CZEB_MappedFile::GetFileName;
    void GetFileName(CZEB_String& out) const { out = GetFileName(); }
    // The schema whose tables a record-type index must name; not owned, must outlive its use. Returns 0.
    int SetDbFormat(const VN_DbFormat* format);

    // The 512 bytes at offset in the mapping, or null when they pass the file's end.
    const uint8_t* GetBlock(uint32_t offset);
    // Writes a 512-byte block at offset (a block inside the file), or appends it when offset is 0;
    // returns the block's offset. Throws CZEB_Exception (code 1) for an offset that is not a block of the
    // file, and the mapped file's exception when the write fails.
    uint32_t WriteBlock(uint32_t offset, const uint8_t* block);

    // Key list check before a directory look-up: Success, or Refused when no value carries a record
    // offset or field number, or (empty list) when the record type is no table of the schema.
    vn_ret BuildKey(uint16_t recordType, VN_ValueList& list);
    // Walks the directory chain (VN_DirectoryMode). Find stores the root in *root; Remove frees the
    // descriptor; Create claims a free descriptor and a new root. NothingFound (28) when no such index
    // exists (or the file is shorter than 1024 bytes), InvalidIndexFile (7) for a damaged directory.
    vn_ret UpdateDirectory(uint16_t recordType, VN_ValueList& list, uint32_t* root, uint16_t indexKind,
                           int mode);

    // AlreadyExists (30) when the composition exists; Refused for a key of more than one part.
    vn_ret CreateIndex(uint16_t recordType, VN_ValueList list);
    vn_ret FindIndex(uint16_t recordType, VN_ValueList list, uint32_t* root);
    vn_ret DeleteIndex(uint16_t recordType, VN_ValueList list);
    vn_ret CreateNameIndex();
    vn_ret FindNameIndex(uint32_t* root);
    vn_ret DeleteNameIndex();

    // Inserts one key: a field or name index key of exactly one value, or (record-type form) the record
    // pointer itself as a long. Sets the modified flag. WriteFailed (18) when a split could not be stored.
    vn_ret InsertKey(uint32_t root, uint32_t recordPointer, const VN_ValueList& values);
    vn_ret InsertKey(uint32_t root, uint32_t recordPointer);

    vn_ret Search(uint32_t root, VN_Criterion& criterion);
    vn_ret SearchNameIndex(VN_Criterion& criterion);
    // Walks the tree at block with the visitor. A visitor's nested Traverse calls share the walk's limits,
    // and a failure anywhere below ends the whole walk with that failure. Failed (22) for an exception.
    vn_ret Traverse(uint32_t block, VN_Criterion& criterion);

  private:
    vn_ret Walk(uint32_t block, VN_Criterion& criterion);
    vn_ret Fail(vn_ret rc);
    bool IsBlockOffset(uint32_t offset) const;
    vn_ret CreateNewFile();

    const VN_DbFormat* m_format = nullptr;
    uint32_t m_open = 0;
    uint32_t m_modified = 0;

    // State of the walk in progress (Traverse may re-enter through a visitor).
    uint32_t m_walkDepth = 0;
    uint64_t m_walkBudget = 0;
    vn_ret m_walkError = vn_ret::Success;
};

// Creates one index and fills it. Unless Finish() succeeds the index is deleted again when the build is
// abandoned or destroyed, so an insertion that failed midway never leaves a partial index that a later
// search would find and silently miss records in. The file must outlive the build.
class VN_IndexBuild {
  public:
    explicit VN_IndexBuild(VN_IndexFile& file) : m_file(file) {}
    ~VN_IndexBuild();
    VN_IndexBuild(const VN_IndexBuild&) = delete;
    VN_IndexBuild& operator=(const VN_IndexBuild&) = delete;

    // CreateIndex (an empty key list makes a record-type index) or CreateNameIndex, then finds the root.
    vn_ret Begin(uint16_t recordType, const VN_ValueList& key);
    vn_ret BeginNameIndex();
    // Inserts a key (field or name index) or, with an empty list, the record pointer itself. After a
    // failure every further call returns that failure.
    vn_ret Insert(uint32_t recordPointer, const VN_ValueList& values);
    // Keeps the index. The failure of an earlier Insert, which also abandons the index.
    vn_ret Finish();
    // Deletes the index begun (the result of the deletion; Success when nothing was begun).
    vn_ret Abandon();
    uint32_t GetRoot() const { return m_root; }

  private:
    VN_IndexFile& m_file;
    uint16_t m_recordType = 0;
    VN_ValueList m_key;
    bool m_nameIndex = false;
    bool m_begun = false;
    bool m_recordTypeIndex = false;
    uint32_t m_root = 0;
    vn_ret m_failure = vn_ret::Success;
};
