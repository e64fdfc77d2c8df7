// The POSIX implementation of the file-operation seam, which speaks ANSI names to its callers and UTF-8
// to the system, and the process-wide choice of file system.
#include "TolvanCore/CZEB_FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "kernel/CodePage.h"

namespace {

// A path as the system takes it: the UTF-8 form of an ANSI path. ASCII paths, the common case, are the
// same bytes and are not copied.
class NativePath {
  public:
    explicit NativePath(const std::string& ansi) : m_ansi(ansi) {
        if (!kernel::IsAscii(ansi)) m_utf8 = kernel::AnsiToUtf8(ansi);
    }
    const char* c_str() const { return m_utf8.empty() ? m_ansi.c_str() : m_utf8.c_str(); }

  private:
    const std::string& m_ansi;
    std::string m_utf8;
};

// A name the system gave back, in ANSI; false when it has no ANSI form.
bool FromNative(const char* utf8, std::string& ansi) {
    const std::string_view text(utf8);
    if (kernel::IsAscii(text)) {
        ansi.assign(text);
        return true;
    }
    return kernel::Utf8ToAnsiExact(text, ansi);
}

// Runs a system call that returns -1 on failure, retrying on EINTR; 0 or the errno value.
template <typename Call>
int Retry(Call call) {
    for (;;) {
        if (call() != -1) return 0;
        if (errno != EINTR) return errno;
    }
}

void FillInfo(const struct stat& st, CZEB_FileInfo& info) {
    info.size = static_cast<uint64_t>(st.st_size);
    info.mode = st.st_mode;
    info.uid = st.st_uid;
    info.gid = st.st_gid;
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    info.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    info.modifiedNanoseconds = static_cast<uint32_t>(st.st_mtim.tv_nsec);
}

// The offset of the six characters a unique name replaces, or npos when pathTemplate has none.
size_t SuffixAt(const std::string& pathTemplate) {
    constexpr size_t kSuffix = 6;
    if (pathTemplate.size() < kSuffix ||
        pathTemplate.compare(pathTemplate.size() - kSuffix, kSuffix, "XXXXXX") != 0)
        return std::string::npos;
    return pathTemplate.size() - kSuffix;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A six-character suffix for a unique name: a counter mixed with the process id and the clock, so that
// threads and processes draw different names; O_EXCL settles any collision.
std::string UniqueSuffix() {
    static std::atomic<uint64_t> counter{0};
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t value = counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull;
    value ^= static_cast<uint64_t>(getpid()) << 32;
    value ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 31;
    std::string suffix(6, 'A');
    for (char& c : suffix) {
        c = kAlphabet[value % 62];
        value /= 62;
    }
    return suffix;
}

// Open gives only regular files (and folders when O_DIRECTORY asks for one): EISDIR for a folder, EACCES
// for a FIFO, socket or device.
int KindRefusal(mode_t mode, bool folder) {
    if (folder) return S_ISDIR(mode) ? 0 : ENOTDIR;
    if (S_ISREG(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

// Replaces the suffix of pathTemplate at `at` by unique ones until make(path) gives anything but EEXIST
// (100 tries); on failure the template gets its "XXXXXX" back.
template <typename Make>
int NameUniquely(std::string& pathTemplate, size_t at, const Make& make) {
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        pathTemplate.replace(at, 6, UniqueSuffix());
        error = make(pathTemplate);
    }
    if (error != 0) pathTemplate.replace(at, 6, "XXXXXX");
    return error;
}

class PosixFileSystem final : public CZEB_FileSystem {
  public:
    int Open(const std::string& path, int flags, uint32_t mode, int& fd) override {
        fd = -1;
        const NativePath native(path);
        // O_TMPFILE names the folder in which an unnamed regular file is made.
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        const bool folder = !unnamed && (flags & O_DIRECTORY) != 0;
        // What exists and is not of the kind asked for is refused before it is opened: opening a device
        // may do something, and opening a FIFO waits for its other end.
        struct stat st {};
        if (::stat(native.c_str(), &st) == 0) {
            if (const int refusal = KindRefusal(st.st_mode, folder || unnamed)) return refusal;
        }
        // O_NONBLOCK: a FIFO put there in the meantime must not block the open either.
        int opened = -1;
        const auto open = [&] {
            return opened = ::open(native.c_str(), flags | O_NONBLOCK | O_NOCTTY, static_cast<mode_t>(mode));
        };
        if (const int error = Retry(open)) return error;
        int error = Retry([&] { return ::fstat(opened, &st); });
        if (error == 0) error = KindRefusal(st.st_mode, folder);
        if (error == 0 && (flags & O_NONBLOCK) == 0) {
            const int status = ::fcntl(opened, F_GETFL);
            if (status == -1 || ::fcntl(opened, F_SETFL, status & ~O_NONBLOCK) == -1) error = errno;
        }
        if (error != 0) {
            ::close(opened);
            return error;
        }
        fd = opened;
        return 0;
    }
    int Close(int fd) override {
        // Linux releases the descriptor even when close reports an error, so it is never retried.
        return ::close(fd) == 0 ? 0 : errno;
    }
    int ReadAt(int fd, void* buffer, size_t count, uint64_t offset, size_t& done) override {
        done = 0;
        ssize_t n = 0;
        const int error = Retry([&] { return n = ::pread(fd, buffer, count, static_cast<off_t>(offset)); });
        if (error == 0) done = static_cast<size_t>(n);
        return error;
    }
    int WriteAt(int fd, const void* buffer, size_t count, uint64_t offset, size_t& done) override {
        done = 0;
        ssize_t n = 0;
        const int error = Retry([&] { return n = ::pwrite(fd, buffer, count, static_cast<off_t>(offset)); });
        if (error == 0) done = static_cast<size_t>(n);
        return error;
    }
    int Truncate(int fd, uint64_t size) override {
        if (size > static_cast<uint64_t>(LLONG_MAX)) return EFBIG;
        return Retry([&] { return ::ftruncate(fd, static_cast<off_t>(size)); });
    }
    int Sync(int fd) override {
        return Retry([&] { return ::fsync(fd); });
    }
    int Info(int fd, CZEB_FileInfo& info) override {
        struct stat st {};
        const int error = Retry([&] { return ::fstat(fd, &st); });
        if (error == 0) FillInfo(st, info);
        return error;
    }
    int PathInfo(const std::string& path, bool followLinks, CZEB_FileInfo& info) override {
        struct stat st {};
        const NativePath native(path);
        const int error =
            Retry([&] { return followLinks ? ::stat(native.c_str(), &st) : ::lstat(native.c_str(), &st); });
        if (error == 0) FillInfo(st, info);
        return error;
    }
    int Access(const std::string& path, int mode) override {
        const NativePath native(path);
        return Retry([&] { return ::access(native.c_str(), mode); });
    }
    int RealPath(const std::string& path, std::string& resolved) override {
        char* const result = ::realpath(NativePath(path).c_str(), nullptr);
        if (result == nullptr) return errno;
        const bool named = FromNative(result, resolved);
        std::free(result);
        return named ? 0 : EILSEQ;
    }
    int CurrentDirectory(std::string& path) override {
        char* const cwd = ::getcwd(nullptr, 0);  // any length
        if (cwd == nullptr) return errno;
        const bool named = FromNative(cwd, path);
        std::free(cwd);
        return named ? 0 : EILSEQ;
    }
    int TemporaryFolder(std::string& path) override {
        const char* const folder = std::getenv("TMPDIR");
        if (!FromNative(folder != nullptr && folder[0] != '\0' ? folder : "/tmp", path)) return EILSEQ;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return 0;
    }
    int CreateDirectory(const std::string& path, uint32_t mode) override {
        const NativePath native(path);
        return Retry([&] { return ::mkdir(native.c_str(), static_cast<mode_t>(mode)); });
    }
    int Rename(const std::string& from, const std::string& to) override {
        const NativePath nativeFrom(from);
        const NativePath nativeTo(to);
        return Retry([&] { return ::rename(nativeFrom.c_str(), nativeTo.c_str()); });
    }
    int Remove(const std::string& path) override {
        const NativePath native(path);
        return Retry([&] { return ::unlink(native.c_str()); });
    }
    int CreateUnique(std::string& pathTemplate, uint32_t mode, int& fd) override {
        fd = -1;
        const size_t at = SuffixAt(pathTemplate);
        if (at == std::string::npos) return EINVAL;
        return NameUniquely(pathTemplate, at, [&](const std::string& path) {
            return Open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode, fd);
        });
    }
    int CreateUnnamed(const std::string& pathTemplate, uint32_t mode, int& fd) override {
        fd = -1;
        if (SuffixAt(pathTemplate) == std::string::npos) return EINVAL;
        return Open(FolderOf(pathTemplate), O_TMPFILE | O_RDWR | O_CLOEXEC, mode, fd);
    }
    int LinkUnique(int fd, std::string& pathTemplate) override {
        const size_t at = SuffixAt(pathTemplate);
        if (at == std::string::npos) return EINVAL;
        return NameUniquely(pathTemplate, at, [&](const std::string& path) {
            const NativePath native(path);
            // AT_EMPTY_PATH links the descriptor itself but may need a privilege; the descriptor's entry
            // in /proc does not.
            if (::linkat(fd, "", AT_FDCWD, native.c_str(), AT_EMPTY_PATH) == 0) return 0;
            if (errno == EEXIST) return EEXIST;
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            return Retry([&] {
                return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, native.c_str(), AT_SYMLINK_FOLLOW);
            });
        });
    }
    int TryLock(int fd) override {
        return Retry([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
    }
    int Duplicate(int fd, int& copy) override {
        copy = -1;
        return Retry([&] { return copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
    }
    int SetPermissions(int fd, uint32_t mode) override {
        return Retry([&] { return ::fchmod(fd, static_cast<mode_t>(mode)); });
    }
    int SetOwner(int fd, uint32_t uid, uint32_t gid) override {
        return Retry([&] { return ::fchown(fd, uid, gid); });
    }
    int SyncDirectory(const std::string& directory) override {
        int fd = -1;
        int error = Open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, fd);
        if (error != 0) return error;
        error = Sync(fd);
        ::close(fd);
        return error;
    }
    int ListDirectory(const std::string& directory, std::vector<std::string>& names) override {
        names.clear();
        DIR* const dir = ::opendir(NativePath(directory).c_str());
        if (dir == nullptr) return errno;
        std::string name;
        for (;;) {
            errno = 0;
            const dirent* const entry = ::readdir(dir);
            if (entry == nullptr) break;
            // A name with no ANSI form cannot be named by any caller: it is left out.
            if (!FromNative(entry->d_name, name)) continue;
            if (name != "." && name != "..") names.push_back(name);
        }
        const int error = errno;
        ::closedir(dir);
        return error;
    }
    int Map(int fd, uint64_t size, bool writable, void*& address) override {
        address = nullptr;
        if (size == 0) return EINVAL;
        const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
        void* const mapped = ::mmap(nullptr, size, protection, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) return errno;
        address = mapped;
        return 0;
    }
    int SyncMapping(void* address, uint64_t size) override {
        return Retry([&] { return ::msync(address, size, MS_ASYNC); });
    }
};

std::atomic<CZEB_FileSystem*> g_current{nullptr};

}  // namespace

bool CZEB_FileInfo::IsRegular() const {
    return S_ISREG(mode);
}
bool CZEB_FileInfo::IsDirectory() const {
    return S_ISDIR(mode);
}
bool CZEB_FileInfo::IsSymlink() const {
    return S_ISLNK(mode);
}

CZEB_FileSystem& CZEB_FileSystem::Posix() {
    static PosixFileSystem* const instance = new PosixFileSystem;  // never destroyed: used by late statics
    return *instance;
}

CZEB_FileSystem& CZEB_FileSystem::Current() {
    CZEB_FileSystem* const installed = g_current.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : Posix();
}

CZEB_ScopedFileSystem::CZEB_ScopedFileSystem(CZEB_FileSystem& fs)
    : m_previous(g_current.exchange(&fs, std::memory_order_acq_rel)) {}

CZEB_ScopedFileSystem::~CZEB_ScopedFileSystem() {
    g_current.store(m_previous, std::memory_order_release);
}
