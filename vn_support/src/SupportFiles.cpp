// Whole-file reads of the support-file readers.
#include "SupportFiles.h"

#include <fcntl.h>

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileSystem.h"

namespace vn_support {

vn_ret ReadFilePrefix(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const std::string found = FindFileCaseInsensitive(path, fs);
    if (found.empty()) return vn_ret::OpenFailed;
    int fd = -1;
    if (fs.Open(found, O_RDONLY | O_CLOEXEC, 0, fd) != 0) return vn_ret::OpenFailed;
    vn_ret rc = vn_ret::Success;
    CZEB_FileInfo info;
    if (fs.Info(fd, info) != 0 || !info.IsRegular()) {
        rc = vn_ret::OpenFailed;
    } else {
        // The size only sizes the buffer; the read loop below is what bounds the bytes taken.
        const uint64_t want = info.size < maxBytes ? info.size : maxBytes;
        try {
            out.resize(static_cast<size_t>(want));
        } catch (const std::bad_alloc&) {
            rc = vn_ret::OutOfMemory;
        }
        uint64_t have = 0;
        while (rc == vn_ret::Success && have < out.size()) {
            size_t done = 0;
            if (fs.ReadAt(fd, out.data() + have, out.size() - have, have, done) != 0) {
                rc = vn_ret::ReadFailed;
            } else if (done == 0) {
                out.resize(static_cast<size_t>(have));  // the file shrank meanwhile
            } else {
                have += done;
            }
        }
    }
    fs.Close(fd);
    if (rc != vn_ret::Success) out.clear();
    return rc;
}

}  // namespace vn_support
