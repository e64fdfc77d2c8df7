// CZEB_MappedFile over POSIX: a logical length, a shared mapping extended on disk before it is made
// (Linux faults on mapped bytes past the end of the file, where Windows grows the file), and the
// temporary working copy.
#include "TolvanCore/CZEB_MappedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_TempFiles.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

// Keeps a file's logical length in m_length, apart from its size on disk, so that a mapped file
// can grow without a new mapping for every write. MapAtLeast extends a writable file by the growth
// reserve, and ReleaseView drops the view and cuts the file back to m_length; until then the disk
// size may be larger. Write, Seek and SetLength remap when they pass the mapped size, so a pointer
// from GetView can go stale after any of them. The inner helpers return errno values, which Open,
// Map, Unmap and Commit reduce to false, while Write, Seek, SetLength and Close throw.
constexpr uint64_t kMaxLength = 0xFFFFFFFFu;
// Already a Win32 code, so it goes straight into the exception; Throw would convert it as if it
// were an errno value.
constexpr uint32_t kErrorNegativeSeek = 131;

[[noreturn]] void Throw(int error) {
    throw CZEB_FileException(CZEB_Win32ErrorFromErrno(error));
}

}  // namespace

CZEB_MappedFile::CZEB_MappedFile(CZEB_FileSystem* fs) : m_fs(fs) {}

CZEB_MappedFile::~CZEB_MappedFile() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the descriptor is released either way.
    }
}

bool CZEB_MappedFile::Writable() const {
    return (m_access & CZEB_File_w32::kGenericWrite) != 0;
}

bool CZEB_MappedFile::HasTempCopy() const {
    // A working copy has an empty m_working, while a file opened directly has the same text in
    // both names.
    return (m_flags & kTempCopy) != 0 && m_working != m_name;
}

bool CZEB_MappedFile::Open(const char* path, uint32_t flags, uint32_t growth) {
    if (IsOpen()) {
        try {
            Close();
        } catch (const CZEB_Exception&) {
            // The old file is closed all the same.
        }
    }
    if (path == nullptr || path[0] == '\0') return false;
    std::string full = CZEB_FullPath(path);
    if (full.empty()) return false;
    if (std::string found = FindFileCaseInsensitive(full, FS()); !found.empty()) full = found;
    m_name = full.c_str();
    // Equal names mean no working copy, so an Open that fails further down does not leave
    // HasTempCopy true.
    m_working = m_name;
    if ((flags & kTempCopy) != 0 && (flags & kWrite) == 0) return false;
    if ((flags & (kRead | kWrite)) == 0) return false;

    // The working copy has no name: it goes with its descriptor, also when the process is killed.
    std::string working = full;
    int fd = -1;
    if ((flags & kTempCopy) != 0) {
        flags |= kShareRead;
        CZEB_FileInfo info;
        const bool exists = FS().PathInfo(full, true, info) == 0;
        // The copy is readable and writable by its owner, whatever the real file's bits; a real file
        // that is there must be readable. Creating it always empties the copy.
        if (exists && FS().Access(full, R_OK) != 0) return false;
        // An existing file is copied unless kCreate stands without kOpenAlways; kCreate with
        // kOpenAlways keeps its contents. A missing file starts as an empty copy, even without
        // kCreate.
        const bool empty = !exists || ((flags & kCreate) != 0 && (flags & kOpenAlways) == 0);
        if (CZEB_MakeWorkingCopy(FS(), empty ? std::string() : full, fd) != 0) return false;
        working.clear();
    }

    m_access = ((flags & kRead) != 0 ? CZEB_File_w32::kGenericRead : 0) |
               ((flags & kWrite) != 0 ? CZEB_File_w32::kGenericWrite : 0);
    m_share = (flags & kExclusive) != 0 ? 0
                                        : ((flags & kShareRead) != 0 ? CZEB_File_w32::kShareRead : 0) |
                                              ((flags & kShareWrite) != 0 ? CZEB_File_w32::kShareWrite : 0);
    if ((flags & kCreate) == 0)
        m_disposition = CZEB_File_w32::kOpenExisting;
    else
        m_disposition =
            (flags & kOpenAlways) != 0 ? CZEB_File_w32::kOpenAlways : CZEB_File_w32::kCreateAlways;

    int openFlags = O_NOCTTY | O_NONBLOCK;
    if ((flags & kNoInherit) != 0) openFlags |= O_CLOEXEC;
    // The access modes are values, not bits to combine: on Linux O_RDONLY is 0, so joining it with
    // O_WRONLY would give a write-only descriptor.
    if ((flags & kRead) != 0 && (flags & kWrite) != 0)
        openFlags |= O_RDWR;
    else
        openFlags |= (flags & kWrite) != 0 ? O_WRONLY : O_RDONLY;
    if (m_disposition == CZEB_File_w32::kOpenAlways) openFlags |= O_CREAT;
    if (m_disposition == CZEB_File_w32::kCreateAlways) openFlags |= O_CREAT | O_TRUNC;

    CZEB_FileInfo info;
    int error = 0;
    if (fd < 0) {
        error = FS().Open(working, openFlags, 0666, fd);
        if (error == 0) {
            error = FS().Info(fd, info);
            if (error == 0 && !info.IsRegular()) error = EACCES;
            if (error != 0) FS().Close(fd);
        }
    } else {
        error = FS().Info(fd, info);
        if (error != 0) FS().Close(fd);
    }
    // Lengths and positions are 32-bit, so a larger file is refused. The test for error == 0 also
    // prevents a second close, since the branches above have already closed fd on their own
    // errors.
    if (error == 0 && info.size > kMaxLength) {
        FS().Close(fd);
        error = EFBIG;
    }
    if (error != 0) return false;
    // From here on the object counts as open; the failures above return before it, with the
    // descriptor closed.
    m_fd = fd;
    m_working = working.c_str();
    m_flags = flags;
    m_length = static_cast<uint32_t>(info.size);
    m_position = 0;
    m_growth = growth;
    m_mappedSize = 0;
    return true;
}

// Maps the file with room for at least minimum bytes and returns 0 or an errno value. It expects
// that no view is in use: callers release the old one first, and m_view and m_mappedSize change
// only on success.
int CZEB_MappedFile::MapAtLeast(uint64_t minimum) {
    if (!IsOpen()) return EBADF;
    if ((m_access & CZEB_File_w32::kGenericRead) == 0) return EACCES;  // a mapping needs read access
    CZEB_FileInfo info;
    if (const int error = FS().Info(m_fd, info)) return error;
    // The sum is 64-bit so that it cannot wrap before the cap. With m_length 1000, growth 4096 and
    // minimum 0 the size is 5096: a writable 1000-byte file is extended to that, a read-only one
    // maps only its 1000 bytes.
    uint64_t size = std::min(std::max(uint64_t{m_length} + m_growth, minimum), kMaxLength);
    if (Writable()) {
        if (size > info.size) {
            if (const int error = FS().Truncate(m_fd, size)) return error;
        }
    } else {
        // A read-only file cannot grow: it maps at its own size.
        if (minimum > info.size) return EACCES;
        size = std::min(size, info.size);
    }
    int error = 0;
    std::shared_ptr<const CZEB_Mapping> view = CZEB_Mapping::Create(FS(), m_fd, size, Writable(), error);
    if (view == nullptr) return error;
    m_view = std::move(view);
    m_mappedSize = static_cast<uint32_t>(size);
    return 0;
}

// The view goes before the cut, because touching mapped pages past the new end would fault. The
// truncate also runs without a view: it removes the reserve left by a failed mapping, and it
// extends the file if Seek moved m_length past its end.
int CZEB_MappedFile::ReleaseView() {
    m_view.reset();
    m_mappedSize = 0;
    if (!IsOpen() || !Writable()) return 0;
    return FS().Truncate(m_fd, m_length);
}

// The old view is gone before the new one is made, so an exception from here leaves the file open
// but unmapped.
void CZEB_MappedFile::Remap(uint64_t minimum) {
    if (const int error = ReleaseView()) Throw(error);
    if (const int error = MapAtLeast(minimum)) Throw(error);
}

bool CZEB_MappedFile::Map(uint32_t minimum) {
    if (m_view != nullptr) {
        // A view that is large enough stays in place, and pointers into it remain good.
        if (minimum <= m_mappedSize) return true;
        if (ReleaseView() != 0) return false;
    }
    return MapAtLeast(minimum) == 0;
}

bool CZEB_MappedFile::Unmap() {
    return ReleaseView() == 0;
}

uint8_t* CZEB_MappedFile::GetView(uint32_t offset, uint32_t size) {
    if (!IsOpen()) return nullptr;
    // The 64-bit sum keeps a large offset from wrapping: 4294967290 plus 10 gives 4294967300,
    // which fails the next test, where 32 bits would give 4 and could pass.
    const uint64_t end = uint64_t{offset} + size;
    if (end > m_length) return nullptr;
    // Maps on first use, so callers need no Map before GetView.
    if (m_view == nullptr && MapAtLeast(0) != 0) return nullptr;
    if (end > m_mappedSize) return nullptr;  // a read-only file whose length passed its size
    return m_view->Data() + offset;
}

void CZEB_MappedFile::SetLength(uint32_t length) {
    if (!IsOpen()) Throw(EBADF);
    if (m_view != nullptr && length <= m_mappedSize) {
        m_length = length;  // the file is cut at the next unmap
        return;
    }
    if (!Writable()) Throw(EACCES);
    if (m_view != nullptr) {
        // The new length has to be set before Remap, which cuts or extends the file to m_length
        // and sizes the new view from it.
        m_length = length;
        Remap(0);
        return;
    }
    // Without a view the file changes at once, and m_length follows only on success, so a failed
    // truncate leaves the two as they were.
    if (const int error = FS().Truncate(m_fd, length)) Throw(error);
    m_length = length;
}

uint32_t CZEB_MappedFile::Seek(uint32_t offset, int origin) {
    if (!IsOpen()) Throw(EBADF);
    int64_t target = 0;
    switch (origin) {
        case kFromBegin:
            target = offset;
            break;
        case kFromEnd:
            // The offset is read as signed here: with m_length 100, 0xFFFFFFF6 means -10 and the
            // target is 90. From the beginning it is unsigned and reaches the full 32-bit range.
            target = int64_t{m_length} + static_cast<int32_t>(offset);
            break;
        case kFromCurrent:
            target = int64_t{m_position} + static_cast<int32_t>(offset);
            break;
        default:
            Throw(EINVAL);
    }
    if (target < 0) throw CZEB_FileException(kErrorNegativeSeek);
    if (static_cast<uint64_t>(target) > kMaxLength) Throw(EFBIG);
    m_position = static_cast<uint32_t>(target);
    // Seeking past the end raises the logical length by itself. In a writable 100-byte file, Seek
    // to 500 followed by Close leaves 500 bytes on disk.
    if (m_position > m_length) m_length = m_position;
    if (m_view != nullptr && m_length > m_mappedSize) Remap(0);
    return m_position;
}

uint32_t CZEB_MappedFile::Write(uint32_t count, const void* data) {
    if (!IsOpen()) Throw(EBADF);
    if (!Writable()) Throw(EACCES);
    if (count == 0) return 0;
    if (data == nullptr) Throw(EINVAL);
    const uint64_t end = uint64_t{m_position} + count;
    if (end > kMaxLength) Throw(EFBIG);
    if (m_view != nullptr) {
        // With m_length and m_position at 140, growth 10 and 150 bytes mapped, writing 30 bytes
        // ends at 170. Remap cuts the file to 140 and maps the larger of 150 and 170; without end
        // as the minimum, the copy below would run past the view.
        if (end > m_mappedSize) Remap(end);
        std::memcpy(m_view->Data() + m_position, data, count);
    } else {
        const char* const bytes = static_cast<const char*>(data);
        uint32_t written = 0;
        while (written < count) {
            size_t done = 0;
            int error =
                FS().WriteAt(m_fd, bytes + written, count - written, uint64_t{m_position} + written, done);
            if (error == 0 && done == 0) error = ENOSPC;
            // Bytes from earlier passes may already be in the file, but m_position and m_length
            // have not moved, so a repeated Write starts at the same place.
            if (error != 0) Throw(error);
            written += static_cast<uint32_t>(done);
        }
    }
    m_position = static_cast<uint32_t>(end);
    if (m_position > m_length) m_length = m_position;
    return count;
}

bool CZEB_MappedFile::Commit(const char* newPath) {
    if (!HasTempCopy()) return true;
    if (!IsOpen()) return false;
    std::string target =
        newPath != nullptr && newPath[0] != '\0' ? CZEB_FullPath(newPath) : m_name.GetString();
    if (target.empty()) return false;
    if (std::string found = FindFileCaseInsensitive(target, FS()); !found.empty()) target = found;
    const bool wasMapped = m_view != nullptr;
    // Unmapping cuts the copy to its logical length, so that the saved file has exactly that size.
    if (ReleaseView() != 0) return false;
    if (CZEB_SaveFileCopy(FS(), m_fd, target) != 0) return false;
    // The copy stays open and m_working stays empty, so later changes can be committed again, by
    // default to this new name.
    m_name = target.c_str();
    if (wasMapped) MapAtLeast(0);  // a failure leaves the file unmapped; GetView maps it again
    return true;
}

void CZEB_MappedFile::Close() {
    if (!IsOpen()) return;
    // This needs the open descriptor to cut off the growth reserve. Its result is dropped: only an
    // error from closing is thrown, after the members are reset.
    ReleaseView();
    const int error = FS().Close(m_fd);
    m_fd = -1;
    if (HasTempCopy()) m_working = m_name;  // closing the copy's descriptor removed it
    if (error != 0) Throw(error);
}

bool CZEB_MappedFile::MakeTempFileName(char* buffer, size_t capacity) {
    return CZEB_MakeTempFileName(buffer, capacity);
}
