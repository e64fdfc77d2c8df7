// CZEB_File_w32 over POSIX: the mode word turned into open(2) flags, positioned reads and writes, the
// shared whole-file view and the temporary working copy.
#include "TolvanCore/CZEB_File_w32.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_TempFiles.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

// Opens a file from a word of mode bits, then reads, writes and maps it through one descriptor.
// Open resolves the path, may put an unnamed working copy in place of the real file, and has
// SetOpenMode split the bits into the fields that OpenFlags turns into open(2) flags. The file
// position lives in m_position and goes to the file system as an absolute offset with each
// transfer, so seeking makes no system call to move a descriptor offset. Changes to a working copy
// reach a named file only through Commit, which has to run before Close.
constexpr const char* kModule = "File_w32";

// open(2) flags for the four open values. Share modes have no counterpart: Linux never locks a file
// against other openers. The buffering, access-pattern and attribute hints other than read-only change
// nothing here. O_NONBLOCK keeps a FIFO or device from blocking the open (Open refuses them right after);
// on a regular file it has no effect.
int OpenFlags(uint32_t access, uint32_t disposition, uint32_t attributes) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Write access opens O_RDWR rather than O_WRONLY, because a shared mapping needs a descriptor
    // that can also be read.
    flags |= (access & CZEB_File_w32::kGenericWrite) != 0 ? O_RDWR : O_RDONLY;
    switch (disposition) {
        case CZEB_File_w32::kCreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case CZEB_File_w32::kCreateAlways:
            flags |= O_CREAT | O_TRUNC;
            break;
        case CZEB_File_w32::kOpenAlways:
            flags |= O_CREAT;
            break;
        case CZEB_File_w32::kTruncateExisting:
            flags |= O_TRUNC;
            break;
        // kOpenExisting lands here and adds no flag: without O_CREAT a missing file fails with
        // ENOENT.
        default:
            break;
    }
    // With O_DSYNC a write returns only once its data has been handed to the storage, which is
    // what write-through asks for.
    if ((attributes & CZEB_File_w32::kFlagWriteThrough) != 0) flags |= O_DSYNC;
    return flags;
}

}  // namespace

CZEB_File_w32::CZEB_File_w32(CZEB_FileSystem* fs) : m_fs(fs) {}

CZEB_File_w32::~CZEB_File_w32() {
    // The qualified call runs this class's own Close without virtual dispatch, as Open does before
    // it reuses the object.
    CZEB_File_w32::Close();
}

// Turns an errno value into a Win32 code for m_lastError and, unless id is None, pushes a record
// on the shared error stack. It does not throw, so callers can finish their cleanup and return
// their failure value after it.
void CZEB_File_w32::Fail(int error, CZEB_ErrorId id, const char* data, uint32_t line) const {
    m_lastError = CZEB_Win32ErrorFromErrno(error);
    if (id == CZEB_ErrorId::None) return;
    try {
        theErrorStack.Push(id, data, 0, 0, 0, line, kModule);
    } catch (...) {
        // A record that cannot be allocated is lost; the result still reports the failure.
    }
}

void CZEB_File_w32::SetOpenMode(uint32_t mode) {
    m_access = kGenericRead | ((mode & kModeWrite) != 0 ? kGenericWrite : 0);
    m_share =
        ((mode & kModeShareRead) != 0 ? kShareRead : 0) | ((mode & kModeShareWrite) != 0 ? kShareWrite : 0);

    // The first matching bit wins, so kModeCreateNew together with kModeOpenAlways gives
    // kCreateNew. Truncation counts only with write access; without it the mode falls through to
    // kOpenExisting and the contents stay.
    if ((mode & kModeCreateNew) != 0)
        m_disposition = kCreateNew;
    else if ((mode & kModeCreateAlways) != 0)
        m_disposition = kCreateAlways;
    else if ((mode & kModeOpenExisting) != 0)
        m_disposition = kOpenExisting;
    else if ((mode & kModeOpenAlways) != 0)
        m_disposition = kOpenAlways;
    else if ((mode & kModeTruncateExisting) != 0 && (mode & kModeWrite) != 0)
        m_disposition = kTruncateExisting;
    else
        m_disposition = kOpenExisting;

    // kModeNormal overrides the other attribute bits: combined with kModeReadOnly it drops the
    // read-only attribute, and a new file is created with 0666 instead of 0444. The flags further
    // down are added in both cases.
    if ((mode & kModeNormal) != 0) {
        m_attributes = kAttributeNormal;
    } else {
        m_attributes = 0;
        if ((mode & kModeArchive) != 0) m_attributes |= kAttributeArchive;
        if ((mode & kModeHidden) != 0) m_attributes |= kAttributeHidden;
        if ((mode & kModeReadOnly) != 0) m_attributes |= kAttributeReadOnly;
        if ((mode & kModeSystem) != 0) m_attributes |= kAttributeSystem;
        if ((mode & kModeTemporary) != 0) m_attributes |= kAttributeTemporary;
    }
    if ((mode & kModeNoBuffering) != 0) m_attributes |= kFlagNoBuffering;
    if ((mode & kModeRandomAccess) != 0) m_attributes |= kFlagRandomAccess;
    if ((mode & kModeSequentialScan) != 0) m_attributes |= kFlagSequentialScan;
    if ((mode & kModeWriteThrough) != 0) m_attributes |= kFlagWriteThrough;
    if ((mode & kModeDeleteOnClose) != 0) m_attributes |= kFlagDeleteOnClose;
}

bool CZEB_File_w32::Open(const char* path, uint32_t mode) {
    if (IsOpen()) CZEB_File_w32::Close();
    m_lastError = 0;
    const std::string given = path != nullptr ? path : "";
    std::string real = FindFileCaseInsensitive(given, FS());
    // An empty result means no match, so the path is used as given; this is what lets the create
    // modes make a new file.
    if (real.empty()) real = given;
    m_name = real.c_str();
    m_working = m_name;
    if (given.empty()) {
        Fail(ENOENT, CZEB_ErrorId::FileOpen, "");
        return false;
    }

    // The working copy has no name: it goes with its descriptor, also when the process is killed.
    std::string working = real;
    int fd = -1;
    if ((mode & kModeWrite) != 0 && (mode & kModeTempCopy) != 0) {
        mode |= kModeShareRead;
        CZEB_FileInfo info;
        // Only an existing file opened with one of these two bits is copied. With kModeWrite,
        // kModeTempCopy and kModeCreateAlways alone, fd stays -1 and the real file is opened
        // directly; m_working then equals m_name, and Commit has nothing to save.
        if ((mode & (kModeOpenExisting | kModeOpenAlways)) != 0 && FS().PathInfo(real, true, info) == 0) {
            // Both helpers return codes that go into m_lastError as they are. Passing them to Fail
            // would convert them a second time, as if they were errno values.
            if (const uint32_t error = CZEB_CheckReadWrite(FS(), real)) {
                m_lastError = error;
                return false;
            }
            if (const uint32_t error = CZEB_MakeWorkingCopy(FS(), real, fd)) {
                m_lastError = error;
                return false;
            }
            // The empty name marks the working copy: it differs from m_name, which HasTempCopy
            // tests, and it keeps a delete-on-close mode from removing the real file.
            working.clear();
        }
    }

    SetOpenMode(mode);
    if (fd < 0) {
        // The permissions matter only when this call creates the file. A file created with 0444
        // can still be written through this descriptor, since the bits are checked at later opens.
        const uint32_t permissions = (m_attributes & kAttributeReadOnly) != 0 ? 0444 : 0666;
        int error = FS().Open(working, OpenFlags(m_access, m_disposition, m_attributes), permissions, fd);
        if (error == 0) {
            CZEB_FileInfo info;
            error = FS().Info(fd, info);
            // The check looks at the opened descriptor, not at the path, so it judges the very
            // object that later calls will use.
            if (error == 0 && !info.IsRegular()) error = info.IsDirectory() ? EISDIR : EACCES;
            // The descriptor is not in m_fd yet, so Close could not release it.
            if (error != 0) FS().Close(fd);
        }
        if (error != 0) {
            Fail(error, CZEB_ErrorId::FileOpen, given.c_str());
            return false;
        }
    }
    // m_fd is set only after every check has passed, so a failed Open leaves the object closed,
    // though m_name already holds the new path.
    m_fd = fd;
    m_working = working.c_str();
    m_mode = mode;
    m_position = 0;
    return true;
}

bool CZEB_File_w32::HasTempCopy() const {
    return (m_mode & kModeTempCopy) != 0 && m_working != m_name;
}

bool CZEB_File_w32::Close() {
    if (!IsOpen()) return true;
    bool closed = true;
    // The view goes first, while its changes can still be synced. A failed sync shows only in
    // m_lastError; the return value covers the close alone.
    Unmap();
    const int error = FS().Close(m_fd);
    m_fd = -1;  // the descriptor is released even when close reports an error
    if (error != 0) {
        Fail(error, CZEB_ErrorId::FileClose, m_name);
        closed = false;
    }
    if ((m_attributes & kFlagDeleteOnClose) != 0 && !m_working.IsEmpty()) FS().Remove(m_working.GetString());
    // A working copy has no name: closing its descriptor removed it.
    if (HasTempCopy()) m_working = m_name;
    return closed;
}

bool CZEB_File_w32::Commit(const char* newPath) {
    // After Close a copy no longer counts as one, so a late Commit returns true without saving.
    if (!HasTempCopy()) return true;
    if (!IsOpen()) {
        Fail(EBADF);
        return false;
    }
    std::string target = newPath != nullptr && newPath[0] != '\0' ? newPath : m_name.GetString();
    if (std::string found = FindFileCaseInsensitive(target, FS()); !found.empty()) target = found;
    if (m_view != nullptr) {
        // A failed sync is recorded but does not stop the save, so Commit can return true with
        // m_lastError set.
        if (const int error = m_view->Sync(FS())) Fail(error, CZEB_ErrorId::FileFlush, target.c_str());
    }
    if (const uint32_t error = CZEB_SaveFileCopy(FS(), m_fd, target)) {
        m_lastError = error;
        return false;
    }
    // Later errors and a Commit without a path now refer to the new target. m_working stays empty,
    // so the copy remains in use and can be committed again.
    m_name = target.c_str();
    return true;
}

uint32_t CZEB_File_w32::GetSize() const {
    if (!IsOpen()) return kInvalidSize;
    CZEB_FileInfo info;
    if (const int error = FS().Info(m_fd, info)) {
        Fail(error);
        return kInvalidSize;
    }
    return static_cast<uint32_t>(info.size);
}

bool CZEB_File_w32::SeekToBegin() {
    if (!IsOpen()) return false;
    m_position = 0;
    return true;
}

bool CZEB_File_w32::SeekToEnd() {
    CZEB_FileInfo info;
    const int error = IsOpen() ? FS().Info(m_fd, info) : EBADF;
    if (error != 0) {
        Fail(error, CZEB_ErrorId::FileSeek, m_name);
        return false;
    }
    m_position = info.size;
    return true;
}

// The offset is not checked against the size. In a 100-byte file, Seek(200) succeeds and a Read
// then returns 0, while writing 10 bytes makes the file 210 bytes long with zeros from 100 to 199.
bool CZEB_File_w32::Seek(uint32_t offset) {
    if (!IsOpen()) {
        Fail(EBADF, CZEB_ErrorId::FileSeek, m_name);
        return false;
    }
    m_position = offset;
    return true;
}

uint32_t CZEB_File_w32::GetPosition() const {
    if (!IsOpen()) return kInvalidPosition;
    return static_cast<uint32_t>(m_position);
}

// Repeats short reads until count is reached or the file ends: with 60 bytes left and count 100,
// the first pass gets 60, the second 0, and the result is 60. After an error the result is 0 even
// if earlier passes filled part of the buffer, and m_position has moved past those bytes.
uint32_t CZEB_File_w32::Read(uint32_t count, void* buffer) {
    if (!IsOpen() || (buffer == nullptr && count > 0)) {
        Fail(IsOpen() ? EINVAL : EBADF, CZEB_ErrorId::FileRead, m_name);
        return 0;
    }
    char* const bytes = static_cast<char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        size_t done = 0;
        if (const int error = FS().ReadAt(m_fd, bytes + total, count - total, m_position + total, done)) {
            m_position += total;
            Fail(error, CZEB_ErrorId::FileRead, m_name);
            return 0;
        }
        if (done == 0) break;  // the end of the file
        total += static_cast<uint32_t>(done);
    }
    m_position += total;
    return total;
}

uint32_t CZEB_File_w32::Write(uint32_t count, const void* buffer) {
    if (!IsOpen() || (buffer == nullptr && count > 0)) {
        Fail(IsOpen() ? EINVAL : EBADF, CZEB_ErrorId::FileWrite, m_name);
        return 0;
    }
    const char* const bytes = static_cast<const char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        size_t done = 0;
        int error = FS().WriteAt(m_fd, bytes + total, count - total, m_position + total, done);
        // A write that makes no progress and reports no error would repeat this loop forever, so
        // it counts as a full disk.
        if (error == 0 && done == 0) error = ENOSPC;
        if (error != 0) {
            m_position += total;
            Fail(error, CZEB_ErrorId::FileWrite, m_name);
            return 0;
        }
        total += static_cast<uint32_t>(done);
    }
    m_position += total;
    return total;
}

void* CZEB_File_w32::Map(uint32_t access) {
    m_view.reset();  // only this object's reference: holders of the old view keep it
    if (!IsOpen()) {
        Fail(EBADF, CZEB_ErrorId::FileMap, m_name);
        return nullptr;
    }
    const bool fileWritable = (m_access & kGenericWrite) != 0;
    const bool viewWritable = access == kMapAsOpened ? fileWritable : (access & kMapReadWrite) != 0;
    if (viewWritable && !fileWritable) {
        Fail(EACCES);
        return nullptr;
    }
    // Writes through the descriptor and the view share the page cache, so nothing needs flushing first.
    CZEB_FileInfo info;
    int error = FS().Info(m_fd, info);
    if (error == 0) {
        // The view covers the size the file has now; bytes appended later need another Map. An
        // empty file gives a view without bytes and a non-null pointer, so null still means
        // failure.
        m_view = CZEB_Mapping::Create(FS(), m_fd, info.size, viewWritable, error);
    }
    if (m_view == nullptr) {
        Fail(error, CZEB_ErrorId::FileMap, m_name);
        return nullptr;
    }
    return m_view->Data();
}

void CZEB_File_w32::Unmap() {
    if (m_view == nullptr) return;
    // The sync needs the view, so it comes before the reset. With no return value, a failure shows
    // only through Fail.
    if (const int error = m_view->Sync(FS())) Fail(error, CZEB_ErrorId::FileFlush, m_name);
    m_view.reset();
}

uint32_t CZEB_File_w32::GetMapSize() const {
    return m_view != nullptr ? static_cast<uint32_t>(m_view->Size()) : 0;
}

CZEB_String CZEB_File_w32::GetFileName() const {
    return m_name;
}

bool CZEB_File_w32::MakeTempFileName(char* buffer, size_t capacity) {
    return CZEB_MakeTempFileName(buffer, capacity);
}
