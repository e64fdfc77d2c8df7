// The file-operation seam of the core library: every system call that the file classes, the save routine
// and the file lookup make goes through a CZEB_FileSystem, so that a test can make an open, a write, an
// fsync or a rename fail (see CZEB_FaultFileSystem.h).
//
// Names: every path given to the seam and every name it hands back is ANSI (Windows-1252), as paths are
// everywhere inside the system. The POSIX implementation converts each path to UTF-8, the file system's
// own encoding, before the system call, and each name it reads back (folder listings, resolved paths, the
// working directory, the temporary folder) from UTF-8 to ANSI. A name read back that has no ANSI form is
// left out of a listing and makes any other call fail with EILSEQ, so that it never turns into a name of
// garbled bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the file classes need of a stat.
struct CZEB_FileInfo {
    uint64_t size = 0;
    uint32_t mode = 0;  // st_mode: type and permission bits
    uint32_t uid = 0;
    uint32_t gid = 0;
    uint64_t device = 0;  // st_dev and st_ino: the same pair means the same file
    uint64_t inode = 0;
    int64_t modifiedSeconds = 0;  // st_mtim: the last write, since 1970-01-01 UTC
    uint32_t modifiedNanoseconds = 0;

    bool IsRegular() const;
    bool IsSameFile(const CZEB_FileInfo& other) const {
        return device == other.device && inode == other.inode;
    }
    bool IsDirectory() const;
    bool IsSymlink() const;
    uint32_t Permissions() const { return mode & 07777; }
};

// POSIX file operations. Every operation returns 0 on success or the errno value of the failure; none
// throws (std::bad_alloc aside) and none reports through errno. EINTR is retried inside. Implementations
// are called from any thread at once and must be safe for that.
class CZEB_FileSystem {
  public:
    virtual ~CZEB_FileSystem() = default;

    // open(2); mode applies when flags create the file (the umask applies too). Only a regular file opens
    // (or a folder, when flags hold O_DIRECTORY): a folder gives EISDIR, and a FIFO, socket or device
    // EACCES without being opened, so that nothing waits for the other end of a FIFO. The descriptor is
    // blocking unless flags hold O_NONBLOCK, and never becomes a controlling terminal.
    virtual int Open(const std::string& path, int flags, uint32_t mode, int& fd) = 0;
    virtual int Close(int fd) = 0;
    // One pread/pwrite: done receives the bytes moved (0 from ReadAt at the end of the file).
    virtual int ReadAt(int fd, void* buffer, size_t count, uint64_t offset, size_t& done) = 0;
    virtual int WriteAt(int fd, const void* buffer, size_t count, uint64_t offset, size_t& done) = 0;
    virtual int Truncate(int fd, uint64_t size) = 0;
    virtual int Sync(int fd) = 0;  // fsync
    virtual int Info(int fd, CZEB_FileInfo& info) = 0;
    virtual int PathInfo(const std::string& path, bool followLinks, CZEB_FileInfo& info) = 0;
    virtual int Access(const std::string& path, int mode) = 0;                 // access(2): R_OK, W_OK, F_OK
    virtual int RealPath(const std::string& path, std::string& resolved) = 0;  // EILSEQ: no ANSI form
    virtual int CurrentDirectory(std::string& path) = 0;                       // getcwd; EILSEQ as above
    // $TMPDIR when set and not empty, else /tmp, without a trailing separator; EILSEQ as above.
    virtual int TemporaryFolder(std::string& path) = 0;
    virtual int CreateDirectory(const std::string& path, uint32_t mode) = 0;  // mkdir (less the umask)
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;  // unlink
    // Creates a new file from pathTemplate, whose last six characters are "XXXXXX" and are replaced by a
    // unique suffix (as mkstemp, but with the given mode, to which the umask applies); the file is open
    // for reading and writing in fd.
    virtual int CreateUnique(std::string& pathTemplate, uint32_t mode, int& fd) = 0;
    // Creates a new regular file without a name, open for reading and writing in fd, in the folder of
    // pathTemplate (as CreateUnique takes it; O_TMPFILE): it vanishes with its last descriptor unless
    // LinkUnique names it. EOPNOTSUPP (or EISDIR, EINVAL) when the file system cannot make one.
    virtual int CreateUnnamed(const std::string& pathTemplate, uint32_t mode, int& fd) = 0;
    // Gives a file made by CreateUnnamed a unique name from pathTemplate, as CreateUnique names a file.
    virtual int LinkUnique(int fd, std::string& pathTemplate) = 0;
    // Takes an exclusive lock (flock) on the open file without waiting: EWOULDBLOCK when another open of
    // it, in this or another process, holds one. The lock lasts until the descriptor is closed, and ends
    // with the process that holds it.
    virtual int TryLock(int fd) = 0;
    // A second descriptor of the same open file (dup): it shares the position and the lock, which then
    // lasts until both are closed.
    virtual int Duplicate(int fd, int& copy) = 0;
    virtual int SetPermissions(int fd, uint32_t mode) = 0;         // fchmod
    virtual int SetOwner(int fd, uint32_t uid, uint32_t gid) = 0;  // fchown
    virtual int SyncDirectory(const std::string& directory) = 0;   // makes a rename in it durable
    // The names in a folder, "." and ".." left out, in no particular order; a name without an ANSI form
    // is left out too.
    virtual int ListDirectory(const std::string& directory, std::vector<std::string>& names) = 0;
    // A shared mapping of the first size bytes of fd (size > 0); read-write when writable.
    virtual int Map(int fd, uint64_t size, bool writable, void*& address) = 0;
    virtual int SyncMapping(void* address, uint64_t size) = 0;  // msync of a writable mapping

    // The POSIX implementation; lives for the whole run.
    static CZEB_FileSystem& Posix();
    // The file system in use: the one installed by the innermost live CZEB_ScopedFileSystem, else Posix().
    static CZEB_FileSystem& Current();
};

// Installs a file system as CZEB_FileSystem::Current() for its lifetime and restores the previous one
// afterwards. File objects built without a file system of their own look Current() up at each call, so an
// installed fault file system reaches files that were opened before. The installed object must outlive
// every call made while it is installed. Meant for tests; install and remove on one thread, while no
// other thread uses the file classes.
class CZEB_ScopedFileSystem {
  public:
    explicit CZEB_ScopedFileSystem(CZEB_FileSystem& fs);
    ~CZEB_ScopedFileSystem();
    CZEB_ScopedFileSystem(const CZEB_ScopedFileSystem&) = delete;
    CZEB_ScopedFileSystem& operator=(const CZEB_ScopedFileSystem&) = delete;

  private:
    CZEB_FileSystem* const m_previous;
};
