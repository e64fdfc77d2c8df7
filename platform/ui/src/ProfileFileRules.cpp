// The profile file's lock and read-only rules (see ProfileFileRules.h).
#include "ProfileFileRules.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string_view>
#include <thread>

namespace ui {

namespace {

// True when the lock's content begins with a process id, the first of QLockFile's lines.
bool NamesAProcess(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return false;
    const std::string_view content(text, static_cast<size_t>(got));
    const size_t end = content.find('\n');
    if (end == 0 || end == std::string_view::npos) return false;
    for (size_t i = 0; i < end; ++i)
        if (content[i] < '0' || content[i] > '9') return false;
    return true;
}

std::chrono::milliseconds AgeOf(const struct stat& st) {
    const auto modified =
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto current = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    return std::chrono::duration_cast<std::chrono::milliseconds>(current - modified);
}

}  // namespace

bool RemoveAbandonedLock(const QString& lockPath, std::chrono::milliseconds settle) {
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    // A live writer holds the lock (QLockFile takes flock on it); one that is gone holds nothing.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const std::chrono::milliseconds age = AgeOf(st);
        if (age < settle && age.count() >= 0) std::this_thread::sleep_for(settle - age);
        // Still unnamed after the settle time, and still the file at that name: abandoned.
        struct stat now {};
        if (!NamesAProcess(fd) && ::lstat(native.constData(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino)
            removed = ::unlink(native.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

bool HasNoWriteBits(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0222) == 0;
}

}  // namespace ui
