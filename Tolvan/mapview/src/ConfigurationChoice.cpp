// Choosing and reading a map view's configuration.
#include "mapview/ConfigurationChoice.h"

#include "TolvanCore/CZEB_FilePaths.h"
#include "TolvanCore/CZEB_Path.h"
#include "config/CConfiguration.h"
#include "kernel/Profile.h"
#include "kernel/StringTable.h"

// Finds the configuration for a drawing and reads it from the profile, and supplies the texts
// shown for it. A source name equal to the automatic text starts a search; other names are read
// directly.
std::string AutoConfigurationText() {
    return kernel::LoadResString(33488);
}

std::string DefaultConfigurationText() {
    return kernel::LoadResString(33490);
}

bool ChooseConfiguration(CConfiguration& configuration, kernel::Profile& profile,
                         const CConfigurationSource& source) {
    if (source.name != AutoConfigurationText())
        return configuration.ReadProfile(profile, source.name.c_str());
    // The search goes from the database format id to the drawing's "cfg" entry and last to the
    // user's choice, stopping at the first that can be read.
    if (configuration.ReadProfileByDBFID(profile, source.dbFormatId)) return true;
    const std::string named = profile.GetProfileString(CZEB_FullPath(source.drawingPath), "cfg");
    if (!named.empty() && configuration.ReadProfile(profile, named.c_str())) return true;
    const std::optional<std::string> picked = source.select ? source.select() : std::nullopt;
    if (!picked) return false;
    // A choice that cannot be read still counts as success, under the default name; only a missing
    // choice returns false.
    if (!configuration.ReadProfile(profile, picked->c_str()))
        configuration.ConfigurationName = DefaultConfigurationText().c_str();
    return true;
}

void PrepareViewConfiguration(CConfiguration& configuration) {
    configuration.LevelLayers.ApplyDefaultThemes();
    configuration.FcodeLayers.ApplyDefaultThemes();
}

std::string ViewDocumentTitle(const std::string& drawingPath, const std::string& configurationName) {
    return std::string(CZEB_Path(drawingPath.c_str()).GetFname().GetString()) + ", " + configurationName;
}
