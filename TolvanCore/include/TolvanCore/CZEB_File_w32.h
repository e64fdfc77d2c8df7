// CZEB_File_w32: the file of the drawing-data layer over a POSIX descriptor, opened by the Win32-style
// mode word, with a whole-file mapped view and an optional temporary working copy that Commit saves over
// the real file. The base of the graphics, attribute-header, quadtree and record files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_File.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_Mapping.h"
#include "TolvanCore/CZEB_String.h"

// Failures: no operation throws. A failure returns 0 (null from Map) and, where the operation says so,
// pushes one record on theErrorStack: severity 0, return code 0, extra 0, module "File_w32", the file's
// name as data text (for Open, the path given). Identifiers: 3 open, 4 close or delete, 5 map, 6 flush
// or unmap, 7 read, 8 write, 9 seek. GetLastError tells the Win32 error number of the last failure.
//
// Thread rules: an object belongs to the thread that uses it. A view taken with GetMapping may be read
// on any thread and stays valid after Unmap, a new Map, Close and the object's destruction.
class CZEB_File_w32 : public CZEB_File {
  public:
    // The open mode word.
    static constexpr uint32_t kModeRead = 0x1;  // read access is always given; this bit changes nothing
    static constexpr uint32_t kModeWrite = 0x2;
    static constexpr uint32_t kModeCreateNew = 0x4;          // fails when the file exists
    static constexpr uint32_t kModeCreateAlways = 0x8;       // creates or empties
    static constexpr uint32_t kModeOpenExisting = 0x10;      // fails when the file is missing
    static constexpr uint32_t kModeOpenAlways = 0x20;        // opens or creates
    static constexpr uint32_t kModeTruncateExisting = 0x40;  // empties an existing file; only with write
    static constexpr uint32_t kModeArchive = 0x80;
    static constexpr uint32_t kModeHidden = 0x100;
    static constexpr uint32_t kModeNormal = 0x200;    // the other attribute bits are then ignored
    static constexpr uint32_t kModeReadOnly = 0x400;  // a file created by this open gets no write permission
    static constexpr uint32_t kModeSystem = 0x800;
    static constexpr uint32_t kModeTemporary = 0x1000;
    static constexpr uint32_t kModeNoBuffering = 0x2000;
    static constexpr uint32_t kModeRandomAccess = 0x4000;
    static constexpr uint32_t kModeSequentialScan = 0x8000;
    static constexpr uint32_t kModeWriteThrough = 0x10000;  // every write reaches the disk (O_DSYNC)
    static constexpr uint32_t kModeDeleteOnClose = 0x20000;
    static constexpr uint32_t kModeShareRead = 0x40000;
    static constexpr uint32_t kModeShareWrite = 0x80000;
    static constexpr uint32_t kModeTempCopy = 0x100000;  // work on a temporary copy; only with write

    // The access argument of Map.
    static constexpr uint32_t kMapAsOpened = 0;   // read-write when opened with write access
    static constexpr uint32_t kMapReadOnly = 1;   // any non-zero value without kMapReadWrite
    static constexpr uint32_t kMapReadWrite = 2;  // fails on a file opened without write access

    // The Win32 open values SetOpenMode works out (kept so that callers and tests see the same numbers).
    static constexpr uint32_t kGenericRead = 0x80000000;
    static constexpr uint32_t kGenericWrite = 0x40000000;
    static constexpr uint32_t kShareRead = 0x1;
    static constexpr uint32_t kShareWrite = 0x2;
    static constexpr uint32_t kCreateNew = 1;
    static constexpr uint32_t kCreateAlways = 2;
    static constexpr uint32_t kOpenExisting = 3;
    static constexpr uint32_t kOpenAlways = 4;
    static constexpr uint32_t kTruncateExisting = 5;
    static constexpr uint32_t kAttributeReadOnly = 0x1;
    static constexpr uint32_t kAttributeHidden = 0x2;
    static constexpr uint32_t kAttributeSystem = 0x4;
    static constexpr uint32_t kAttributeArchive = 0x20;
    static constexpr uint32_t kAttributeNormal = 0x80;
    static constexpr uint32_t kAttributeTemporary = 0x100;
    static constexpr uint32_t kFlagWriteThrough = 0x80000000;
    static constexpr uint32_t kFlagNoBuffering = 0x20000000;
    static constexpr uint32_t kFlagRandomAccess = 0x10000000;
    static constexpr uint32_t kFlagSequentialScan = 0x08000000;
    static constexpr uint32_t kFlagDeleteOnClose = 0x04000000;

    // The "invalid" results of GetSize and GetPosition.
    static constexpr uint32_t kInvalidSize = 0xFFFFFFFF;
    static constexpr uint32_t kInvalidPosition = 0xFFFFFFFF;

    // fs: the file system to use; null uses CZEB_FileSystem::Current() at each call. A given fs must
    // outlive the object.
    explicit CZEB_File_w32(CZEB_FileSystem* fs = nullptr);
    ~CZEB_File_w32() override;  // closes the file through this class's own Close
    CZEB_File_w32(const CZEB_File_w32&) = delete;
    CZEB_File_w32& operator=(const CZEB_File_w32&) = delete;

    // Opens path by the mode word; true when open. A file that was open is closed first. The file is
    // found by its exact name, else by a case-insensitive match (FindFileCaseInsensitive), and that path
    // becomes the name. Only regular files open. With kModeWrite | kModeTempCopy and kModeOpenExisting or
    // kModeOpenAlways on an existing file, the file must pass CZEB_CheckReadWrite (a file without write
    // permission bits is read-only, also for root), and a copy of it in the temporary folder is opened
    // instead (the preparation's failures push nothing); every other combination opens the real file. Failure
    // pushes error 3 and leaves the object closed, with the name and working path set to the path.
    bool Open(const char* path, uint32_t mode) override;
    // True when already closed. Else releases this object's view, closes the descriptor (error 4) and
    // deletes the temporary copy when there is one (error 4, false): a close without Commit discards the
    // changes made to the copy.
    bool Close() override;
    // Saves the temporary copy over the name, or over newPath when that is not empty, which then becomes
    // the name. True at once when there is no temporary copy. The save is all or nothing
    // (CZEB_SaveFileCopy): on failure the target keeps its old content, the name stays, and false is
    // returned without a record; an existing target that is not readable and writable
    // (CZEB_CheckReadWrite) is refused. A
    // writable view is flushed first (error 6 when that fails; the save is still made).
    bool Commit(const char* newPath = nullptr) override;
    uint32_t GetSize() const override;      // low 32 bits of the size; kInvalidSize, no record, when closed
    bool SeekToBegin() override;            // false, no record, when closed
    bool SeekToEnd() override;              // error 9 on failure
    bool Seek(uint32_t offset) override;    // an absolute offset (0 .. 4 GiB - 1); error 9 on failure
    uint32_t GetPosition() const override;  // low 32 bits; kInvalidPosition, no record, when closed
    // Reads up to count bytes at the position and moves it on; fewer at the end of the file, 0 there
    // without a record. Error 7 and 0 on failure.
    uint32_t Read(uint32_t count, void* buffer) override;
    // Writes count bytes at the position and moves it on; error 8 and 0 on failure.
    uint32_t Write(uint32_t count, const void* buffer) override;
    // Maps the whole file as it is now and returns its first byte; an empty file gives an empty view
    // (non-null, no bytes). The view this object held before is released first (holders of it through
    // GetMapping keep it). Error 5 and null when the system refuses the mapping; null without a record
    // for kMapReadWrite on a file opened without write access. The pointer stays valid while this object
    // holds the view (until Unmap, the next Map or Close), or longer through GetMapping.
    void* Map(uint32_t access) override;
    // Releases this object's view; a writable view is flushed first (error 6 when that fails).
    void Unmap() override;
    CZEB_String GetFileName() const override;  // the name

    // The current view, shared: it stays mapped while the caller holds it. Null when none.
    std::shared_ptr<const CZEB_Mapping> GetMapping() const { return m_view; }
    uint32_t GetMapSize() const;  // the current view's size; 0 when none

    // Sets the four open values from a mode word, as Open does.
    void SetOpenMode(uint32_t mode);
    uint32_t GetAccess() const { return m_access; }
    uint32_t GetShare() const { return m_share; }
    uint32_t GetDisposition() const { return m_disposition; }
    uint32_t GetAttributes() const { return m_attributes; }

    // Creates a new empty file in the temporary folder with the prefix "ZEB" and writes its full name
    // into buffer (capacity bytes); false when the file cannot be made or the name does not fit.
    static bool MakeTempFileName(char* buffer, size_t capacity = ZEB_MAX_PATH);

    bool IsOpen() const { return m_fd >= 0; }
    uint32_t GetMode() const { return m_mode; }  // of the last successful Open, share-read added in copy mode
    const CZEB_String& GetWorkingPath() const { return m_working; }  // the file actually open
    bool HasTempCopy() const;
    uint32_t GetLastError() const { return m_lastError; }

  protected:
    CZEB_FileSystem& FS() const { return m_fs != nullptr ? *m_fs : CZEB_FileSystem::Current(); }

  private:
    // Records a failure: keeps its Win32 number (from an errno value) and, with an id, pushes a record.
    void Fail(int error, CZEB_ErrorId id = CZEB_ErrorId::None, const char* data = nullptr,
              uint32_t line = __builtin_LINE()) const;

    CZEB_FileSystem* const m_fs;
    int m_fd = -1;  // -1 while closed
    uint32_t m_access = 0;
    uint32_t m_share = 0;
    uint32_t m_disposition = 0;
    uint32_t m_attributes = 0;
    uint32_t m_mode = 0;
    CZEB_String m_name;     // the path given to Open (as found), or the path of the last Commit
    CZEB_String m_working;  // the temporary copy, or the same path as m_name
    std::shared_ptr<const CZEB_Mapping> m_view;
    uint64_t m_position = 0;
    mutable uint32_t m_lastError = 0;
};
