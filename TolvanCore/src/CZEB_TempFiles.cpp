// The temporary files of the file layer and the sweeps of those whose owner is gone (see
// CZEB_TempFiles.h).
#include "TolvanCore/CZEB_TempFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "CZEB_FileBytes.h"
#include "TolvanCore/CZEB_Win32Error.h"

namespace {

constexpr size_t kTagLength = 6;
constexpr std::string_view kSavePrefix = ".ZEB";
constexpr std::string_view kLockPrefix = "ZEB-";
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

// Whether the session with this lock file has ended: its lock file is gone, or nobody holds it (it is
// then removed too). A lock that cannot be opened (another user's) counts as held.
bool SessionEnded(CZEB_FileSystem& fs, const std::string& lockPath) {
    int fd = -1;
    const int error = fs.Open(lockPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0, fd);
    if (error == ENOENT) return true;
    if (error != 0) return false;
    CZEB_FileInfo opened;
    CZEB_FileInfo named;
    const bool ended = fs.Info(fd, opened) == 0 && opened.uid == ::geteuid() && fs.TryLock(fd) == 0;
    if (ended && fs.PathInfo(lockPath, false, named) == 0 && named.IsSameFile(opened)) fs.Remove(lockPath);
    fs.Close(fd);
    return ended;
}

// Removes the named temporaries of every ended session in the temporary folder.
void SweepTemporaryFolder(CZEB_FileSystem& fs, const std::string& folder) {
    std::vector<std::string> names;
    if (fs.ListDirectory(folder, names) != 0) return;
    // "ZEB-<tag>" is a session's lock, "ZEB<tag>-<six>" one of its files.
    const auto fileTag = [](std::string_view name) -> std::string_view {
        if (name.size() != kTempPrefix.size() + 2 * kTagLength + 1 || name.substr(0, 3) != kTempPrefix)
            return {};
        const std::string_view tag = name.substr(3, kTagLength);
        if (name[3 + kTagLength] != '-' || !IsTag(tag) || !IsTag(name.substr(4 + kTagLength))) return {};
        return tag;
    };
    std::set<std::string> tags;
    for (const std::string& name : names) {
        const std::string_view view(name);
        if (view.substr(0, kLockPrefix.size()) == kLockPrefix && IsTag(view.substr(kLockPrefix.size())))
            tags.insert(std::string(view.substr(kLockPrefix.size())));
        else if (const std::string_view tag = fileTag(view); !tag.empty())
            tags.insert(std::string(tag));
    }
    for (const std::string& tag : tags) {
        if (!SessionEnded(fs, Join(folder, std::string(kLockPrefix) + tag))) continue;
        for (const std::string& name : names) {
            if (fileTag(name) != tag) continue;
            const std::string path = Join(folder, name);
            CZEB_FileInfo info;
            if (fs.PathInfo(path, false, info) == 0 && info.IsRegular() && info.uid == ::geteuid())
                fs.Remove(path);
        }
    }
}

// This process's sessions, one per temporary folder it made named files in, and the folders it swept.
struct Sessions {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> tags;  // folder, tag; the lock stays open until exit
    std::set<std::string> swept;
};

Sessions& TheSessions() {
    static Sessions* const sessions = new Sessions;  // never destroyed: temporaries may be made at exit
    return *sessions;
}

// Sweeps folder once in this process's life. Called with the sessions' mutex held.
void SweepOnce(Sessions& sessions, CZEB_FileSystem& fs, const std::string& folder) {
    if (sessions.swept.insert(folder).second) SweepTemporaryFolder(fs, folder);
}

// This process's session tag in folder, made (after a sweep) at the first call; empty on failure, with
// error set.
std::string SessionTag(CZEB_FileSystem& fs, const std::string& folder, int& error) {
    Sessions& sessions = TheSessions();
    const std::lock_guard lock(sessions.mutex);
    for (const auto& [known, tag] : sessions.tags)
        if (known == folder) return tag;
    SweepOnce(sessions, fs, folder);
    std::string name = Join(folder, std::string(kLockPrefix) + "XXXXXX");
    int fd = -1;
    bool named = false;
    if ((error = CZEB_CreateSaveFile(fs, name, 0600, fd, named)) != 0) return {};
    if (!named && (error = CZEB_NameSaveFile(fs, fd, name)) != 0) {
        fs.Close(fd);
        return {};
    }
    // The descriptor stays open, and the lock held, until the process ends.
    std::string tag = name.substr(name.size() - kTagLength);
    sessions.tags.emplace_back(folder, tag);
    return tag;
}

}  // namespace

std::string CZEB_TempDirectory(CZEB_FileSystem& fs) {
    std::string path;
    return fs.TemporaryFolder(path) == 0 ? path : std::string();
}

uint32_t CZEB_MakeTempFile(CZEB_FileSystem& fs, std::string& path) {
    std::string folder;
    if (const int error = fs.TemporaryFolder(folder)) return CZEB_Win32ErrorFromErrno(error);
    int error = 0;
    const std::string tag = SessionTag(fs, folder, error);
    if (tag.empty()) return CZEB_Win32ErrorFromErrno(error);
    std::string name = Join(folder, std::string(kTempPrefix) + tag + "-XXXXXX");
    int fd = -1;
    if ((error = fs.CreateUnique(name, 0600, fd)) != 0) return CZEB_Win32ErrorFromErrno(error);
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

uint32_t CZEB_MakeWorkingCopy(CZEB_FileSystem& fs, const std::string& source, int& fd) {
    fd = -1;
    std::string folder;
    if (const int error = fs.TemporaryFolder(folder)) return CZEB_Win32ErrorFromErrno(error);
    {
        Sessions& sessions = TheSessions();
        const std::lock_guard lock(sessions.mutex);
        SweepOnce(sessions, fs, folder);
    }
    std::string name = Join(folder, std::string(kTempPrefix) + "XXXXXX");
    int copy = -1;
    int error = fs.CreateUnnamed(name, 0600, copy);
    if (CannotMakeUnnamed(error)) {
        // Made under a name and unnamed at once: the copy is reached through its descriptor only.
        error = fs.CreateUnique(name, 0600, copy);
        if (error == 0) error = fs.Remove(name);
        if (error != 0 && copy >= 0) fs.Close(copy);
    }
    if (error != 0) return CZEB_Win32ErrorFromErrno(error);
    if (!source.empty()) {
        int from = -1;
        error = fs.Open(source, O_RDONLY | O_CLOEXEC, 0, from);
        if (error == 0) {
            error = CZEB_CopyBytes(fs, from, copy);
            fs.Close(from);
        }
        if (error != 0) {
            fs.Close(copy);
            return CZEB_Win32ErrorFromErrno(error);
        }
    }
    fd = copy;
    return 0;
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
