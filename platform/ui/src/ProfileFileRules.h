// Two rules of the profile's INI file that QSettings does not keep by itself: a lock left by a writer
// that is gone must not hold up the next write, and a file without write permission bits is read-only
// for every user, root included, as every other save of the system treats it.
#pragma once

#include <QString>
#include <chrono>

namespace ui {

// QSettings guards each write of an INI file with "<file>.lock" (QLockFile): its writer creates the file,
// takes a lock on it (flock) and then writes its process id into it. A writer killed before the id is
// written leaves an empty lock that nobody holds, and QLockFile then waits 30 seconds before it calls the
// lock stale. This removes such a lock: one that no process holds and that names no process, once it is
// older than `settle` (a live writer fills its lock at once; the wait for it is at most settle). A lock
// that names a process is left to QLockFile, which asks whether that process runs. True when a lock was
// removed.
bool RemoveAbandonedLock(const QString& lockPath,
                         std::chrono::milliseconds settle = std::chrono::milliseconds(100));

// True when path exists and carries no write permission bit at all.
bool HasNoWriteBits(const QString& path);

}  // namespace ui
