// Storing a property bag to a file and loading it back: the bytes are built in memory, then saved all or
// nothing; loading reads the whole (bounded) file before it parses it.
#include <fcntl.h>

#include <cerrno>
#include <sstream>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_PropertyBag.h"
#include "TolvanCore/CZEB_Win32Error.h"

uint32_t CZEB_PropertyBag::StoreFile(const std::string& path) {
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    if (!Store(bytes)) return kErrorInvalidData;  // a tree too deep to be loaded again
    const std::string content = bytes.str();
    return CZEB_SaveBytes(CZEB_FileSystem::Current(),
                          {reinterpret_cast<const uint8_t*>(content.data()), content.size()}, path);
}

uint32_t CZEB_PropertyBag::LoadFile(const std::string& path) {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    int fd = -1;
    if (const int error = fs.Open(path, O_RDONLY | O_CLOEXEC, 0, fd)) return CZEB_Win32ErrorFromErrno(error);
    std::string content;
    CZEB_FileInfo info;
    int error = fs.Info(fd, info);
    if (error == 0 && info.size > kMaxFileSize) {
        fs.Close(fd);
        return kErrorInvalidData;
    }
    // Read to the end, whatever the size said: the file may change under us, but never past the limit.
    char chunk[16384];
    while (error == 0) {
        size_t got = 0;
        error = fs.ReadAt(fd, chunk, sizeof chunk, content.size(), got);
        if (error != 0 || got == 0) break;
        if (content.size() + got > kMaxFileSize) {
            fs.Close(fd);
            return kErrorInvalidData;
        }
        content.append(chunk, got);
    }
    fs.Close(fd);
    if (error != 0) return CZEB_Win32ErrorFromErrno(error);
    std::stringstream stream(content, std::ios::in | std::ios::out | std::ios::binary);
    return Load(stream) ? 0 : kErrorInvalidData;
}
