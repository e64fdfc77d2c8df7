// The all-or-nothing file copy: a new file beside the target, fsync, rename, fsync of the folder.
#include "TolvanCore/CZEB_FileCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

#include "CZEB_FileBytes.h"
#include "TolvanCore/CZEB_TempFiles.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

constexpr size_t kCopyChunk = 1u << 20;

// Writes all of bytes into destination from offset 0; 0 or an errno value.
int WriteAll(CZEB_FileSystem& fs, std::span<const uint8_t> bytes, int destination) {
    size_t put = 0;
    while (put < bytes.size()) {
        size_t done = 0;
        if (const int error = fs.WriteAt(destination, bytes.data() + put, bytes.size() - put, put, done))
            return error;
        if (done == 0) return ENOSPC;
        put += done;
    }
    return 0;
}

// Carries the replaced file's permission bits, owner and group over to the new file, as far as the
// system allows.
void TakeAttributes(CZEB_FileSystem& fs, int fd, const CZEB_FileInfo& target) {
    fs.SetPermissions(fd, target.Permissions());
    CZEB_FileInfo made;
    if (fs.Info(fd, made) == 0 && (made.uid != target.uid || made.gid != target.gid))
        fs.SetOwner(fd, target.uid, target.gid);
}

int CheckReadWrite(CZEB_FileSystem& fs, const std::string& path) {
    if (const int error = fs.Access(path, R_OK | W_OK)) return error;
    CZEB_FileInfo info;
    if (const int error = fs.PathInfo(path, true, info)) return error;
    return (info.mode & 0222) != 0 ? 0 : EACCES;
}

// The save routine: fill(fd) writes the new content into the new file beside target.
template <typename Fill>
int Save(CZEB_FileSystem& fs, std::string target, CZEB_CopyDurability durability, const Fill& fill) {
    if (target.empty()) return ENOENT;
    CZEB_FileInfo info;
    if (fs.PathInfo(target, false, info) == 0 && info.IsSymlink()) {
        std::string resolved;
        if (const int error = fs.RealPath(target, resolved)) return error;
        target = resolved;
    }
    bool exists = false;
    if (const int statError = fs.PathInfo(target, true, info); statError != 0) {
        if (statError != ENOENT) return statError;
    } else {
        exists = true;
        if (!info.IsRegular()) return EACCES;
        // Replacing by rename needs only the folder's permission; the file's own must be checked here.
        if (const int accessError = CheckReadWrite(fs, target)) return accessError;
    }

    const std::string folder = CZEB_FolderOf(target);
    CZEB_SweepAbandonedSaves(fs, folder);  // what killed saves left here
    // The new file has no name while it is written, so that a save killed meanwhile leaves nothing.
    std::string temporary = (folder == "/" ? std::string() : folder) + "/.ZEBXXXXXX";
    int fd = -1;
    bool named = false;
    if (const int error = CZEB_CreateSaveFile(fs, temporary, exists ? 0600 : 0666, fd, named)) return error;

    int error = fill(fd);
    if (error == 0 && exists) TakeAttributes(fs, fd, info);
    if (error == 0 && durability == CZEB_CopyDurability::Durable) error = fs.Sync(fd);
    if (error == 0 && !named) {
        error = CZEB_NameSaveFile(fs, fd, temporary);
        named = error == 0;
    }
    // A late write error may surface only at the close, so the file is closed before the rename; a
    // second descriptor keeps its lock until the rename is done, so that no sweep takes it meanwhile.
    int keeper = -1;
    if (error == 0) error = fs.Duplicate(fd, keeper);
    const int closeError = fs.Close(fd);
    if (error == 0) error = closeError;
    if (error == 0) error = fs.Rename(temporary, target);
    if (keeper >= 0) fs.Close(keeper);
    if (error != 0) {
        if (named) fs.Remove(temporary);
        return error;
    }
    if (durability == CZEB_CopyDurability::Durable) return fs.SyncDirectory(folder);
    return 0;
}

}  // namespace

std::string CZEB_FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Copies every byte of source into destination; 0 or an errno value.
int CZEB_CopyBytes(CZEB_FileSystem& fs, int source, int destination) {
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyChunk]);
    if (!buffer) return ENOMEM;
    uint64_t offset = 0;
    for (;;) {
        size_t got = 0;
        if (const int error = fs.ReadAt(source, buffer.get(), kCopyChunk, offset, got)) return error;
        if (got == 0) return 0;
        size_t put = 0;
        while (put < got) {
            size_t done = 0;
            if (const int error = fs.WriteAt(destination, buffer.get() + put, got - put, offset + put, done))
                return error;
            if (done == 0) return ENOSPC;  // a write that moves nothing would loop forever
            put += done;
        }
        offset += got;
    }
}

uint32_t CZEB_CheckReadWrite(CZEB_FileSystem& fs, const std::string& path) {
    return CZEB_Win32ErrorFromErrno(CheckReadWrite(fs, path));
}

uint32_t CZEB_SaveFileCopy(CZEB_FileSystem& fs, int sourceFd, const std::string& target,
                           CZEB_CopyDurability durability) {
    return CZEB_Win32ErrorFromErrno(
        Save(fs, target, durability, [&](int fd) { return CZEB_CopyBytes(fs, sourceFd, fd); }));
}

uint32_t CZEB_SaveBytes(CZEB_FileSystem& fs, std::span<const uint8_t> bytes, const std::string& target,
                        CZEB_CopyDurability durability) {
    return CZEB_Win32ErrorFromErrno(
        Save(fs, target, durability, [&](int fd) { return WriteAll(fs, bytes, fd); }));
}

uint32_t CZEB_CopyFile(const std::string& source, const std::string& target, CZEB_CopyDurability durability,
                       CZEB_FileSystem& fs) {
    int fd = -1;
    if (const int error = fs.Open(source, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0, fd))
        return CZEB_Win32ErrorFromErrno(error);
    CZEB_FileInfo info;
    int error = fs.Info(fd, info);
    if (error == 0 && !info.IsRegular()) error = EACCES;
    if (error == 0)
        error = Save(fs, target, durability, [&](int into) { return CZEB_CopyBytes(fs, fd, into); });
    fs.Close(fd);
    return CZEB_Win32ErrorFromErrno(error);
}
