// The fault-injecting file system of the tests: rules decide which calls fail, every call is logged.
#include "TolvanCore/CZEB_FaultFileSystem.h"

// Stands in front of another file system and lets tests make chosen calls fail or run code just
// before them. Each operation asks Check first; an injected error is logged there and returned,
// otherwise the call goes to m_inner and its result is logged by Log. Rules match on paths, so the
// paths behind descriptors and mappings are remembered when these are made. One mutex guards the
// rules, the log and both path tables; it is not held while the inner file system or an action
// runs.
CZEB_FaultFileSystem::CZEB_FaultFileSystem(CZEB_FileSystem& inner) : m_inner(inner) {}

// Of the matching calls, the first skip pass, the next times fail with error, and the rest pass
// again; a negative times fails without end. With skip 2 and times 1, only the third matching call
// fails. The error must not be 0, because Check returns 0 to let a call go on.
void CZEB_FaultFileSystem::Fail(CZEB_FileOp op, int error, const std::string& pathPart, int skip, int times) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.push_back(Rule{op, error, pathPart, skip, times});
}

// The action runs before each matching call that no rule fails. It may use this file system, but a
// call that matches the action itself sets it off again.
void CZEB_FaultFileSystem::Act(CZEB_FileOp op, const std::string& pathPart, std::function<void()> action) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.push_back(Action{op, pathPart, std::move(action)});
}

// The log and the failure count stay, so a test can lift its faults and still examine what
// happened.
void CZEB_FaultFileSystem::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.clear();
    m_actions.clear();
}

std::vector<CZEB_FileCall> CZEB_FaultFileSystem::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

// Counts calls that a rule failed as well as those that reached the inner file system.
size_t CZEB_FaultFileSystem::CountCalls(CZEB_FileOp op) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const CZEB_FileCall& call : m_calls)
        if (call.op == op) ++count;
    return count;
}

// Counts injected failures only; errors of the inner file system appear in the log but not here.
size_t CZEB_FaultFileSystem::CountFailures() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failures;
}

// The rules stay as they are, with their skip and times counts as far as they have been used up.
void CZEB_FaultFileSystem::ClearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_failures = 0;
}

// Decides about one call: returns the error of the first rule that fires, or runs the matching
// actions and returns 0. A failed call is logged here, so the callers return at once without Log.
int CZEB_FaultFileSystem::Check(CZEB_FileOp op, const std::string& path, const std::string& target) {
    const auto matches = [&](const std::string& part) {
        // An empty part matches each call. Otherwise either path may contain it, so a rule for a
        // rename can name the source or the target.
        return part.empty() || path.find(part) != std::string::npos || target.find(part) != std::string::npos;
    };
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Rule& rule : m_rules) {
            if (rule.op != op || !matches(rule.pathPart)) continue;
            // A rule that still skips does not end the search: a later rule can fail the same
            // call, and the skip is counted all the same.
            if (rule.skip > 0) {
                --rule.skip;
                continue;
            }
            if (rule.times == 0) continue;
            if (rule.times > 0) --rule.times;
            ++m_failures;
            m_calls.push_back(CZEB_FileCall{op, path, target, rule.error});
            return rule.error;
        }
        // The actions are copied, so that they can run after the lock is released and an action
        // may even call ClearFaults. Under the lock, an action that used this file system would
        // block on the mutex its own thread holds.
        for (const Action& action : m_actions)
            if (action.op == op && matches(action.pathPart)) actions.push_back(action.action);
    }
    for (const std::function<void()>& action : actions)
        action();
    return 0;
}

void CZEB_FaultFileSystem::Log(CZEB_FileOp op, const std::string& path, const std::string& target,
                               int result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(CZEB_FileCall{op, path, target, result});
}

// Empty for a descriptor that was not made through this object; then only rules with an empty path
// part match it. Takes the mutex itself, so it must not be called with the lock held.
std::string CZEB_FaultFileSystem::PathOf(int fd) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_fdPaths.find(fd);
    return found != m_fdPaths.end() ? found->second : std::string();
}

std::string CZEB_FaultFileSystem::PathOf(const void* address) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_mappingPaths.find(address);
    return found != m_mappingPaths.end() ? found->second : std::string();
}

void CZEB_FaultFileSystem::Remember(int fd, const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Descriptor numbers are reused, so a new path replaces any older one for the same number.
    m_fdPaths[fd] = path;
}

// Each operation: a rule may fail it before it reaches the inner file system; otherwise it runs and its
// result is logged.
#define ZEB_FAULT_CALL(op, path, target, call)                                     \
    do {                                                                           \
        const std::string callPath = (path);                                       \
        const std::string callTarget = (target);                                   \
        if (const int injected = Check(op, callPath, callTarget)) return injected; \
        const int result = (call);                                                 \
        Log(op, callPath, callTarget, result);                                     \
        return result;                                                             \
    } while (false)

// The path is kept for the new descriptor, so that rules for reads, writes and the other
// descriptor calls can match by file name.
int CZEB_FaultFileSystem::Open(const std::string& path, int flags, uint32_t mode, int& fd) {
    fd = -1;
    if (const int injected = Check(CZEB_FileOp::Open, path)) return injected;
    const int result = m_inner.Open(path, flags, mode, fd);
    if (result == 0) Remember(fd, path);
    Log(CZEB_FileOp::Open, path, "", result);
    return result;
}

int CZEB_FaultFileSystem::Close(int fd) {
    // Fetched first, because the entry is gone by the time the call is logged.
    const std::string path = PathOf(fd);
    if (const int injected = Check(CZEB_FileOp::Close, path)) {
        // A failed close still releases the descriptor, as on Linux.
        m_inner.Close(fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fdPaths.erase(fd);
        return injected;
    }
    const int result = m_inner.Close(fd);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fdPaths.erase(fd);
    }
    Log(CZEB_FileOp::Close, path, "", result);
    return result;
}

// The count is cleared before the rules are asked, so an injected failure reports 0 bytes done.
// The macro returns from the method.
int CZEB_FaultFileSystem::ReadAt(int fd, void* buffer, size_t count, uint64_t offset, size_t& done) {
    done = 0;
    ZEB_FAULT_CALL(CZEB_FileOp::Read, PathOf(fd), "", m_inner.ReadAt(fd, buffer, count, offset, done));
}

int CZEB_FaultFileSystem::WriteAt(int fd, const void* buffer, size_t count, uint64_t offset, size_t& done) {
    done = 0;
    ZEB_FAULT_CALL(CZEB_FileOp::Write, PathOf(fd), "", m_inner.WriteAt(fd, buffer, count, offset, done));
}

int CZEB_FaultFileSystem::Truncate(int fd, uint64_t size) {
    ZEB_FAULT_CALL(CZEB_FileOp::Truncate, PathOf(fd), "", m_inner.Truncate(fd, size));
}

int CZEB_FaultFileSystem::Sync(int fd) {
    ZEB_FAULT_CALL(CZEB_FileOp::Sync, PathOf(fd), "", m_inner.Sync(fd));
}

int CZEB_FaultFileSystem::Info(int fd, CZEB_FileInfo& info) {
    ZEB_FAULT_CALL(CZEB_FileOp::Info, PathOf(fd), "", m_inner.Info(fd, info));
}

int CZEB_FaultFileSystem::PathInfo(const std::string& path, bool followLinks, CZEB_FileInfo& info) {
    ZEB_FAULT_CALL(CZEB_FileOp::PathInfo, path, "", m_inner.PathInfo(path, followLinks, info));
}

int CZEB_FaultFileSystem::Access(const std::string& path, int mode) {
    ZEB_FAULT_CALL(CZEB_FileOp::Access, path, "", m_inner.Access(path, mode));
}

// Rules see the path as given, not the resolved one.
int CZEB_FaultFileSystem::RealPath(const std::string& path, std::string& resolved) {
    ZEB_FAULT_CALL(CZEB_FileOp::RealPath, path, "", m_inner.RealPath(path, resolved));
}

// There is no path to match, so only rules with an empty path part can fail this call; the same
// holds for TemporaryFolder.
int CZEB_FaultFileSystem::CurrentDirectory(std::string& path) {
    ZEB_FAULT_CALL(CZEB_FileOp::CurrentDirectory, "", "", m_inner.CurrentDirectory(path));
}

int CZEB_FaultFileSystem::TemporaryFolder(std::string& path) {
    ZEB_FAULT_CALL(CZEB_FileOp::TemporaryFolder, "", "", m_inner.TemporaryFolder(path));
}

int CZEB_FaultFileSystem::CreateDirectory(const std::string& path, uint32_t mode) {
    ZEB_FAULT_CALL(CZEB_FileOp::CreateDirectory, path, "", m_inner.CreateDirectory(path, mode));
}

int CZEB_FaultFileSystem::Rename(const std::string& from, const std::string& to) {
    ZEB_FAULT_CALL(CZEB_FileOp::Rename, from, to, m_inner.Rename(from, to));
}

int CZEB_FaultFileSystem::Remove(const std::string& path) {
    ZEB_FAULT_CALL(CZEB_FileOp::Remove, path, "", m_inner.Remove(path));
}

// Rules are matched against the template, since the final name does not exist yet; the log and the
// descriptor's path then take the name the inner file system put in its place.
int CZEB_FaultFileSystem::CreateUnique(std::string& pathTemplate, uint32_t mode, int& fd) {
    fd = -1;
    if (const int injected = Check(CZEB_FileOp::CreateUnique, pathTemplate)) return injected;
    const int result = m_inner.CreateUnique(pathTemplate, mode, fd);
    if (result == 0) Remember(fd, pathTemplate);
    Log(CZEB_FileOp::CreateUnique, pathTemplate, "", result);
    return result;
}

// The file has no name, so its template stands in as the path: a rule for ".ZEB" also matches
// writes to an unnamed save file.
int CZEB_FaultFileSystem::CreateUnnamed(const std::string& pathTemplate, uint32_t mode, int& fd) {
    fd = -1;
    if (const int injected = Check(CZEB_FileOp::CreateUnnamed, pathTemplate)) return injected;
    const int result = m_inner.CreateUnnamed(pathTemplate, mode, fd);
    if (result == 0) Remember(fd, pathTemplate);
    Log(CZEB_FileOp::CreateUnnamed, pathTemplate, "", result);
    return result;
}

// Rules can match the descriptor's old path or the template. On success the new name replaces the
// remembered path. An injected failure is logged with both, a call that went through with the
// template's final content alone.
int CZEB_FaultFileSystem::LinkUnique(int fd, std::string& pathTemplate) {
    if (const int injected = Check(CZEB_FileOp::LinkUnique, PathOf(fd), pathTemplate)) return injected;
    const int result = m_inner.LinkUnique(fd, pathTemplate);
    if (result == 0) Remember(fd, pathTemplate);
    Log(CZEB_FileOp::LinkUnique, pathTemplate, "", result);
    return result;
}

int CZEB_FaultFileSystem::TryLock(int fd) {
    ZEB_FAULT_CALL(CZEB_FileOp::TryLock, PathOf(fd), "", m_inner.TryLock(fd));
}

// The copy gets the same path, so rules for the file also match calls made through it.
int CZEB_FaultFileSystem::Duplicate(int fd, int& copy) {
    copy = -1;
    const std::string path = PathOf(fd);
    if (const int injected = Check(CZEB_FileOp::Duplicate, path)) return injected;
    const int result = m_inner.Duplicate(fd, copy);
    if (result == 0) Remember(copy, path);
    Log(CZEB_FileOp::Duplicate, path, "", result);
    return result;
}

int CZEB_FaultFileSystem::SetPermissions(int fd, uint32_t mode) {
    ZEB_FAULT_CALL(CZEB_FileOp::SetPermissions, PathOf(fd), "", m_inner.SetPermissions(fd, mode));
}

int CZEB_FaultFileSystem::SetOwner(int fd, uint32_t uid, uint32_t gid) {
    ZEB_FAULT_CALL(CZEB_FileOp::SetOwner, PathOf(fd), "", m_inner.SetOwner(fd, uid, gid));
}

int CZEB_FaultFileSystem::SyncDirectory(const std::string& directory) {
    ZEB_FAULT_CALL(CZEB_FileOp::SyncDirectory, directory, "", m_inner.SyncDirectory(directory));
}

// Rules match the folder's path; the names found in it are not looked at.
int CZEB_FaultFileSystem::ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    ZEB_FAULT_CALL(CZEB_FileOp::ListDirectory, directory, "", m_inner.ListDirectory(directory, names));
}

// The path is stored under the mapping's address, because SyncMapping gets only the address and
// needs a path for its rules and log entry.
int CZEB_FaultFileSystem::Map(int fd, uint64_t size, bool writable, void*& address) {
    address = nullptr;
    const std::string path = PathOf(fd);
    if (const int injected = Check(CZEB_FileOp::Map, path)) return injected;
    const int result = m_inner.Map(fd, size, writable, address);
    if (result == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mappingPaths[address] = path;
    }
    Log(CZEB_FileOp::Map, path, "", result);
    return result;
}

int CZEB_FaultFileSystem::SyncMapping(void* address, uint64_t size) {
    ZEB_FAULT_CALL(CZEB_FileOp::SyncMapping, PathOf(address), "", m_inner.SyncMapping(address, size));
}

#undef ZEB_FAULT_CALL
