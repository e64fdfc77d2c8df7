// Whole-file reads of the support-file readers.
#include "SupportFiles.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "TolvanCore/CZEB_FileSystem.h"

namespace vn_support {

namespace {
constexpr uint32_t kErrorNotEnoughMemory = 8;
}  // namespace

// Looks up the name on disk first and reads under the name found, which may differ in case from
// the path. The buffer is emptied at the start, so old content is gone even when nothing is found.
// Every read error except lack of memory becomes OpenFailed.
vn_ret ReadFilePrefix(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    const std::string found = FindFileCaseInsensitive(path, fs);
    if (found.empty()) return vn_ret::OpenFailed;
    switch (CZEB_ReadFilePrefix(fs, found, maxBytes, out)) {
        case 0:
            return vn_ret::Success;
        case kErrorNotEnoughMemory:
            return vn_ret::OutOfMemory;
        default:
            return vn_ret::OpenFailed;
    }
}

}  // namespace vn_support
