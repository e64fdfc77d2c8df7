// Where the workspace bar keeps its browser file: the profile's "Browser Path", else Tolvan.brs in the
// application's data folder.
#pragma once

#include <string>

namespace kernel {
class Profile;
}

namespace BrowserFileLocation {
inline constexpr const char* kSection = "Tolvan";
inline constexpr const char* kPathKey = "Browser Path";
inline constexpr const char* kDefaultName = "Tolvan.brs";

// The profile's "Browser Path" in section "Tolvan" when it is not empty; otherwise Tolvan.brs in
// dataFolder (ANSI, no trailing '/' needed), which is made with the folders above it when missing. A
// folder that cannot be made still gives the path, and an empty dataFolder (the data folder has no ANSI
// name) an empty one: the load then reports the failure.
std::string BrowserFilePath(const kernel::Profile& profile, const std::string& dataFolder);
}  // namespace BrowserFileLocation
