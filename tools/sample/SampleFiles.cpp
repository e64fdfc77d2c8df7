// The whole-file write of the sample writers (see SampleFiles.h).
#include "SampleFiles.h"

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileSystem.h"

namespace tolvan_sample {

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return CZEB_SaveBytes(CZEB_FileSystem::Current(), bytes, path) == 0;
}

}  // namespace tolvan_sample
