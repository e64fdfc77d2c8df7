// The bounded whole-file read (see CZEB_FileRead.h).
#include "TolvanCore/CZEB_FileRead.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "TolvanCore/CZEB_Win32Error.h"

namespace {

// Reads into out until the end of the file or maxBytes; 0 or an errno value.
int ReadAll(CZEB_FileSystem& fs, int fd, uint64_t maxBytes, std::vector<uint8_t>& out, bool& more) {
    CZEB_FileInfo info;
    if (const int error = fs.Info(fd, info)) return error;
    if (!info.IsRegular()) return EACCES;  // a seam that let it through
    out.reserve(static_cast<size_t>(std::min(info.size, maxBytes)));
    // Past the expected size, reads go to a small buffer, so that the usual end of file costs no growth.
    uint8_t probe[4096];
    for (;;) {
        const uint64_t room = maxBytes - out.size();
        const size_t at = out.size();
        size_t done = 0;
        if (room > 0 && at < out.capacity()) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(room, out.capacity() - at));
            out.resize(at + want);
            const int error = fs.ReadAt(fd, out.data() + at, want, at, done);
            out.resize(at + (error == 0 ? done : 0));
            if (error != 0) return error;
        } else {
            const size_t want = room == 0 ? 1 : static_cast<size_t>(std::min<uint64_t>(room, sizeof probe));
            if (const int error = fs.ReadAt(fd, probe, want, at, done)) return error;
            if (done > 0 && room == 0) {
                more = true;
                return 0;
            }
            out.insert(out.end(), probe, probe + done);
        }
        if (done == 0) return 0;
    }
}

}  // namespace

uint32_t CZEB_ReadFilePrefix(CZEB_FileSystem& fs, const std::string& path, uint64_t maxBytes,
                             std::vector<uint8_t>& out, bool* more) {
    out.clear();
    bool beyond = false;
    int fd = -1;
    int error = fs.Open(path, O_RDONLY | O_CLOEXEC, 0, fd);
    if (error == 0) {
        try {
            error = ReadAll(fs, fd, maxBytes, out, beyond);
        } catch (const std::bad_alloc&) {
            error = ENOMEM;
        }
        fs.Close(fd);
    }
    if (error != 0) {
        out.clear();
        out.shrink_to_fit();
        beyond = false;
    }
    if (more != nullptr) *more = beyond;
    return CZEB_Win32ErrorFromErrno(error);
}
