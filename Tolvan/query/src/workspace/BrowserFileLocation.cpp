// The browser file's path: the profile's choice, else the default in the application's data folder.
#include "query/workspace/BrowserFileLocation.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "kernel/Profile.h"

namespace BrowserFileLocation {

std::string BrowserFilePath(const kernel::Profile& profile, const std::string& dataFolder) {
    std::string path = profile.GetProfileString(kSection, kPathKey);
    if (!path.empty()) return path;
    if (dataFolder.empty()) return {};
    CZEB_MakeFolders(dataFolder);
    return dataFolder.back() == '/' ? dataFolder + kDefaultName : dataFolder + "/" + kDefaultName;
}

}  // namespace BrowserFileLocation
