// A file system for tests that passes every call to another one (POSIX by default) but fails the calls a
// test names, and logs each call. Any layer's tests use it to make a write, an fsync or a rename fail.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_FileSystem.h"

enum class CZEB_FileOp {
    Open,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    Info,
    PathInfo,
    Access,
    RealPath,
    CurrentDirectory,
    TemporaryFolder,
    CreateDirectory,
    Rename,
    Remove,
    CreateUnique,
    CreateUnnamed,
    LinkUnique,
    TryLock,
    Duplicate,
    SetPermissions,
    SetOwner,
    SyncDirectory,
    ListDirectory,
    Map,
    SyncMapping,
};

// One logged call. path is the path of a path operation, the source of a rename, or, for an operation on
// a descriptor or a mapping, the path it was opened or created with through this file system ("" when it
// was not; the template for a file made by CreateUnnamed until LinkUnique names it); target is a rename's
// target.
struct CZEB_FileCall {
    CZEB_FileOp op;
    std::string path;
    std::string target;
    int result;  // 0 or the errno value returned
};

// Thread-safe: every member may be called from any thread.
class CZEB_FaultFileSystem final : public CZEB_FileSystem {
  public:
    explicit CZEB_FaultFileSystem(CZEB_FileSystem& inner = CZEB_FileSystem::Posix());

    // Makes calls of op fail with error (an errno value) without reaching the inner file system. Only
    // calls whose path contains pathPart count ("" counts every call); of those the first skip pass and
    // the next times fail (times < 0: all of them). Rules are checked in the order they were added.
    void Fail(CZEB_FileOp op, int error, const std::string& pathPart = "", int skip = 0, int times = -1);
    // Runs action just before each call of op whose path contains pathPart reaches the inner file system
    // (after the rules, which may fail it first): a test may kill the process there, say.
    void Act(CZEB_FileOp op, const std::string& pathPart, std::function<void()> action);
    void ClearFaults();  // the actions too

    std::vector<CZEB_FileCall> Calls() const;
    size_t CountCalls(CZEB_FileOp op) const;  // failed calls included
    size_t CountFailures() const;             // calls failed by a rule
    void ClearCalls();

    int Open(const std::string& path, int flags, uint32_t mode, int& fd) override;
    int Close(int fd) override;
    int ReadAt(int fd, void* buffer, size_t count, uint64_t offset, size_t& done) override;
    int WriteAt(int fd, const void* buffer, size_t count, uint64_t offset, size_t& done) override;
    int Truncate(int fd, uint64_t size) override;
    int Sync(int fd) override;
    int Info(int fd, CZEB_FileInfo& info) override;
    int PathInfo(const std::string& path, bool followLinks, CZEB_FileInfo& info) override;
    int Access(const std::string& path, int mode) override;
    int RealPath(const std::string& path, std::string& resolved) override;
    int CurrentDirectory(std::string& path) override;
    int TemporaryFolder(std::string& path) override;
    int CreateDirectory(const std::string& path, uint32_t mode) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int CreateUnique(std::string& pathTemplate, uint32_t mode, int& fd) override;
    int CreateUnnamed(const std::string& pathTemplate, uint32_t mode, int& fd) override;
    int LinkUnique(int fd, std::string& pathTemplate) override;
    int TryLock(int fd) override;
    int Duplicate(int fd, int& copy) override;
    int SetPermissions(int fd, uint32_t mode) override;
    int SetOwner(int fd, uint32_t uid, uint32_t gid) override;
    int SyncDirectory(const std::string& directory) override;
    int ListDirectory(const std::string& directory, std::vector<std::string>& names) override;
    int Map(int fd, uint64_t size, bool writable, void*& address) override;
    int SyncMapping(void* address, uint64_t size) override;

  private:
    struct Rule {
        CZEB_FileOp op;
        int error;
        std::string pathPart;
        int skip;
        int times;
    };

    struct Action {
        CZEB_FileOp op;
        std::string pathPart;
        std::function<void()> action;
    };

    // Returns the error of the first rule that fails the call (and logs it), else 0 after running the
    // actions that match it.
    int Check(CZEB_FileOp op, const std::string& path, const std::string& target = "");
    void Log(CZEB_FileOp op, const std::string& path, const std::string& target, int result);
    std::string PathOf(int fd) const;
    std::string PathOf(const void* address) const;
    void Remember(int fd, const std::string& path);

    CZEB_FileSystem& m_inner;
    mutable std::mutex m_mutex;
    std::vector<Rule> m_rules;
    std::vector<Action> m_actions;
    std::vector<CZEB_FileCall> m_calls;
    size_t m_failures = 0;
    std::map<int, std::string> m_fdPaths;
    std::map<const void*, std::string> m_mappingPaths;
};
