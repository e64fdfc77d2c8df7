// The temporary files of the file layer and the sweeps of those whose owner is gone (see
// CZEB_TempFiles.h).
#include "TolvanCore/CZEB_TempFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "CZEB_FileBytes.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

constexpr size_t kTagLength = 6;
constexpr std::string_view kSavePrefix = ".ZEB";
constexpr std::string_view kTempPrefix = "ZEB";

// The unique parts of names are letters and digits (see CZEB_FileSystem::CreateUnique).
bool IsTag(std::string_view text) {
    if (text.size() != kTagLength) return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder == "/" ? std::string() : folder;
    path += '/';
    path += name;
    return path;
}

// The file systems that cannot make an unnamed file say so with one of these.
bool CannotMakeUnnamed(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Makes a file under a unique name from pathTemplate and locks it. A sweep in another process may take a
// file between its making and its locking (it looks abandoned then): such a file is given up for another.
int CreateNamedLocked(CZEB_FileSystem& fs, std::string& pathTemplate, uint32_t mode, int& fd) {
    int error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string name = pathTemplate;
        if ((error = fs.CreateUnique(name, mode, fd)) != 0) return error;
        CZEB_FileInfo opened;
        CZEB_FileInfo named;
        error = fs.TryLock(fd);
        if (error == 0 && fs.Info(fd, opened) == 0 && fs.PathInfo(name, false, named) == 0 &&
            named.IsSameFile(opened)) {
            pathTemplate = name;
            return 0;
        }
        fs.Close(fd);
        fd = -1;
        if (error == 0) error = EAGAIN;
    }
    return error;
}

// Removes path when it is a regular file of this user that no process holds locked, through its own
// name only (a link under that name is never followed).
void RemoveIfAbandoned(CZEB_FileSystem& fs, const std::string& path) {
    int fd = -1;
    if (fs.Open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0, fd) != 0) return;
    CZEB_FileInfo opened;
    CZEB_FileInfo named;
    if (fs.Info(fd, opened) == 0 && opened.uid == ::geteuid() && fs.TryLock(fd) == 0 &&
        fs.PathInfo(path, false, named) == 0 && named.IsSameFile(opened))
        fs.Remove(path);
    fs.Close(fd);
}

}  // namespace

std::string CZEB_TempDirectory(CZEB_FileSystem& fs) {
    std::string path;
    return fs.TemporaryFolder(path) == 0 ? path : std::string();
}

uint32_t CZEB_MakeTempFile(CZEB_FileSystem& fs, std::string& path) {
    std::string folder;
    if (const int error = fs.TemporaryFolder(folder)) return CZEB_Win32ErrorFromErrno(error);
    std::string name = Join(folder, std::string(kTempPrefix) + "XXXXXX");
    int fd = -1;
    if (const int error = fs.CreateUnique(name, 0600, fd)) return CZEB_Win32ErrorFromErrno(error);
    fs.Close(fd);
    path = name;
    return 0;
}

bool CZEB_MakeTempFileName(char* buffer, size_t capacity) {
    if (buffer == nullptr) return false;
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    std::string path;
    if (CZEB_MakeTempFile(fs, path) != 0) return false;
    if (path.size() + 1 > capacity) {
        fs.Remove(path);
        return false;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

int CZEB_CreateSaveFile(CZEB_FileSystem& fs, std::string& pathTemplate, uint32_t mode, int& fd, bool& named) {
    fd = -1;
    named = false;
    int error = fs.CreateUnnamed(pathTemplate, mode, fd);
    if (error == 0) {
        // Nobody else can reach an unnamed file, so its lock is always had.
        if ((error = fs.TryLock(fd)) != 0) {
            fs.Close(fd);
            fd = -1;
        }
        return error;
    }
    if (!CannotMakeUnnamed(error)) return error;
    if ((error = CreateNamedLocked(fs, pathTemplate, mode, fd)) != 0) return error;
    named = true;
    return 0;
}

int CZEB_NameSaveFile(CZEB_FileSystem& fs, int& fd, std::string& pathTemplate) {
    std::string name = pathTemplate;
    const int error = fs.LinkUnique(fd, name);
    if (error == 0) {
        pathTemplate = name;
        return 0;
    }
    if (error == EEXIST || error == ENOSPC || error == EDQUOT || error == EROFS) return error;
    // The file system cannot link it (no privilege for the descriptor, no /proc): a named copy.
    CZEB_FileInfo info;
    if (fs.Info(fd, info) != 0) return error;
    name = pathTemplate;
    int copy = -1;
    if (const int copyError = CreateNamedLocked(fs, name, 0600, copy)) return copyError;
    int copyError = CZEB_CopyBytes(fs, fd, copy);
    if (copyError == 0) copyError = fs.SetPermissions(copy, info.Permissions());
    if (copyError == 0) {
        CZEB_FileInfo made;
        if (fs.Info(copy, made) == 0 && (made.uid != info.uid || made.gid != info.gid))
            fs.SetOwner(copy, info.uid, info.gid);
        copyError = fs.Sync(copy);
    }
    if (copyError != 0) {
        fs.Close(copy);
        fs.Remove(name);
        return copyError;
    }
    fs.Close(fd);
    fd = copy;
    pathTemplate = name;
    return 0;
}

void CZEB_SweepAbandonedSaves(CZEB_FileSystem& fs, const std::string& folder) {
    std::vector<std::string> names;
    if (fs.ListDirectory(folder, names) != 0) return;
    for (const std::string& name : names) {
        const std::string_view view(name);
        if (view.substr(0, kSavePrefix.size()) == kSavePrefix && IsTag(view.substr(kSavePrefix.size())))
            RemoveIfAbandoned(fs, Join(folder, name));
    }
}
