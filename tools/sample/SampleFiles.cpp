// The whole-file write and the folder making of the sample writers (see SampleFiles.h).
#include "SampleFiles.h"

#include <cerrno>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileSystem.h"

namespace tolvan_sample {

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return CZEB_SaveBytes(CZEB_FileSystem::Current(), bytes, path) == 0;
}

bool MakeFolders(const std::string& path) {
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string level = path.substr(0, end);
        if (const int error = fs.CreateDirectory(level, 0777); error != 0 && error != EEXIST) return false;
        if (end == std::string::npos) break;
    }
    CZEB_FileInfo info;
    return fs.PathInfo(path, true, info) == 0 && info.IsDirectory();
}

}  // namespace tolvan_sample
