// CZEB_MappedFile: the memory-mapped file under the B-tree index files. It keeps a logical length apart
// from the size on disk, reads and writes through a mapping that grows by an increment, and can work on a
// temporary copy that Commit saves over the real file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_Mapping.h"
#include "TolvanCore/CZEB_String.h"

// Failures: Open and Commit return false and Map returns false, GetView null; Write, Seek, SetLength and
// Close throw CZEB_FileException with the Win32 error number. Nothing pushes on the error stack. The
// destructor closes and swallows a failure of that close.
//
// Views: a pointer from GetView lies below the logical length and stays valid until the next remapping
// (a Write or Seek past the mapped size, SetLength past it, Map, Commit, Unmap, Close). Unmapping and
// closing a writable file set its size on disk to the logical length.
//
// Lengths and offsets are 32-bit, as in the index files; a file of 4 GiB or more does not open, and a
// write, seek or length that would reach past 4 GiB - 1 throws (error 223). Every bound is checked in
// 64 bits.
//
// Thread rules: an object belongs to one thread at a time.
class CZEB_MappedFile {
  public:
    // The flag word of Open.
    static constexpr uint32_t kCreate = 0x1;      // create or empty; with kOpenAlways: create when missing
    static constexpr uint32_t kOpenAlways = 0x2;  // with kCreate: open the file or create it
    static constexpr uint32_t kRead = 0x4;
    static constexpr uint32_t kWrite = 0x8;
    static constexpr uint32_t kNoInherit = 0x20;  // the descriptor is closed in programs this one starts
    static constexpr uint32_t kShareRead = 0x40;
    static constexpr uint32_t kShareWrite = 0x80;
    static constexpr uint32_t kExclusive = 0x200;
    static constexpr uint32_t kTempCopy = 0x2000;  // requires kWrite; adds kShareRead

    // The origins of Seek (this class's own codes).
    static constexpr int kFromBegin = 0;
    static constexpr int kFromEnd = 1;
    static constexpr int kFromCurrent = 2;

    // fs: the file system to use; null uses CZEB_FileSystem::Current() at each call. A given fs must
    // outlive the object.
    explicit CZEB_MappedFile(CZEB_FileSystem* fs = nullptr);
    ~CZEB_MappedFile();
    CZEB_MappedFile(const CZEB_MappedFile&) = delete;
    CZEB_MappedFile& operator=(const CZEB_MappedFile&) = delete;

    // Opens path (made absolute, found by exact name or else ignoring case) by the flag word; growth is
    // the number of bytes each mapping reserves past the length. A file that was open is closed first.
    // The length becomes the file's size, the position 0. With kTempCopy a copy in the temporary folder is
    // opened instead (made from the real file when that exists and is readable, else empty). False when
    // the file does not open, without kRead and kWrite, for kTempCopy without kWrite, and for a file of
    // 4 GiB or more.
    bool Open(const char* path, uint32_t flags, uint32_t growth);
    // Unmaps, closes, and deletes the temporary copy (its own failure ignored): a close without Commit
    // discards every change made to the copy. Throws when the descriptor cannot be closed (the object
    // is closed all the same). Nothing when closed.
    void Close();
    // Saves the temporary copy over the name, or over newPath (made absolute) when that is not empty,
    // which then becomes the name. True at once without a temporary copy. The file is unmapped first, so
    // that the copy has the logical length, and mapped again when the save succeeded. The save is all or
    // nothing (CZEB_SaveFileCopy): an existing target that is not readable and writable (CZEB_CheckReadWrite)
    // is refused, and on any failure the target keeps its old content, the name stays, and the result is
    // false.
    bool Commit(const char* newPath = nullptr);

    CZEB_String GetFileName() const { return m_name; }  // the full path of the real file
    uint32_t GetLength() const { return m_length; }
    // Sets the logical length. Past the mapped size (always while unmapped) the file on disk is set to
    // length bytes and, when mapped, mapped again; else the file is cut at the next unmap.
    void SetLength(uint32_t length);
    // Moves to offset from the origin and returns the new position. From kFromBegin the offset is
    // absolute; from kFromEnd and kFromCurrent it is a signed 32-bit move (0xFFFFFFFE moves back 2). A
    // position past the length extends the length, and past the mapped size remaps. Throws for a
    // position before 0 (131) or past 4 GiB - 1 (223), an unknown origin (87), or a failed remap.
    uint32_t Seek(uint32_t offset, int origin = kFromBegin);
    uint32_t SeekToEnd() { return Seek(0, kFromEnd); }
    uint32_t GetPosition() const { return m_position; }
    // Writes count bytes at the position (into the view when mapped, remapping when it is too short;
    // else to the file), moves the position on and extends the length when passed. Returns count.
    // Throws on a file opened without write access (5) and when the remap or the write fails.
    uint32_t Write(uint32_t count, const void* data);

    // Maps the file: length + growth bytes, or minimum when that is larger (a writable file is first
    // extended on disk to that size); a read-only file maps at its own size. An empty file maps as an
    // empty view. False when no mapping can be made (a write-only file, or minimum past a read-only
    // file's size).
    bool Map(uint32_t minimum = 0);
    // Releases the view; a writable file is cut back to its logical length. False when that fails.
    bool Unmap();
    bool IsMapped() const { return m_view != nullptr; }
    uint32_t GetMappedSize() const { return m_mappedSize; }
    // The bytes [offset, offset + size), mapping first when unmapped; null when they pass the logical
    // length (checked in 64 bits) or the mapping fails. Writable only on a file opened for writing.
    uint8_t* GetView(uint32_t offset, uint32_t size);

    // Creates a new empty file in the temporary folder with the prefix "ZEB" and writes its full name
    // into buffer (capacity bytes); false when the file cannot be made or the name does not fit.
    static bool MakeTempFileName(char* buffer, size_t capacity = ZEB_MAX_PATH);

    bool IsOpen() const { return m_fd >= 0; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetGrowth() const { return m_growth; }
    const CZEB_String& GetWorkingPath() const { return m_working; }
    bool HasTempCopy() const;

  private:
    CZEB_FileSystem& FS() const { return m_fs != nullptr ? *m_fs : CZEB_FileSystem::Current(); }
    bool Writable() const;
    // Maps at least minimum bytes; 0 or an errno value.
    int MapAtLeast(uint64_t minimum);
    // Unmaps and maps again with at least minimum bytes; throws on failure.
    void Remap(uint64_t minimum);
    // Releases the view and cuts a writable file to the length; 0 or an errno value.
    int ReleaseView();

    CZEB_FileSystem* const m_fs;
    int m_fd = -1;  // -1 while closed
    std::shared_ptr<const CZEB_Mapping> m_view;
    uint32_t m_length = 0;
    uint32_t m_mappedSize = 0;  // 0 while unmapped
    uint32_t m_position = 0;
    uint32_t m_growth = 0;
    CZEB_String m_name;     // full path of the real file
    CZEB_String m_working;  // the temporary copy, or the same as m_name
    uint32_t m_access = 0;  // kGenericRead / kGenericWrite bits, as CZEB_File_w32
    uint32_t m_share = 0;
    uint32_t m_disposition = 0;
    uint32_t m_flags = 0;  // the flag word given to Open, share-read added in copy mode
};
