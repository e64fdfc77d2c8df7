// Storing a property bag to a file and loading it back: the bytes are built in memory, then saved all or
// nothing; loading reads the whole (bounded) file before it parses it.
#include <sstream>
#include <vector>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_PropertyBag.h"

uint32_t CZEB_PropertyBag::StoreFile(const std::string& path) {
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    if (!Store(bytes)) return kErrorInvalidData;  // a tree too deep to be loaded again
    const std::string content = bytes.str();
    return CZEB_SaveBytes(CZEB_FileSystem::Current(),
                          {reinterpret_cast<const uint8_t*>(content.data()), content.size()}, path);
}

uint32_t CZEB_PropertyBag::LoadFile(const std::string& path) {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    // A file that says it is too large is not read at all; one that grows meanwhile stops at the limit.
    CZEB_FileInfo info;
    if (fs.PathInfo(path, true, info) == 0 && info.IsRegular() && info.size > kMaxFileSize)
        return kErrorInvalidData;
    std::vector<uint8_t> bytes;
    bool more = false;
    if (const uint32_t error = CZEB_ReadFilePrefix(fs, path, kMaxFileSize, bytes, &more)) return error;
    if (more) return kErrorInvalidData;
    std::stringstream stream(std::string(bytes.begin(), bytes.end()),
                             std::ios::in | std::ios::out | std::ios::binary);
    return Load(stream) ? 0 : kErrorInvalidData;
}
